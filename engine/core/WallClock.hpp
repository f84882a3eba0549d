#pragma once
// The wall clock: now, and local time with the host's time-zone rules (TZ respected).
// Desktop uses the system clock; tests and --now use a fake clock that moves with game
// frames and can jump.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct LocalDateTime {
  int year = 2000, month = 1, day = 1;  // month 1..12
  int hour = 0, minute = 0, second = 0;
  int millisecond = 0;
  int microsecond = 0;  // 0..999, within the millisecond
  int weekday = 0;  // 0 = Sunday
  int utcOffsetSeconds = 0;
};

class WallClock {
 public:
  virtual ~WallClock() = default;
  // Microseconds since 1970-01-01 UTC.
  virtual int64_t nowMicros() const = 0;
  // Moves with the game's frames (fake clocks only).
  virtual void advance(double /*seconds*/) {}

  LocalDateTime localNow() const { return toLocal(nowMicros()); }
  static LocalDateTime toLocal(int64_t unixMicros);
  // Local date and time to microseconds since the epoch (DST resolved by the host rules).
  static int64_t fromLocal(const LocalDateTime& local);
  // "2025-01-01T09:00:00" (local time), optionally with a decimal fraction of the second of
  // any length (".5" is half a second; digits past the microsecond are dropped); nullopt when
  // malformed or when no such day exists (2025-02-30).
  static std::optional<LocalDateTime> parseLocal(std::string_view text);
  // A day the calendar has (year from 1, month 1-12, leap years counted).
  static bool isCalendarDay(int year, int month, int day);

  // The range a clock can show: 0001-01-01T00:00:00 to 9999-12-31T23:59:59 UTC.
  static constexpr int64_t kMinMicros = -62135596800LL * 1000000;
  static constexpr int64_t kMaxMicros = 253402300799LL * 1000000;
};

class SystemClock final : public WallClock {
 public:
  int64_t nowMicros() const override;
};

class FakeClock final : public WallClock {
 public:
  explicit FakeClock(int64_t startMicros) : now_(startMicros) {}
  int64_t nowMicros() const override { return now_; }
  void advance(double seconds) override { carry_ += seconds * 1e6; consumeCarry(); }
  void jump(double seconds) { now_ += static_cast<int64_t>(seconds * 1e6); }
  void set(int64_t micros) { now_ = micros; }
  // "+86400", "-3600", "1.5": a jump in seconds from `now`, kept inside the clock's range;
  // false with a message when the text is no number or the jump would leave the range.
  static bool parseJump(std::string_view text, int64_t now, int64_t& target, std::string& error);

 private:
  void consumeCarry() {
    auto whole = static_cast<int64_t>(carry_);
    now_ += whole;
    carry_ -= static_cast<double>(whole);
  }
  int64_t now_;
  double carry_ = 0;
};

}  // namespace eng
