/*
 * Converts between Unix microseconds and a tagged tick count, and reads and writes that value as
 * decimal text.
 */
#include "game/foundation/BinaryDate.hpp"

#include <cerrno>
#include <cstdlib>

namespace game {

namespace {
constexpr int64_t kTicksAtUnixEpoch = 621355968000000000LL;
constexpr uint64_t kTickMask = (uint64_t(1) << 62) - 1;
constexpr uint64_t kLocalKind = uint64_t(2) << 62;
}  // namespace

int64_t ToBinaryDate(int64_t unixMicros) {
  // A tick is 100 ns, so one microsecond is ten.
  uint64_t ticks = static_cast<uint64_t>(kTicksAtUnixEpoch + unixMicros * 10) & kTickMask;
  // Kind 2 sets the top bit, which makes the result negative.
  return static_cast<int64_t>(ticks | kLocalKind);
}

int64_t FromBinaryDate(int64_t binary) {
  auto ticks = static_cast<int64_t>(static_cast<uint64_t>(binary) & kTickMask);
  return (ticks - kTicksAtUnixEpoch) / 10;
}

std::string BinaryDateText(int64_t unixMicros) { return std::to_string(ToBinaryDate(unixMicros)); }

std::optional<int64_t> ParseBinaryDateText(const std::string& text) {
  // strtoll would also accept leading spaces or a plus sign, so the first character is checked
  // beforehand.
  if (text.empty() || !(text[0] == '-' || (text[0] >= '0' && text[0] <= '9'))) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  // Rejects overflow and trailing characters.
  if (errno != 0 || end != text.c_str() + text.size()) return std::nullopt;
  return static_cast<int64_t>(v);
}

}  // namespace game
