/*
 * Follows one day's allowance of draws through the store: beginning the day reads or resets the
 * count, checking says what a draw would cost, and taking uses one up. Checking changes nothing,
 * so it can be repeated before a take. The day object is handed no store and reaches it through
 * the world, so the fixture must exist first.
 */
#include "game/economy/DrawDay.hpp"

#include <gtest/gtest.h>

#include "engine/backends/headless/MemoryStore.hpp"
#include "engine/core/World.hpp"

using game::DayOrder;
using game::DrawAttempt;
using game::DrawDay;

namespace {
struct Store {
  eng::World world;
  eng::MemoryStore store;
  Store() { world.store = &store; }
};
// One free draw, three paid ones and a price of 500, so a fresh day starts with four.
constexpr game::DrawCaps kCaps{1, 3, 500};
}  // namespace

TEST(DrawDay, FreeThenPaidThenNoneLeftAndTheNextDayAgain) {
  Store s;
  DrawDay day(kCaps, "20250314", "09");
  EXPECT_EQ(day.Begin(), DayOrder::NewDay) << "the first visit ever";
  EXPECT_EQ(s.store.SavedValue("20250314_DrawCount"), eng::StoreValue(int32_t(4)));
  EXPECT_TRUE(day.untouched());
  EXPECT_EQ(day.Check(0), DrawAttempt::Free) << "the free draw needs no coins";
  day.Take();
  EXPECT_FALSE(day.untouched());
  for (int left : {3, 2, 1}) {
    SCOPED_TRACE(left);
    EXPECT_EQ(day.remaining(), left);
    // 499 is one coin short and 500 is exactly enough.
    EXPECT_EQ(day.Check(499), DrawAttempt::LackCoin);
    EXPECT_EQ(day.Check(500), DrawAttempt::Paid);
    day.Take();
  }
  EXPECT_EQ(day.Check(100000), DrawAttempt::NoneLeft);
  EXPECT_EQ(s.store.SavedValue("20250314_DrawCount"), eng::StoreValue(int32_t(0)));
  // The stamp is the date followed by the hour given to the constructor, 20250314 and 09.
  EXPECT_EQ(s.store.SavedValue("lastDrawDay"), eng::StoreValue(std::string("2025031409")));

  DrawDay again(kCaps, "20250314", "18");
  EXPECT_EQ(again.Begin(), DayOrder::SameDay);
  EXPECT_EQ(again.Check(100000), DrawAttempt::NoneLeft) << "a second visit on the same date";
  DrawDay next(kCaps, "20250315", "08");
  EXPECT_EQ(next.Begin(), DayOrder::NewDay);
  EXPECT_EQ(next.Check(0), DrawAttempt::Free);
}

TEST(DrawDay, ANegativeBalancePaysForNothing) {
  Store s;
  // Without a free draw the very first check reaches the balance; with kCaps it would answer Free
  // and prove nothing about coins.
  DrawDay day({0, 3, 500}, "20250314", "09");
  day.Begin();
  EXPECT_EQ(day.Check(-1000), DrawAttempt::LackCoin);
}

TEST(DrawDay, TheClockSetBackShutsTheMachineUntilTheStoredDayComesAgain) {
  Store s;
  DrawDay used(kCaps, "20250314", "09");
  used.Begin();
  // Four takes use up the one free and three paid draws.
  for (int i = 0; i < 4; ++i) used.Take();

  DrawDay back(kCaps, "20250313", "09");
  EXPECT_EQ(back.Begin(), DayOrder::ClockBehind);
  EXPECT_FALSE(back.playable());
  EXPECT_EQ(back.Check(100000), DrawAttempt::NotPlayable);
  EXPECT_FALSE(s.store.HasKey("20250313_DrawCount")) << "no fresh draws for the day before";
  EXPECT_EQ(s.store.GetString("lastDrawDay"), "2025031409") << "the stored day is kept";

  // Because the visit with the earlier date left the stamp and count alone, this one finds its own
  // date again with a count of 0.
  DrawDay forward(kCaps, "20250314", "10");
  forward.Begin();
  EXPECT_EQ(forward.Check(100000), DrawAttempt::NoneLeft) << "forward again: today's draws stay used";
}

TEST(DrawDay, DamagedStoredValuesNeitherLockNorGiveMore) {
  // A stamp that is no date starts a new day, so the stored 0 is replaced by 4. With a good stamp
  // the count is kept but held between 0 and 4.
  struct Case {
    const char* lastDrawDay;
    int storedCount;
    DayOrder order;
    int remaining;
  } cases[] = {
      {"not a date", 0, DayOrder::NewDay, 4},
      {"20259999", 0, DayOrder::NewDay, 4},
      {"2025031409", 99, DayOrder::SameDay, 4},   // held to the day's caps
      {"2025031409", -7, DayOrder::SameDay, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lastDrawDay + std::string(" ") + std::to_string(c.storedCount));
    Store s;
    s.store.SetString("lastDrawDay", c.lastDrawDay);
    s.store.SetInt("20250314_DrawCount", c.storedCount);
    DrawDay day(kCaps, "20250314", "09");
    EXPECT_EQ(day.Begin(), c.order);
    EXPECT_EQ(day.remaining(), c.remaining);
    // Playable depends on the clock, not on the count: it holds even with 0 draws remaining.
    EXPECT_TRUE(day.playable());
  }
}
