/*
 * Checks the two forms in which days and times are stored. Day stamps are texts such as
 * "20250101", with two more digits when the hour is kept, and compare by day alone. Binary dates
 * are signed numbers written as text, which must give back the same moment in any of the tried
 * time zones.
 */
#include "game/foundation/DayStamp.hpp"

#include <gtest/gtest.h>

#include "support/TzScope.hpp"

#include "game/foundation/BinaryDate.hpp"

using namespace game;

TEST(DayStamps, CompareByTheirFirstEightCharacters) {
  eng::LocalDateTime late{2025, 1, 1, 23, 0, 0};
  eng::LocalDateTime early{2025, 1, 2, 0, 0, 0};
  EXPECT_EQ(DayStamp(late), "20250101");
  EXPECT_EQ(DayHourStamp(late), "2025010123");
  struct Case {
    const char* stamp;
    const char* today;
    // Both are false for a stamp from a later day, as in the last row.
    bool earlier, same;
  } cases[] = {
      {"2025010123", "20250102", true, false},   // yesterday 23 h against today 00 h
      {"2025010200", "20250102", false, true},
      {"2025010209", "2025010221", false, true},  // two hours of one day
      {kDefaultDayHourStamp, "20250101", true, false},
      {"garbage", "20250101", true, false},  // a damaged stamp counts as long ago
      {"20260101", "20250101", false, false},
  };
  for (auto& c : cases) {
    EXPECT_EQ(IsEarlierDay(c.stamp, c.today), c.earlier) << c.stamp;
    EXPECT_EQ(IsSameDay(c.stamp, c.today), c.same) << c.stamp;
  }
  EXPECT_EQ(StampDay(DayHourStamp(early)), 20250102);
}

using test_support::TzScope;

TEST(BinaryDates, TheStoredExampleAndRoundTripsUnderTwoTimeZones) {
  {
    TzScope tz("Asia/Seoul");
    // Nine in the morning in Seoul is midnight UTC, so a mix-up of local time and UTC would change
    // the text.
    int64_t micros = eng::WallClock::fromLocal({2025, 1, 1, 9, 0, 0});
    EXPECT_EQ(BinaryDateText(micros), "-8584659172854775808");
  }
  // In July Los Angeles is on daylight time and Seoul has none, so the offsets are -7 and +9
  // hours.
  for (const char* zone : {"Asia/Seoul", "America/Los_Angeles"}) {
    TzScope tz(zone);
    int64_t micros = eng::WallClock::fromLocal({2024, 7, 15, 18, 42, 7, 250});
    auto parsed = ParseBinaryDateText(BinaryDateText(micros));
    ASSERT_TRUE(parsed) << zone;
    EXPECT_EQ(FromBinaryDate(*parsed), micros) << zone;
    auto local = eng::WallClock::toLocal(FromBinaryDate(*parsed));
    EXPECT_EQ(local.hour, 18) << zone;
    EXPECT_EQ(local.millisecond, 250) << zone;
  }
  // The whole text must be a number that fits 64 bits: twenty nines overflow, and a leading space
  // is refused too.
  for (const char* bad : {"", "12a", "99999999999999999999", " 5"}) EXPECT_FALSE(ParseBinaryDateText(bad)) << bad;
}
