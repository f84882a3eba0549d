/*
 * Checks the player's stored balances and the texts made from numbers. A Wallet joins a Util
 * component to an in-memory store, so a test can set a key, call an operation and then compare the
 * returned balance, the live value and the saved one. Each test or table row that needs stored
 * balances builds its own Wallet, so no balance carries over from one to the next. The formatting
 * and counter tests call static or free functions and need no world.
 */
#include "game/foundation/Util.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "engine/backends/headless/MemoryStore.hpp"
#include "engine/core/World.hpp"
#include "support/LogCapture.hpp"

using game::Util;

namespace {
// The store is handed to the world before Util is added. Util is made by the world's object, so
// the pointer here is only borrowed.
struct Wallet {
  eng::World world;
  eng::MemoryStore store;
  Util* util;
  Wallet() {
    world.store = &store;
    util = world.CreateObject("Services")->AddComponent<Util>();
  }
};
}  // namespace

TEST(Wallet, FreshInstallThenTheFirstStartGrantOnce) {
  Wallet w;
  // No key has been written yet, so these are the defaults for absent keys: 3 for hints and 0 for
  // the others.
  EXPECT_EQ(w.util->GetCoinInfo(), 0);
  EXPECT_EQ(w.util->GetJewelInfo(), 0);
  EXPECT_EQ(w.util->GetHintInfo(), 3);
  EXPECT_EQ(w.util->GetColorPassInfo(), 0);
  EXPECT_EQ(w.util->GetItemPassInfo(), 0);

  w.store.SetInt("CoinAmount", 42);  // the grant overwrites whatever was there
  EXPECT_TRUE(Util::GrantFirstStartCurrencies());
  EXPECT_EQ(w.util->GetCoinInfo(), 10000);
  EXPECT_EQ(w.util->GetJewelInfo(), 3);
  EXPECT_EQ(w.util->GetHintInfo(), 3);
  EXPECT_EQ(w.util->GetColorPassInfo(), 5);
  // The grant leaves 1 under this key, and everything it wrote is already saved when it returns.
  EXPECT_EQ(w.store.GetInt("FrontMoney_1.0.0"), 1);
  EXPECT_FALSE(w.store.HasUnsavedChanges());

  // Spending first makes a second grant visible: it would put the balance back to 10000 instead of
  // leaving 9500.
  w.util->SubCoin(500);
  EXPECT_FALSE(Util::GrantFirstStartCurrencies()) << "later starts grant nothing";
  EXPECT_EQ(w.util->GetCoinInfo(), 9500);
}

TEST(Wallet, AddAndSubWriteSaveAndReturnTheNewBalanceWithoutBounds) {
  Wallet w;
  EXPECT_EQ(w.util->AddCoin(300), 300);
  EXPECT_EQ(w.util->SubCoin(1000), -700) << "a shortage is the caller's to check";
  // SavedValue looks at what reached the saved state, not at the live value, so this proves that
  // SubCoin saved: 300 - 1000 = -700.
  EXPECT_EQ(w.store.SavedValue("CoinAmount"), eng::StoreValue(int32_t{-700}));
  EXPECT_EQ(w.util->SubHint(1), 2) << "hints start from their default of 3";
  EXPECT_EQ(w.util->AddColorPass(2), 2);
  EXPECT_EQ(w.util->AddJewel(-1), -1);
  EXPECT_EQ(w.util->AddItemPass(4), 4);
  EXPECT_EQ(w.util->SubItemPass(1), 3);
}

