/*
 * Maps a drawn number to its prize row and pays that row out through AddTo, keeping the odds in
 * one table of number ranges.
 */
#include "game/economy/DrawTable.hpp"

namespace game {

namespace {
// Ranges must ascend without gaps, since DrawPrizeOf tests just the upper end. A range's width is
// its chance: 23 to 57 is 35 numbers, so 35 percent.
constexpr DrawPrizeRow kRows[] = {
    {0, 0, 0, Currency::Jewel, 5, 1},        {1, 2, 1, Currency::Jewel, 3, 1},
    {3, 5, 2, Currency::Coin, 3000, 1},      {6, 12, 3, Currency::ColorPass, 5, 2},
    {13, 22, 4, Currency::ColorPass, 3, 2},  {23, 57, 5, Currency::Coin, 1200, 2},
    {58, 62, 6, Currency::Jewel, 1, 2},      {63, 74, 7, Currency::ColorPass, 2, 3},
    {75, 89, 8, Currency::ColorPass, 1, 3},  {90, 99, 9, Currency::Hint, 1, 3},
};
}  // namespace

std::span<const DrawPrizeRow> DrawPrizeRows() { return kRows; }

const DrawPrizeRow& DrawPrizeOf(int drawNum) {
  for (const DrawPrizeRow& r : kRows)
    if (drawNum <= r.last) return r;
  return kRows[std::size(kRows) - 1];
}

int CreditDrawPrize(Util& util, const DrawPrizeRow& row) { return AddTo(util, row.currency, row.amount); }

}  // namespace game
