/*
 * Maps each currency to its own wallet calls, so that callers can read, add, take and show a
 * balance without knowing which counter lies behind it.
 */
#include "game/economy/Currency.hpp"

#include "game/foundation/Util.hpp"
#include "game/foundation/Widgets.hpp"

namespace game {

int BalanceOf(Util& util, Currency c) {
  switch (c) {
    case Currency::Coin: return util.GetCoinInfo();
    case Currency::Jewel: return util.GetJewelInfo();
    case Currency::Hint: return util.GetHintInfo();
    case Currency::ColorPass: return util.GetColorPassInfo();
  }
  // Reached only by a value without a case above; a new currency needs one in all three switches,
  // or it reads as 0 here.
  return 0;
}

int AddTo(Util& util, Currency c, int amount) {
  switch (c) {
    case Currency::Coin: return util.AddCoin(amount);
    case Currency::Jewel: return util.AddJewel(amount);
    case Currency::Hint: return util.AddHint(amount);
    case Currency::ColorPass: return util.AddColorPass(amount);
  }
  return 0;
}

// Checks nothing itself, so the price has to be tested beforehand: with 300 coins and a price of
// 500 the call still goes to the wallet.
int TakeFrom(Util& util, Currency c, int amount) {
  switch (c) {
    case Currency::Coin: return util.SubCoin(amount);
    case Currency::Jewel: return util.SubJewel(amount);
    case Currency::Hint: return util.SubHint(amount);
    case Currency::ColorPass: return util.SubColorPass(amount);
  }
  return 0;
}

std::string FormatBalance(Currency c, int balance) {
  return c == Currency::Coin || c == Currency::Jewel ? Util::convertNumber(balance) : Util::convertNumberShort(balance);
}

void ShowBalance(const eng::Ref<eng::ui::Text>& label, Util& util, Currency c) {
  SetText(label, FormatBalance(c, BalanceOf(util, c)));
}

}  // namespace game
