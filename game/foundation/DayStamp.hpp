#pragma once
// Day stamps kept in the store: "yyyyMMdd" and "yyyyMMddHH" in local time. Readers compare
// only the first eight characters, as a number, with today's: smaller is an earlier day.
#include <cstdint>
#include <string>

#include "engine/core/WallClock.hpp"

namespace game {

// What the day-and-hour keys hold before anything was written: always an earlier day.
inline constexpr const char* kDefaultDayHourStamp = "2000112210";

std::string DayStamp(const eng::LocalDateTime& t);      // "20250101"
std::string DayHourStamp(const eng::LocalDateTime& t);  // "2025010109"
// Now, from the world's wall clock.
eng::LocalDateTime LocalNow();
std::string TodayStamp();
std::string NowDayHourStamp();

// The day number of a stamp: its first eight characters as a decimal integer; 0 when they
// are not eight digits (a damaged value counts as an earlier day than any real one).
int32_t StampDay(const std::string& stamp);
inline bool IsEarlierDay(const std::string& stamp, const std::string& today) { return StampDay(stamp) < StampDay(today); }
inline bool IsSameDay(const std::string& stamp, const std::string& today) { return StampDay(stamp) == StampDay(today); }

}  // namespace game
