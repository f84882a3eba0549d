#pragma once
// The moment of leaving, as stored under AppQuitTime: a signed 64-bit value whose bits 0-61
// are UTC ticks (100 ns since 0001-01-01 00:00 UTC) and bits 62-63 the kind code 2 (local
// time), written as decimal text. 2025-01-01 09:00 local at UTC+9 is "-8584659172854775808".
#include <cstdint>
#include <optional>
#include <string>

namespace game {

// Microseconds since the Unix epoch (UTC) to the binary date and back.
int64_t ToBinaryDate(int64_t unixMicros);
int64_t FromBinaryDate(int64_t binary);

std::string BinaryDateText(int64_t unixMicros);
// Nullopt when the text is not a signed 64-bit decimal number.
std::optional<int64_t> ParseBinaryDateText(const std::string& text);

}  // namespace game
