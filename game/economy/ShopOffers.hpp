#pragma once
// The shop's rules without its screen: the exchange offers (what each pays and receives, its
// overlay picture and sound), one exchange against the wallet, and the daily colour-pass
// reward's once-a-day record.
#include <span>
#include <string>
#include <string_view>

#include "game/economy/Currency.hpp"

namespace game {

class Util;

struct ShopOffer {
  const char* mode;  // the confirm button's paymentMode argument
  Currency pays;
  int priceSlot;     // n of the price setting valueOfItem<n>
  Currency receives;
  int amount;
  int picture;       // imgShopItem entry shown by the overlay
  bool money;        // PurchaseGetMoney; else PurchaseGetItem
};

std::span<const ShopOffer> ShopOffers();
const ShopOffer* FindShopOffer(std::string_view mode);

struct ExchangeResult {
  bool done = false;  // false: refused, nothing changed
  bool full = false;  // refused because the goods would take their balance past the most it holds
  int paidBalance = 0;
  int gotBalance = 0;
};
// Takes `price` of `pays` and adds `amount` of `receives`, or changes nothing when the balance
// cannot pay the whole price or the received balance cannot hold the whole amount (the wallet
// stops at the 32-bit limit, which would swallow the rest of the goods).
ExchangeResult Exchange(Util& util, Currency pays, int price, Currency receives, int amount);

// The daily colour-pass reward, one per local date.
struct ShopDaily {
  static constexpr const char* kKeyPrefix = "DailyColorTicketReward_";
  static constexpr const char* kLastKey = "lastTicketDay";
  // True when today's reward is not to be offered: taken today, or taken on a later date
  // than today (the clock was set back; it is offered again once that date has passed).
  static bool Complete(const std::string& today);
  // Writes today's mark and the day-and-hour of the grant, and saves.
  static void Record(const std::string& today, const std::string& hour);
};

}  // namespace game
