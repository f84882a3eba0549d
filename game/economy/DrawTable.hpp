#pragma once
// The lucky draw's chance table: a drawn number 0 to 99, every one equally likely, names one
// of ten prizes. The credit follows this table; the screen's prize pictures only show it.
#include <span>

#include "game/economy/Currency.hpp"

namespace game {

class Util;

struct DrawPrizeRow {
  int first, last;  // the drawn numbers of this prize, both included
  int prizeIndex;
  Currency currency;
  int amount;
  int jingle;  // soundRewardJingle1..3
};

std::span<const DrawPrizeRow> DrawPrizeRows();
// The row of a drawn number; numbers outside 0..99 fall into the nearest end.
const DrawPrizeRow& DrawPrizeOf(int drawNum);
// Credits the row's prize to the wallet; returns the new balance of its currency.
int CreditDrawPrize(Util& util, const DrawPrizeRow& row);

}  // namespace game
