#pragma once
// The currencies the shop and the lucky draw trade in, read and changed through the wallet.
// The wallet never refuses a change, so the affordability check lives here: a balance the
// store holds below zero (or as something that is not a number, which reads as 0) can pay
// for nothing, and a price is only taken when the whole of it is there.
#include <string>

#include "engine/core/Object.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class Util;

enum class Currency { Coin, Jewel, Hint, ColorPass };

int BalanceOf(Util& util, Currency c);
// Adds and returns the new balance.
int AddTo(Util& util, Currency c, int amount);
int TakeFrom(Util& util, Currency c, int amount);

// What a balance can pay: never less than 0.
inline int Spendable(int balance) { return balance < 0 ? 0 : balance; }
inline bool CanAfford(int balance, int price) { return price >= 0 && Spendable(balance) >= price; }

// The balance label's format: coins and jewels in full, hints and passes short.
std::string FormatBalance(Currency c, int balance);
// The balance in its format on the label, when the layout has that label.
void ShowBalance(const eng::Ref<eng::ui::Text>& label, Util& util, Currency c);

}  // namespace game
