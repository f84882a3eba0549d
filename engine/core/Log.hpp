#pragma once
// Diagnostic log. Every line carries its module: "store: saved 3 keys".
// Lines go to stderr and to any sink a test or the script driver adds.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace eng::log {

enum class Level { Info, Warn, Error };

using Sink = std::function<void(Level, const std::string& line)>;

// Writes "module: message" (warnings and errors say so after the module).
void write(Level level, std::string_view module, std::string_view message);

// Sinks receive every line; the id removes it again.
int addSink(Sink sink);
void removeSink(int id);

// Info lines on stderr are off in tests and headless runs unless asked for.
void setEchoInfo(bool on);
bool echoInfo();

namespace detail {
template <class... A>
std::string concat(A&&... parts) {
  std::ostringstream out;
  (out << ... << std::forward<A>(parts));
  return out.str();
}
}  // namespace detail

template <class... A>
void info(std::string_view module, A&&... parts) {
  write(Level::Info, module, detail::concat(std::forward<A>(parts)...));
}
template <class... A>
void warn(std::string_view module, A&&... parts) {
  write(Level::Warn, module, detail::concat(std::forward<A>(parts)...));
}
template <class... A>
void error(std::string_view module, A&&... parts) {
  write(Level::Error, module, detail::concat(std::forward<A>(parts)...));
}

}  // namespace eng::log

// Programmer mistakes: loud in debug builds, then the caller's graceful fallback.
#ifndef NDEBUG
#define ENG_ASSERT(cond, module, msg)                                               \
  do {                                                                              \
    if (!(cond)) {                                                                  \
      ::eng::log::error(module, "assertion failed: ", #cond, ": ", msg);            \
      ::eng::log::detail_abort();                                                   \
    }                                                                               \
  } while (0)
#else
#define ENG_ASSERT(cond, module, msg)                                               \
  do {                                                                              \
    if (!(cond)) ::eng::log::error(module, "assertion failed: ", #cond, ": ", msg); \
  } while (0)
#endif

namespace eng::log {
[[noreturn]] void detail_abort();
}
