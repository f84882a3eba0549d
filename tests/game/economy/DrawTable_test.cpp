/*
 * Checks that the prize rows cover the numbers 0 to 99 in order without gaps or overlaps, then
 * looks up chosen numbers. As each number is equally likely to count once, a row's width is its
 * chance in percent.
 */
#include "game/economy/DrawTable.hpp"

#include <gtest/gtest.h>

using game::Currency;
using game::DrawPrizeOf;

TEST(DrawTable, EveryNumberHasOnePrizeAndTheChancesMakeAHundred) {
  // covered is the first number no row has claimed yet, so each row must start there and the last
  // must leave it at 100.
  int covered = 0, expectedIndex = 0;
  for (const auto& row : game::DrawPrizeRows()) {
    EXPECT_EQ(row.prizeIndex, expectedIndex++);
    EXPECT_EQ(row.first, covered) << "rows follow each other without a gap";
    covered = row.last + 1;
  }
  EXPECT_EQ(covered, 100);
  struct Case {
    int drawn, index;
    Currency currency;
    int amount, jingle;
  } cases[] = {
      {0, 0, Currency::Jewel, 5, 1},       {2, 1, Currency::Jewel, 3, 1},       {3, 2, Currency::Coin, 3000, 1},
      {12, 3, Currency::ColorPass, 5, 2},  {13, 4, Currency::ColorPass, 3, 2},  {57, 5, Currency::Coin, 1200, 2},
      {58, 6, Currency::Jewel, 1, 2},      {74, 7, Currency::ColorPass, 2, 3},  {89, 8, Currency::ColorPass, 1, 3},
      {90, 9, Currency::Hint, 1, 3},       {99, 9, Currency::Hint, 1, 3},
  };
  // Several cases sit on both sides of a row's edge: 12 and 13, 57 and 58, 89 and 90. Numbers 90
  // and 99 are the two ends of the last row.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drawn);
    const auto& row = DrawPrizeOf(c.drawn);
    EXPECT_EQ(row.prizeIndex, c.index);
    EXPECT_EQ(row.currency, c.currency);
    EXPECT_EQ(row.amount, c.amount);
    EXPECT_EQ(row.jingle, c.jingle);
  }
}
