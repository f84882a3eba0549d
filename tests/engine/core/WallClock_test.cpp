/*
 * Checks the conversion between instants and local time under the host's zone rules, the strict
 * parsing of local time text, and a fake clock moved by hand. Instants are counted in
 * microseconds, while offsets, frame steps and jump texts are in seconds. The fake clock takes
 * jumps as text through a parser that yields a target instant or an error.
 */
#include "engine/core/WallClock.hpp"

#include <gtest/gtest.h>

#include "support/TzScope.hpp"

#include <cstdlib>
#include <string>

using test_support::TzScope;

TEST(WallClock, LocalTimeFollowsTheHostTimeZoneRules) {
  // 2025-01-01T00:30:00Z
  const int64_t micros = 1735691400LL * 1000000;
  struct Case {
    const char* tz;
    int day, hour, offset;
  } cases[] = {{"UTC", 1, 0, 0}, {"Asia/Seoul", 1, 9, 9 * 3600}, {"America/New_York", 31, 19, -5 * 3600}};
  for (auto& c : cases) {
    // The scope has to last over both conversions, because fromLocal can return the same instant
    // only under the zone that produced l. For New York, 00:30 UTC less five hours is 19:30 on the
    // day before, hence day 31.
    TzScope scope(c.tz);
    auto l = eng::WallClock::toLocal(micros);
    EXPECT_EQ(l.day, c.day) << c.tz;
    EXPECT_EQ(l.hour, c.hour) << c.tz;
    EXPECT_EQ(l.utcOffsetSeconds, c.offset) << c.tz;
    EXPECT_EQ(eng::WallClock::fromLocal(l), micros) << c.tz;
  }
}

TEST(WallClock, ParsesTheNowFlagAndRefusesMalformedTimes) {
  auto t = eng::WallClock::parseLocal("2025-01-01T09:00:00");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->year, 2025);
  EXPECT_EQ(t->hour, 9);
  EXPECT_TRUE(eng::WallClock::parseLocal("2025-01-01T09:00:00.250"));
  // 2100 is refused as a leap year, being divisible by 100 but not by 400, while 2000 below is
  // accepted.
  for (const char* bad : {"", "2025-01-01", "2025-13-01T00:00:00", "2025-01-01T09:00:00Z", "tomorrow", "2025-02-30T09:00:00",
                          "2025-02-29T09:00:00", "2100-02-29T00:00:00", "2025-04-31T00:00:00", "2025-00-10T00:00:00",
                          "2025-01-01T24:00:00", "2025-01-01T-1:00:00"})
    EXPECT_FALSE(eng::WallClock::parseLocal(bad)) << bad;
  for (const char* good : {"2024-02-29T09:00:00", "2000-02-29T00:00:00", "2025-12-31T23:59:59", "1999-01-01T00:00:00"})
    EXPECT_TRUE(eng::WallClock::parseLocal(good)) << good;
}

TEST(WallClock, FakeClockMovesWithFramesAndJumps) {
  eng::FakeClock c(1000000);
  // A step is 16666.67 microseconds. Truncating each one would lose about 40 over the loop, so the
  // clock must carry the fraction to land within 2.
  for (int i = 0; i < 60; ++i) c.advance(1.0 / 60);
  EXPECT_NEAR(static_cast<double>(c.nowMicros()), 2000000.0, 2.0);
  c.jump(86400);
  EXPECT_NEAR(static_cast<double>(c.nowMicros()), 86402000000.0, 2.0);
}

TEST(WallClock, AJumpStaysInsideTheClocksRange) {
  eng::FakeClock c(0);
  struct Case {
    // Both limits are inclusive: one second beyond either is refused. Values such as 1e300 and nan
    // have no int64_t form, so they must be refused before any conversion.
    const char* text;
    bool ok;
  } cases[] = {{"+86400", true},  {"-86400", true},  {"+0", true},        {"+253402300799", true}, {"+253402300800", false},
               {"-62135596800", true}, {"-62135596801", false}, {"+1e300", false}, {"nan", false},          {"+inf", false},
               {"1e19", false}, {"soon", false}, {"", false}};
  for (const Case& k : cases) {
    int64_t target = 0;
    std::string error;
    EXPECT_EQ(eng::FakeClock::parseJump(k.text, 0, target, error), k.ok) << k.text << ": " << error;
    if (!k.ok) EXPECT_FALSE(error.empty()) << k.text;
  }
  int64_t target = 0;
  std::string error;
  ASSERT_TRUE(eng::FakeClock::parseJump("+1.5", 1000000, target, error));
  EXPECT_EQ(target, 2500000);
  // The start is 5 seconds short of the maximum, so the limit must apply to the sum and not to the
  // jump alone.
  EXPECT_FALSE(eng::FakeClock::parseJump("+10", eng::WallClock::kMaxMicros - 5000000, target, error))
      << "a jump past the end from near it";
}
