/*
 * Turns stamps into yyyyMMdd numbers, so that comparing two days is a plain integer comparison.
 */
#include "game/economy/DayRule.hpp"

#include "engine/core/WallClock.hpp"
#include "game/foundation/DayStamp.hpp"

namespace game {

bool IsCalendarStamp(const std::string& stamp) {
  const int32_t day = StampDay(stamp);
  if (day == 0) return false;
  // 20240230 splits into 2024, 2 and 30: eight digits, but no calendar date.
  return eng::WallClock::isCalendarDay(day / 10000, day / 100 % 100, day % 100);
}

DayOrder CompareDay(const std::string& stored, const std::string& today) {
  if (!IsCalendarStamp(stored)) return DayOrder::NewDay;
  const int32_t a = StampDay(stored), b = StampDay(today);
  if (a < b) return DayOrder::NewDay;
  return a == b ? DayOrder::SameDay : DayOrder::ClockBehind;
}

}  // namespace game
