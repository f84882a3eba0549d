/*
 * Keeps the card game's score, clock and pair counts as plain numbers. The caller deals with
 * DealRound, reports each match to PairFound and, when that returns true, calls LevelUp before
 * dealing again. pairsLeft links these steps: dealing raises it, and a match lowers it.
 */
#include "game/minigames/TwoOfAKind.hpp"

#include <algorithm>
#include <cmath>

namespace game {

void TwoOfAKind::Reset() {
  currentLevel = 1;
  currentPair = 0;
  pairsLeft = 0;
  score = 0;
  timeLeft = time;
  isGameOver = false;
}

int TwoOfAKind::DealRound(int pictures) {
  if (pairsCount == 7) pairsCount = 8;
  if (pairsCount == 11) pairsCount = 12;
  const int dealt = std::max(0, std::min(pairsCount, pictures));
  currentPair += dealt;
  pairsLeft += dealt;
  return dealt;
}

bool TwoOfAKind::PairFound() {
  score += 100;
  score += bonusPerLevel * static_cast<float>(currentLevel);
  --pairsLeft;
  return pairsLeft == 0;
}

bool TwoOfAKind::LevelUp() {
  // The bonus belongs to the round just cleared, so it is read before currentLevel rises: clearing
  // round 5 adds 10 seconds, round 6 adds 30.
  timeLeft += TimeBonus(currentLevel);
  // With the default settings pairsCount runs 4, 6, 8, 10, 12, so the fifth clear wins.
  if (pairsCount >= kWinningPairs) return false;
  ++currentLevel;
  pairsCount = std::clamp(pairsCount + pairsIncrease, 0, pairsMaximum);
  return true;
}

bool TwoOfAKind::Tick(float dt) {
  if (isGameOver) return false;
  if (timeLeft > 0) timeLeft -= dt;
  // Stays true on later calls while the clock is at or below zero, until the caller sets
  // isGameOver.
  return timeLeft <= 0;
}

float TwoOfAKind::TimeBonus(int level) {
  if (level <= 5) return 10;
  if (level <= 8) return 30;
  return 60;
}

// Frame times are not exact in binary (1/60 s is not), so a clock at 3.5 s holds 3.4999971:
// it is read to the millisecond before the half is rounded.
int TwoOfAKind::ClockSeconds(double t) { return static_cast<int>(std::nearbyint(std::round(t * 1000) / 1000)); }

int TwoOfAKind::RewardCoins(float score) {
  const long long s = static_cast<long long>(score);
  struct Band {
    long long below;
    int coins;
  };
  // Bounds are exclusive and must rise, since the first match wins: 299.5 truncates to 299 and
  // pays 200, while 300 pays 400.
  static constexpr Band kBands[] = {{200, 100},   {300, 200},   {600, 400},   {1000, 600},  {1500, 800},
                                    {2100, 1000}, {2900, 1200}, {3800, 1400}, {4800, 1600}, {6000, 1800}};
  for (const Band& b : kBands)
    if (s < b.below) return b.coins;
  return s == 6000 ? 2000 : 0;
}

}  // namespace game
