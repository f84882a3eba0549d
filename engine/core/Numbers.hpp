#pragma once
// Floating-point numbers to and from text, never by the locale: std::from_chars and
// std::to_chars where the C++ library has them for floating point, the C library where it has
// only the integer ones (the browser build's).
#include <charconv>
#include <cstdint>

namespace eng {

// A float's bits and back (std::bit_cast, which the browser build's C++ library lacks).
inline uint32_t FloatBits(float f) { return __builtin_bit_cast(uint32_t, f); }
inline float FloatFromBits(uint32_t bits) { return __builtin_bit_cast(float, bits); }

// As std::from_chars for a double in its general format: no leading space or '+'.
std::from_chars_result ParseFloating(const char* first, const char* last, double& value);
// The shortest text that reads back as the same float.
std::to_chars_result ShortestText(char* first, char* last, float value);

namespace detail {
// The C library's versions, which the two above use where the C++ library has no floating-point
// charconv; built everywhere so the desktop's tests hold them to std::from_chars.
std::from_chars_result ParseFloatingC(const char* first, const char* last, double& value);
std::to_chars_result ShortestTextC(char* first, char* last, float value);
}  // namespace detail

}  // namespace eng
