#include "engine/core/Numbers.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// The browser build parses with the C library: it must read every text as std::from_chars does
// (how far it read, the error, the value), or a backup or a script reads differently there.
TEST(Numbers, TheCLibrarysParseReadsAsFromChars) {
  const char* cases[] = {"1.5", "-0.25", "42", "1e10", "2.5E-3", "3.", ".5", "1e", "1e+", "-", "", "+1", " 1", "abc",
                         "1e400", "-1e400", "1e-400", "1e-310", "0x1p3", "-0x10", "inf", "-Infinity", "nan", "12abc",
                         "0.1000000000000000055511151231257827", "1,5"};
  for (const char* text : cases) {
    std::string s = text;
    double a = -7, b = -7;
    auto want = std::from_chars(s.data(), s.data() + s.size(), a);
    auto got = eng::detail::ParseFloatingC(s.data(), s.data() + s.size(), b);
    EXPECT_EQ(got.ec, want.ec) << "'" << text << "'";
    EXPECT_EQ(got.ptr - s.data(), want.ptr - s.data()) << "'" << text << "'";
    if (want.ec == std::errc() && !std::isnan(a)) EXPECT_EQ(b, a) << "'" << text << "'";
  }
}

// Its shortest text reads back as the same float, with no more digits than std::to_chars needs.
TEST(Numbers, TheCLibrarysShortestTextReadsBackTheSameFloat) {
  const float cases[] = {0.1f, 1.0f / 3.0f, 16777216.0f, 1e-45f, FLT_MAX, -0.0f, 123456.7f, 0.0001f, 1e6f, 2.5f, -7.0f};
  // Significant digits: those of the mantissa, without leading and trailing zeros.
  auto digits = [](const std::string& t) {
    std::string d;
    for (char c : t.substr(0, t.find_first_of("eE")))
      if (c >= '0' && c <= '9') d += c;
    size_t a = d.find_first_not_of('0'), b = d.find_last_not_of('0');
    return a == std::string::npos ? size_t{1} : b - a + 1;
  };
  for (float f : cases) {
    char mine[48], theirs[48];
    auto m = eng::detail::ShortestTextC(mine, mine + sizeof mine, f);
    auto t = std::to_chars(theirs, theirs + sizeof theirs, f);
    ASSERT_EQ(m.ec, std::errc()) << f;
    std::string a(mine, m.ptr), b(theirs, t.ptr);
    EXPECT_EQ(std::strtof(a.c_str(), nullptr), f) << a;
    EXPECT_EQ(std::signbit(std::strtof(a.c_str(), nullptr)), std::signbit(f)) << a;
    EXPECT_LE(digits(a), digits(b)) << a << " vs " << b;
  }
}

}  // namespace
