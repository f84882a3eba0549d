#include "game/economy/DayRule.hpp"

#include "game/foundation/DayStamp.hpp"

namespace game {

bool IsCalendarStamp(const std::string& stamp) {
  const int32_t day = StampDay(stamp);
  if (day == 0) return false;
  const int year = day / 10000, month = day / 100 % 100, date = day % 100;
  if (year < 1 || month < 1 || month > 12 || date < 1) return false;
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (date > kDays[month - 1]) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return !(month == 2 && date == 29 && !leap);
}

DayOrder CompareDay(const std::string& stored, const std::string& today) {
  if (!IsCalendarStamp(stored)) return DayOrder::NewDay;
  const int32_t a = StampDay(stored), b = StampDay(today);
  if (a < b) return DayOrder::NewDay;
  return a == b ? DayOrder::SameDay : DayOrder::ClockBehind;
}

}  // namespace game
