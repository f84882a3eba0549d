/*
 * Holds the fixed offer table and applies the two rules that guard the wallet: an exchange happens
 * whole or not at all, and the daily reward is given once per date. Exchange makes all its checks
 * before its first write. ShopDaily keeps its record in the preference store, where Complete reads
 * what Record wrote.
 */
#include "game/economy/ShopOffers.hpp"

#include <cstdint>
#include <limits>

#include "engine/platform/Prefs.hpp"
#include "game/economy/DayRule.hpp"
#include "game/foundation/Util.hpp"

namespace game {

namespace {
constexpr ShopOffer kOffers[] = {
    {"Jewel2Coin1", Currency::Jewel, 1, Currency::Coin, 1000, 0, true},
    {"Jewel2Coin2", Currency::Jewel, 2, Currency::Coin, 5500, 1, true},
    {"Jewel2Coin3", Currency::Jewel, 3, Currency::Coin, 12000, 2, true},
    {"Jewel2Ticket2", Currency::Jewel, 11, Currency::ColorPass, 10, 7, false},
    {"Jewel2Ticket3", Currency::Jewel, 12, Currency::ColorPass, 22, 8, false},
    {"Coin2Hint1", Currency::Coin, 7, Currency::Hint, 3, 9, false},
    {"Coin2Hint2", Currency::Coin, 8, Currency::Hint, 6, 10, false},
    {"Coin2Hint3", Currency::Coin, 9, Currency::Hint, 15, 11, false},
};
}  // namespace

std::span<const ShopOffer> ShopOffers() { return kOffers; }

const ShopOffer* FindShopOffer(std::string_view mode) {
  for (const ShopOffer& o : kOffers)
    if (mode == o.mode) return &o;
  return nullptr;
}

ExchangeResult Exchange(Util& util, Currency pays, int price, Currency receives, int amount) {
  eng::Prefs::Action action("a trade in the shop");  // all of it in one commit
  ExchangeResult r;
  if (!CanAfford(BalanceOf(util, pays), price)) return r;
  // Added in 64 bits because the sum itself could overflow: 2147483000 coins plus 1000 is
  // 2147484000, above the limit of 2147483647, so the trade is refused before anything is paid.
  if (int64_t{BalanceOf(util, receives)} + amount > std::numeric_limits<int32_t>::max()) {
    r.full = true;
    return r;
  }
  r.paidBalance = TakeFrom(util, pays, price);
  r.gotBalance = AddTo(util, receives, amount);
  r.done = true;
  return r;
}

bool ShopDaily::Complete(const std::string& today) {
  if (eng::Prefs::GetInt(kKeyPrefix + today, 0) != 0) return true;
  // With a last grant of "2025010209" and today "20250101", the date has no mark of its own, yet
  // the reward is still withheld.
  return CompareDay(eng::Prefs::GetString(kLastKey, ""), today) == DayOrder::ClockBehind;
}

void ShopDaily::Record(const std::string& today, const std::string& hour) {
  eng::Prefs::SetInt(kKeyPrefix + today, 1);
  eng::Prefs::SetString(kLastKey, today + hour);
  eng::Prefs::Save();
}

}  // namespace game
