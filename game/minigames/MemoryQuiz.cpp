/*
 * Keeps one game's counters and answers each touch with a verdict. Reset comes first; then each
 * Choose sets the pause, and after a right answer NextStep lifts it for the next question.
 */
#include "game/minigames/MemoryQuiz.hpp"

namespace game {

void MemoryQuiz::Reset() {
  totalcards = kTotalCards;
  levelcards = 2;
  targetcards = 3;
  correctCnt = 0;
  currentLevel = 1;
  isPaused = false;
  ended = false;
}

MemoryQuiz::Answer MemoryQuiz::Choose(int position) {
  if (isPaused || ended) return Answer::Ignored;
  isPaused = true;
  // After 3 right answers levelcards is 5 and the grid holds positions 0 to 5, so only 5 is right.
  if (position != NewestPosition()) {
    ended = true;
    return Answer::Wrong;
  }
  ++correctCnt;
  if (correctCnt < kRightToWin) return Answer::Right;
  ended = true;
  return Answer::Last;
}

void MemoryQuiz::NextStep() {
  ++currentLevel;
  ++levelcards;
  ++targetcards;
  isPaused = false;
}

std::optional<MemoryQuiz::Cells> MemoryQuiz::CellsAt(int level) {
  // Exact matches only: level 13 gives no value, so the cells set at 12 stay.
  switch (level) {
    case 12: return Cells{285, 20};
    case 15: return Cells{240, 12};
    case 24: return Cells{200, 8};
    case 35: return Cells{170, 4};
    default: return std::nullopt;
  }
}

int MemoryQuiz::RewardCoins(int score) {
  struct Band {
    int below, coins;
  };
  static constexpr Band kBands[] = {{200, 100},   {400, 200},   {800, 400},   {1200, 600},  {1600, 800},
                                    {2000, 1000}, {2400, 1200}, {2800, 1400}, {3200, 1600}, {3600, 1800},
                                    {4000, 2000}, {4400, 2200}, {4600, 2400}};
  // Limits are exclusive: a score of 200 pays 200 coins, and 4500 pays 2400.
  for (const Band& b : kBands)
    if (score < b.below) return b.coins;
  return 3000;  // all 46 right
}

}  // namespace game
