#pragma once
// How a stored day stamp ("yyyyMMdd..." in local time) stands against today, for the rules that
// pay once per local date. A stamp that is not a calendar date (damaged, hand-edited) counts as
// an earlier day, so it can neither crash a screen nor lock it. A later stamp means the device
// clock was set back: the day's rewards wait until the clock reaches that date again, so
// turning the clock back and forward never pays one real day twice.
#include <string>

namespace game {

enum class DayOrder {
  NewDay,       // the stamp is an earlier date (or no date at all)
  SameDay,      // the stamp is today
  ClockBehind,  // the stamp is a later date: the clock was set back
};

// True when the first eight characters are digits of a real calendar date.
bool IsCalendarStamp(const std::string& stamp);
DayOrder CompareDay(const std::string& stored, const std::string& today);

}  // namespace game
