/*
 * Reads the system clock as microseconds since the epoch, converts those to and from local date
 * fields, and parses dates and clock jumps given as text. Both conversions go through the C
 * library's time-zone rules, while the microseconds are split off and added back by hand because
 * std::tm stops at whole seconds. The parsers check the whole text before handing out a result, so
 * a rejected one gives nullopt or false.
 */
#include "engine/core/WallClock.hpp"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/Numbers.hpp"

namespace eng {

int64_t SystemClock::nowMicros() const {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

LocalDateTime WallClock::toLocal(int64_t unixMicros) {
  int64_t secs = unixMicros / 1000000;
  int64_t rem = unixMicros % 1000000;
  // Division truncates toward zero, so times before 1970 leave a negative remainder: -1 gives secs
  // 0 and rem -1, which becomes secs -1 and rem 999999.
  if (rem < 0) {
    rem += 1000000;
    secs -= 1;
  }
  time_t t = static_cast<time_t>(secs);
  tzset();  // TZ may have changed since the last call
  std::tm tm{};
  localtime_r(&t, &tm);
  LocalDateTime out;
  out.year = tm.tm_year + 1900;
  out.month = tm.tm_mon + 1;
  out.day = tm.tm_mday;
  out.hour = tm.tm_hour;
  out.minute = tm.tm_min;
  out.second = tm.tm_sec;
  out.millisecond = static_cast<int>(rem / 1000);
  out.microsecond = static_cast<int>(rem % 1000);
  out.weekday = tm.tm_wday;
  out.utcOffsetSeconds = static_cast<int>(tm.tm_gmtoff);
  return out;
}

int64_t WallClock::fromLocal(const LocalDateTime& l) {
  tzset();
  std::tm tm{};
  tm.tm_year = l.year - 1900;
  tm.tm_mon = l.month - 1;
  tm.tm_mday = l.day;
  tm.tm_hour = l.hour;
  tm.tm_min = l.minute;
  tm.tm_sec = l.second;
  // A negative value leaves it to mktime to work out whether daylight saving applies; the weekday
  // and utcOffsetSeconds of the input are not used.
  tm.tm_isdst = -1;
  time_t t = mktime(&tm);
  return static_cast<int64_t>(t) * 1000000 + static_cast<int64_t>(l.millisecond) * 1000 + l.microsecond;
}

std::optional<LocalDateTime> WallClock::parseLocal(std::string_view text) {
  std::string s(text);
  LocalDateTime l;
  int n = 0;
  // %n stores how many characters were read and is not counted as a field, so 6 means date and
  // time are complete.
  if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &l.year, &l.month, &l.day, &l.hour, &l.minute, &l.second, &n) != 6)
    return std::nullopt;
  if (static_cast<size_t>(n) < s.size()) {
    // A decimal fraction of the second: ".5" is 500 ms, ".700000" 700 ms.
    if (s[n] != '.' || static_cast<size_t>(n) + 1 == s.size()) return std::nullopt;
    int micros = 0, place = 100000;
    for (size_t i = static_cast<size_t>(n) + 1; i < s.size(); ++i) {
      if (s[i] < '0' || s[i] > '9') return std::nullopt;
      // For ".5" this adds 5 * 100000; after six digits place is 0, so further digits are still
      // checked but add nothing.
      micros += (s[i] - '0') * place;
      place /= 10;
    }
    l.millisecond = micros / 1000;
    l.microsecond = micros % 1000;
  }
  if (l.month < 1 || l.month > 12 || l.hour < 0 || l.hour > 23 || l.minute < 0 || l.minute > 59 || l.second < 0 ||
      l.second > 60 || l.millisecond < 0)
    return std::nullopt;
  // A day the month has: mktime would quietly turn 2025-02-30 into 2025-03-02.
  if (!isCalendarDay(l.year, l.month, l.day)) return std::nullopt;
  return l;
}

bool WallClock::isCalendarDay(int year, int month, int day) {
  if (year < 1 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 1900 is not a leap year, 2000 is.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

}  // namespace eng

namespace eng {

bool FakeClock::parseJump(std::string_view text, int64_t now, int64_t& target, std::string& error) {
  std::string_view digits = text.starts_with('+') ? text.substr(1) : text;
  double seconds = 0;
  auto r = ParseFloating(digits.data(), digits.data() + digits.size(), seconds);
  // Parsing must reach the end of the text, so "5s" is refused, as are infinity and NaN.
  if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size() || !std::isfinite(seconds)) {
    error = "'" + std::string(text) + "' is not a number of seconds";
    return false;
  }
  // Worked out in long double so a huge jump is refused instead of overflowing the microseconds.
  long double to = static_cast<long double>(now) + static_cast<long double>(seconds) * 1e6L;
  if (to < static_cast<long double>(WallClock::kMinMicros) || to > static_cast<long double>(WallClock::kMaxMicros)) {
    error = "a jump of " + std::string(text) + " s takes the clock outside the clock's range (years 1 to 9999)";
    return false;
  }
  // Written only on success: with now at 2000000, "-1.5" gives 500000.
  target = static_cast<int64_t>(std::llround(to));
  return true;
}

}  // namespace eng
