/*
 * Compares a stored stamp, a date with or without an hour, against today's eight-digit date. The
 * hour has no say, and text that is no real date counts as a new day.
 */
#include "game/economy/DayRule.hpp"

#include <gtest/gtest.h>

using game::CompareDay;
using game::DayOrder;

TEST(DayRule, AStoredStampAgainstToday) {
  // 20251301 is larger than 20250314 as a number, so without a calendar check month 13 would read
  // as a clock set back.
  struct Case {
    const char* stored;
    DayOrder order;
  } cases[] = {
      {"2025031409", DayOrder::SameDay},      {"20250314", DayOrder::SameDay},
      {"2025031323", DayOrder::NewDay},       {"2000112210", DayOrder::NewDay},
      {"2025031500", DayOrder::ClockBehind},  {"2026010110", DayOrder::ClockBehind},
      // not a calendar date: a new day, never a lock
      {"", DayOrder::NewDay},                 {"garbage!!", DayOrder::NewDay},
      {"2025", DayOrder::NewDay},             {"99999999", DayOrder::NewDay},
      {"20251301", DayOrder::NewDay},         {"20250230", DayOrder::NewDay},
      {"20250229", DayOrder::NewDay},         {"-2025031", DayOrder::NewDay},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(CompareDay(c.stored, "20250314"), c.order);
  }
  EXPECT_EQ(CompareDay("2024022910", "20240229"), DayOrder::SameDay) << "a leap day is a date";
}
