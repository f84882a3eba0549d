/*
 * Checks the two money-side parts of the shop against a real Util component and an in-memory
 * store. One test trades jewels for coins through Exchange and reads both balances back. The other
 * records a daily ticket and asks Complete about nearby dates. Keys are written straight into the
 * store, so damaged values can be tried as well as good ones.
 */
#include "game/economy/ShopOffers.hpp"

#include <gtest/gtest.h>

#include "engine/backends/headless/MemoryStore.hpp"
#include "engine/core/World.hpp"
#include "game/foundation/Util.hpp"

using game::Currency;

namespace {

// The world must have its store before the Util component is added, so the constructor sets it
// first.
struct Wallet {
  eng::World world;
  eng::MemoryStore store;
  game::Util* util;
  Wallet() {
    world.store = &store;
    util = world.CreateObject("Services")->AddComponent<game::Util>();
  }
  // Passes on int and text values; a value of another kind is dropped without a word.
  void set(const std::string& key, const eng::StoreValue& v) {
    if (auto* i = std::get_if<int32_t>(&v)) store.SetInt(key, *i);
    else if (auto* t = std::get_if<std::string>(&v)) store.SetString(key, *t);
  }
};

}  // namespace

TEST(ShopExchange, TakesTheWholePriceOrNothing) {
  struct Case {
    const char* name;
    eng::StoreValue jewels;  // what the store holds under JewelAmount
    int price;
    bool done;
    int jewelsAfter, coinsAfter;
  } cases[] = {
      {"more than the price", eng::StoreValue(int32_t(12)), 10, true, 2, 5500},
      {"exactly the price", eng::StoreValue(int32_t(10)), 10, true, 0, 5500},
      {"one short", eng::StoreValue(int32_t(9)), 10, false, 9, 0},
      {"a negative balance", eng::StoreValue(int32_t(-50)), 10, false, -50, 0},
      {"a negative balance and a free offer", eng::StoreValue(int32_t(-50)), 0, true, -50, 5500},
      {"a text where a number belongs", eng::StoreValue(std::string("99")), 10, false, 0, 0},
      {"a negative price", eng::StoreValue(int32_t(5)), -10, false, 5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Wallet w;
    w.set("JewelAmount", c.jewels);
    // The coins start absent, so a done exchange must leave exactly 5500 and a refused one 0. A
    // price of 0 goes through even at -50, which stays -50, while a price of -10 is refused and
    // pays out nothing.
    const game::ExchangeResult r = game::Exchange(*w.util, Currency::Jewel, c.price, Currency::Coin, 5500);
    EXPECT_EQ(r.done, c.done);
    EXPECT_EQ(w.util->GetJewelInfo(), c.jewelsAfter);
    EXPECT_EQ(w.util->GetCoinInfo(), c.coinsAfter);
    if (c.done) EXPECT_EQ(r.paidBalance, c.jewelsAfter);
  }
}

TEST(ShopDaily, OncePerDateAndNotAgainOnADayBeforeTheLastOne) {
  Wallet w;
  EXPECT_FALSE(game::ShopDaily::Complete("20250314"));
  game::ShopDaily::Record("20250314", "09");
  // Record writes two keys: a mark for the date and the last day with its hour, here "20250314"
  // and "09" joined.
  EXPECT_EQ(w.store.SavedValue("DailyColorTicketReward_20250314"), eng::StoreValue(int32_t(1)));
  EXPECT_EQ(w.store.SavedValue("lastTicketDay"), eng::StoreValue(std::string("2025031409")));
  EXPECT_TRUE(game::ShopDaily::Complete("20250314"));
  EXPECT_TRUE(game::ShopDaily::Complete("20250313")) << "the clock set back a day: nothing to take";
  EXPECT_FALSE(game::ShopDaily::Complete("20250315")) << "the next day";

  // None of these can be read as a date, for example month 13 in "20251340", so they must not
  // block the day. 20250316 has no mark of its own, which leaves the answer to lastTicketDay.
  for (const char* damaged : {"", "tomorrow", "20251340", "99999999"}) {
    SCOPED_TRACE(damaged);
    w.store.SetString("lastTicketDay", damaged);
    EXPECT_FALSE(game::ShopDaily::Complete("20250316"));
  }
  w.store.SetString("lastTicketDay", "2025032010");
  EXPECT_TRUE(game::ShopDaily::Complete("20250316")) << "a later stored date waits";
  EXPECT_FALSE(game::ShopDaily::Complete("20250321")) << "until the clock has passed it";
}