// Results are clamped to the 32-bit range. 2147483000 + 1000 is 2147484000, above the maximum of
// 2147483647, so the maximum comes back. Taking the smallest amount from 0 would give 2147483648,
// one too many, and also ends at the maximum; negating that amount in 32 bits would overflow.
TEST(Wallet, BalancesStopAtTheEndsOfTheirRangeInsteadOfWrappingRound) {
  constexpr int kMax = std::numeric_limits<int32_t>::max();
  constexpr int kMin = std::numeric_limits<int32_t>::min();
  struct Case {
    const char* name;
    int32_t balance;
    // A pointer to a member function lets one table drive the add and sub operations of different
    // currencies.
    int (Util::*op)(int);
    int amount;
    int32_t expected;
  } cases[] = {
      {"a daily reward near the top", 2147483000, &Util::AddCoin, 1000, kMax},
      {"adding to the largest balance", kMax, &Util::AddJewel, 1, kMax},
      {"the largest amount twice", kMax, &Util::AddHint, kMax, kMax},
      {"up to the top exactly", kMax - 5, &Util::AddColorPass, 5, kMax},
      {"a negative add near the bottom", kMin + 1, &Util::AddItemPass, -10, kMin},
      {"taking below zero is still allowed", 100, &Util::SubCoin, 1000, -900},
      {"taking near the bottom", kMin + 10, &Util::SubCoin, 1000, kMin},
      {"taking the smallest amount", 0, &Util::SubJewel, kMin, kMax},
      {"taking from the largest", kMax, &Util::SubHint, 1, kMax - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Wallet w;
    // All five balances get the same start value, so a row need not say which key its operation
    // uses.
    w.store.SetInt("CoinAmount", c.balance);
    w.store.SetInt("JewelAmount", c.balance);
    w.store.SetInt("HintCount", c.balance);
    w.store.SetInt("ColorPassAmount", c.balance);
    w.store.SetInt("ItemPassAmount", c.balance);
    EXPECT_EQ((w.util->*c.op)(c.amount), c.expected);
    EXPECT_FALSE(w.store.HasUnsavedChanges());
  }
}

TEST(Wallet, WithoutAStoreReadsGiveZeroAndSayWhich) {
  eng::World world;
  auto* util = world.CreateObject("Services")->AddComponent<Util>();
  test_support::LogCapture log;
  // With a store but no key the hint count is 3, as the first test shows; with no store at all it
  // is 0.
  EXPECT_EQ(util->GetHintInfo(), 0) << "not the absent-key default";
  EXPECT_TRUE(log.has("Util", "GetHintInfo"));
  EXPECT_EQ(util->AddCoin(5), 5) << "the computed balance still comes back";
  EXPECT_TRUE(log.has("Util", "AddCoin"));
}

TEST(Wallet, AFailedSaveKeepsTheChangeAndTellsTheLog) {
  Wallet w;
  // Only the next save fails. The first AddCoin keeps 50 in the live store, and the second one's
  // save then writes 51.
  w.store.FailNextSave();
  test_support::LogCapture log;
  EXPECT_EQ(w.util->AddCoin(50), 50);
  EXPECT_TRUE(log.has("Util", "AddCoin"));
  EXPECT_EQ(w.util->GetCoinInfo(), 50);
  EXPECT_EQ(w.util->AddCoin(1), 51);
  EXPECT_EQ(w.store.SavedValue("CoinAmount"), eng::StoreValue(int32_t{51})) << "retried with the next save";
}

// The short form uses K from 10000 on, while the full form keeps its plain digits up to 999999 and
// starts with M at seven digits. Digits past the cut are dropped: 999999 reads 999.9K, where
// rounding would give 1000.0K.
TEST(Formatting, AmountsAreCutNeverRounded) {
  struct Case {
    int64_t n;
    const char* full;
    const char* shortText;
  } cases[] = {
      {0, "0", "0"},
      {1234, "1234", "1234"},
      {9999, "9999", "9999"},
      {10000, "10000", "10.0K"},
      {12345, "12345", "12.3K"},
      {123456, "123456", "123.4K"},
      {999999, "999999", "999.9K"},
      {1234567, "1.234M", "1.23M"},
      {12345678, "12.345M", "12.34M"},
      {123456789, "123.45M", "123.4M"},
      {1234567890, "1.234G", "1.23G"},
      {12345678901, "12.G+", "12.G+"},
      {123456789012, "123.G+", "123.G+"},
      {1234567890123, "123.G+", "123.G+"},
      {-1234567, "-1.234M", "-1.23M"},  // the sign is the first character
      {-12345, "-12345", "-12.3K"},
      {-999, "-999", "-999"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(Util::convertNumber(c.n), c.full) << c.n;
    EXPECT_EQ(Util::convertNumberShort(c.n), c.shortText) << c.n;
  }
}

// Hours appear only from 3600 seconds on, and they don't roll over into days: 360000 seconds is
// 100:00:00. 35999 is 9 hours, 59 minutes and 59 seconds. A negative time reads as 00:00.
TEST(Formatting, SecondsAsAClock) {
  struct Case {
    int64_t s;
    const char* text;
  } cases[] = {{0, "00:00"},       {5, "00:05"},       {59, "00:59"},       {60, "01:00"},
               {600, "10:00"},     {3599, "59:59"},    {3600, "01:00:00"},  {35999, "09:59:59"},
               {36000, "10:00:00"}, {360000, "100:00:00"}, {-5, "00:00"}};
  for (auto& c : cases) EXPECT_EQ(Util::secToTimeText(c.s), c.text) << c.s;
}

// Stored counters (plays of the day, the daily reward's count) move as balances do: at the ends
// of the 32-bit range they stay there.
TEST(Wallet, CountersStopAtTheEndsOfTheRange) {
  // The last row crosses nearly the whole range without clamping: -2147483648 + 2147483647 = -1.
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
  struct Case {
    int32_t value;
    int64_t delta;
    int32_t after;
  } cases[] = {{kMax, 1, kMax}, {kMax - 1, 1, kMax}, {kMin, -1, kMin}, {5, -1, 4}, {0, 1, 1}, {kMin, kMax, -1}};
  for (const Case& c : cases) EXPECT_EQ(game::AddSaturating(c.value, c.delta), c.after) << c.value << " + " << c.delta;
}
