/*
 * Turns a local date and time into fixed-width digit stamps and reads the day back as an integer,
 * so that a later day gives a larger number.
 */
#include "game/foundation/DayStamp.hpp"

#include <cstdio>

#include "engine/core/World.hpp"

namespace game {

std::string DayStamp(const eng::LocalDateTime& t) {
  char buf[16];
  // The modulo stops a long year from pushing the month and day out of the eight characters
  // StampDay reads.
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", t.year % 10000, t.month, t.day);
  return buf;
}

std::string DayHourStamp(const eng::LocalDateTime& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d", t.year % 10000, t.month, t.day, t.hour);
  return buf;
}

eng::LocalDateTime LocalNow() { return eng::World::current().wallClock().localNow(); }
std::string TodayStamp() { return DayStamp(LocalNow()); }
std::string NowDayHourStamp() { return DayHourStamp(LocalNow()); }

int32_t StampDay(const std::string& stamp) {
  if (stamp.size() < 8) return 0;
  int32_t v = 0;
  for (size_t i = 0; i < 8; ++i) {
    char c = stamp[i];
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
  }
  return v;
}

}  // namespace game
