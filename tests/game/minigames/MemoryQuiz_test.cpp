/*
 * Checks the quiz rules without a screen: answers go in through Choose, and NextStep adds the next
 * piece. After a right answer Choose ignores touches until NextStep is called, and after a wrong
 * or last answer it ignores them for good.
 */
#include "game/minigames/MemoryQuiz.hpp"

#include <gtest/gtest.h>

using game::MemoryQuiz;
using Answer = MemoryQuiz::Answer;

TEST(MemoryQuiz, CoinsAtEveryBandEdge) {
  // From 400 points on, each further 400 add 200 coins, so 700 still pays 400 and 800 pays 600.
  // The perfect 4600 leaves that pattern and pays 3000.
  struct Case {
    int score, coins;
  } cases[] = {{0, 100},     {100, 100},   {200, 200},   {300, 200},   {400, 400},   {700, 400},   {800, 600},
               {1100, 600},  {1200, 800},  {1600, 1000}, {2000, 1200}, {2400, 1400}, {2800, 1600}, {3200, 1800},
               {3500, 1800}, {3600, 2000}, {3900, 2000}, {4000, 2200}, {4300, 2200}, {4400, 2400}, {4500, 2400},
               {4600, 3000}};
  for (const auto& c : cases) EXPECT_EQ(MemoryQuiz::RewardCoins(c.score), c.coins) << c.score;
}

TEST(MemoryQuiz, APerfectGameEndsOnThe46thRightAnswerWith48Pieces) {
  MemoryQuiz q;
  q.Reset();
  for (int k = 0; k < 45; ++k) {
    ASSERT_EQ(q.NewestPosition(), k + 2);
    ASSERT_EQ(q.Choose(k + 2), Answer::Right) << k;
    EXPECT_EQ(q.Choose(k + 2), Answer::Ignored) << "a touch during the pause";
    q.NextStep();
  }
  EXPECT_EQ(q.targetcards, 48);
  // The 46th right answer returns Last instead of Right. No NextStep follows, so the level stays
  // at 46.
  EXPECT_EQ(q.Choose(47), Answer::Last);
  EXPECT_TRUE(q.ended);
  EXPECT_EQ(q.Score(), 4600);
  EXPECT_EQ(q.currentLevel, 46);
}

TEST(MemoryQuiz, AWrongAnswerEndsTheGameAndNothingCountsAfter) {
  MemoryQuiz q;
  q.Reset();
  EXPECT_EQ(q.Choose(0), Answer::Wrong) << "a remembered piece is not the new one";
  // Position 2 held the right answer, but the game is already over.
  EXPECT_EQ(q.Choose(2), Answer::Ignored);
  EXPECT_EQ(q.Score(), 0);
  EXPECT_EQ(MemoryQuiz::RewardCoins(q.Score()), 100);
}

TEST(MemoryQuiz, TheGridShrinksItsCellsAtFourSizes) {
  struct Case {
    int levelcards;
    float size, spacing;
  } changes[] = {{12, 285, 20}, {15, 240, 12}, {24, 200, 8}, {35, 170, 4}};
  for (const auto& c : changes) {
    auto cells = MemoryQuiz::CellsAt(c.levelcards);
    ASSERT_TRUE(cells) << c.levelcards;
    EXPECT_EQ(cells->size, c.size);
    EXPECT_EQ(cells->spacing, c.spacing);
  }
  // For these counts the result is empty, which tells the caller to keep the cell size it has.
  for (int other : {2, 11, 13, 23, 34, 36, 47}) EXPECT_FALSE(MemoryQuiz::CellsAt(other)) << other;
}
