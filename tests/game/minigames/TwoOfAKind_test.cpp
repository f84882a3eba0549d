/*
 * Checks the rules of the matching game without a scene: how many pairs a round deals, what a pair
 * scores, how the clock runs and what a score pays. The object is driven as a game would drive it,
 * with Reset(), then DealRound(), PairFound() until no pair is left, and LevelUp(), whose false
 * answer means the game is won.
 */
#include "game/minigames/TwoOfAKind.hpp"

#include <gtest/gtest.h>

#include <vector>

using game::TwoOfAKind;

namespace {
// The pairs dealt round after round until the game is won (at most 10 rounds).
std::vector<int> rounds(TwoOfAKind t, int pictures = 90) {
  t.Reset();
  std::vector<int> dealt;
  for (int r = 0; r < 10; ++r) {
    dealt.push_back(t.DealRound(pictures));
    while (t.pairsLeft > 0) t.PairFound();
    // The ten-round limit above is needed for settings under which LevelUp() never reports a win.
    if (!t.LevelUp()) break;
  }
  return dealt;
}
}  // namespace

TEST(TwoOfAKind, RoundsGrowByTheIncreaseUpToTheCapAndTheTwelvePairRoundWins) {
  // Growth counts on from the number dealt: 4 + 3 = 7 becomes 8, then 8 + 3 = 11 becomes 12. Not
  // every odd number is raised, since 4 + 5 stays 9.
  struct Case {
    int increase, maximum;
    std::vector<int> dealt;
  } cases[] = {
      {2, 24, {4, 6, 8, 10, 12}},
      {3, 24, {4, 8, 12}},  // 7 is dealt as 8, 11 as 12
      {5, 24, {4, 9, 14}},
      {2, 6, {4, 6, 6, 6, 6, 6, 6, 6, 6, 6}},  // a cap below twelve never wins: the clock ends it
  };
  for (const auto& c : cases) {
    TwoOfAKind t;
    t.pairsIncrease = c.increase;
    t.pairsMaximum = c.maximum;
    EXPECT_EQ(rounds(t), c.dealt) << c.increase << "/" << c.maximum;
  }
  TwoOfAKind few;
  // The game still ends after five rounds, as with 90 pictures, so a lack of pictures makes the
  // deal smaller but does not hold back the growth towards the last round.
  EXPECT_EQ(rounds(few, 5), (std::vector<int>{4, 5, 5, 5, 5})) << "no more pairs than pictures";
}

TEST(TwoOfAKind, PairsScoreWithTheRoundBonusAndRoundsAddTime) {
  TwoOfAKind t;
  t.bonusPerLevel = 5;
  t.Reset();
  t.DealRound(90);
  t.PairFound();
  // 100 plus 5 for round 1; in round 3 a pair gives 100 + 3 * 5 = 115, and 105 + 115 = 220.
  EXPECT_EQ(t.score, 105);
  t.currentLevel = 3;
  t.PairFound();
  EXPECT_EQ(t.score, 220) << "round 3 adds 115";

  struct Case {
    int level;
    float bonus;
  } bonus[] = {{1, 10}, {5, 10}, {6, 30}, {8, 30}, {9, 60}, {12, 60}};
  for (const auto& c : bonus) EXPECT_EQ(TwoOfAKind::TimeBonus(c.level), c.bonus) << c.level;

  TwoOfAKind last;
  last.Reset();
  last.pairsCount = 12;
  last.currentLevel = 5;
  last.timeLeft = 20;
  EXPECT_FALSE(last.LevelUp()) << "the fifth round of the built-in settings is the last";
  // Time is added even when the game is won, at the rate of the round just finished: 20 + 10, not
  // the 30 that round 6 would bring.
  EXPECT_EQ(last.timeLeft, 30);
}

TEST(TwoOfAKind, TheClockRunsOutOnceAndShowsHalvesToEven) {
  TwoOfAKind t;
  t.time = 1;
  t.Reset();
  // Two halves add up to exactly 1 in floating point, so the second tick lands on zero without a
  // rounding error.
  EXPECT_FALSE(t.Tick(0.5f));
  EXPECT_TRUE(t.Tick(0.5f));
  t.isGameOver = true;
  EXPECT_FALSE(t.Tick(0.5f)) << "nothing runs after the end";
  struct Case {
    float left;
    int shown;
  } cases[] = {{2.5f, 2}, {3.5f, 4}, {2.4f, 2}, {2.6f, 3}, {0.4f, 0}, {60, 60}};
  for (const auto& c : cases) EXPECT_EQ(TwoOfAKind::ClockSeconds(c.left), c.shown) << c.left;
}

// Each edge belongs to the higher band: 199.9 still pays 100 and 200 pays 200.
TEST(TwoOfAKind, CoinsAtEveryBandEdge) {
  struct Case {
    float score;
    int coins;
  } cases[] = {{0, 100},     {199.9f, 100}, {200, 200},   {299, 200},   {300, 400},   {599, 400},   {600, 600},
               {999, 600},   {1000, 800},   {1499, 800},  {1500, 1000}, {2099, 1000}, {2100, 1200}, {2899, 1200},
               {2900, 1400}, {3799, 1400},  {3800, 1600}, {4799, 1600}, {4800, 1800}, {5999, 1800}, {6000, 2000},
               {6000.5f, 2000}, {6001, 0}};
  for (const auto& c : cases) EXPECT_EQ(TwoOfAKind::RewardCoins(c.score), c.coins) << c.score;
}
