#pragma once
// Sets TZ for the life of the object and restores it afterwards.
#include <cstdlib>
#include <string>

namespace test_support {

struct TzScope {
  std::string saved;
  bool had;
  explicit TzScope(const char* tz) {
    const char* old = std::getenv("TZ");
    had = old != nullptr;
    if (had) saved = old;
    setenv("TZ", tz, 1);
  }
  ~TzScope() {
    if (had) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
  }
};

}  // namespace test_support
