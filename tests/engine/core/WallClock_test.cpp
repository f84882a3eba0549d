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
  for (const char* bad : {"", "2025-01-01", "2025-13-01T00:00:00", "2025-01-01T09:00:00Z", "tomorrow"})
    EXPECT_FALSE(eng::WallClock::parseLocal(bad)) << bad;
}

TEST(WallClock, FakeClockMovesWithFramesAndJumps) {
  eng::FakeClock c(1000000);
  for (int i = 0; i < 60; ++i) c.advance(1.0 / 60);
  EXPECT_NEAR(static_cast<double>(c.nowMicros()), 2000000.0, 2.0);
  c.jump(86400);
  EXPECT_NEAR(static_cast<double>(c.nowMicros()), 86402000000.0, 2.0);
}
