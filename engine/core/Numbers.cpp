/*
 * Converts floating-point numbers to and from text, reporting a stop position and an error code as
 * charconv does. The public pair forwards to the standard library when __cpp_lib_to_chars is
 * defined, otherwise to the strtod and snprintf pair above it.
 */
#include "engine/core/Numbers.hpp"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace eng {

std::from_chars_result detail::ParseFloatingC(const char* first, const char* last, double& value) {
  // strtod needs a terminated string, which a first/last range does not promise.
  std::string text(first, last);
  const char* s = text.c_str();
  // strtod also takes what from_chars refuses: leading space, '+', and hexadecimal.
  if (text.empty() || std::isspace(static_cast<unsigned char>(s[0])) || s[0] == '+') return {first, std::errc::invalid_argument};
  size_t digits = s[0] == '-' ? 1 : 0;
  // Hexadecimal reads as its leading zero: "-0x1F" gives -0.0 and stops at the 'x'.
  if (text.size() > digits + 1 && s[digits] == '0' && (s[digits + 1] == 'x' || s[digits + 1] == 'X')) {
    value = s[0] == '-' ? -0.0 : 0.0;
    return {first + digits + 1, std::errc()};
  }
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(s, &end);
  if (end == s) return {first, std::errc::invalid_argument};
  const char* ptr = first + (end - s);
  // strtod may also set ERANGE for a subnormal result, which is still usable; only infinity or
  // zero counts as out of range, and value stays untouched.
  if (errno == ERANGE && (std::isinf(v) || v == 0)) return {ptr, std::errc::result_out_of_range};
  value = v;
  return {ptr, std::errc()};
}

std::to_chars_result detail::ShortestTextC(char* first, char* last, float value) {
  char buf[48];
  int n = 0;
  if (std::isnan(value)) n = std::snprintf(buf, sizeof buf, "%s", std::signbit(value) ? "-nan" : "nan");
  else if (std::isinf(value)) n = std::snprintf(buf, sizeof buf, "%s", value < 0 ? "-inf" : "inf");
  else
    for (int precision = 1; precision <= 9; ++precision) {
      // The first precision that reads back equal wins: 0.1f stops at 1, 16777216 needs 8. Nine
      // digits suffice for any float.
      n = std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(value));
      if (std::strtof(buf, nullptr) == value) break;
    }
  if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
  // Copies no terminator; the returned pointer marks the end.
  for (int i = 0; i < n; ++i) first[i] = buf[i];
  return {first + n, std::errc()};
}

#if defined(__cpp_lib_to_chars)
std::from_chars_result ParseFloating(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
std::to_chars_result ShortestText(char* first, char* last, float value) { return std::to_chars(first, last, value); }
#else
std::from_chars_result ParseFloating(const char* first, const char* last, double& value) {
  return detail::ParseFloatingC(first, last, value);
}
std::to_chars_result ShortestText(char* first, char* last, float value) { return detail::ShortestTextC(first, last, value); }
#endif

}  // namespace eng
