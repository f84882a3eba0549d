#pragma once
// Routines: C++20 coroutines the engine resumes once per frame (phase 4).
//
//   Routine Fade(bool in) {
//     for (float t = 0; t < 1; t += Time::unscaledDeltaTime()) { ...; co_await NextFrame{}; }
//     co_await Seconds{0.5f};          // game time: stands still while the time scale is 0
//     co_await Until{[&] { return done; }};
//   }
//   StartCoroutine(Fade(true));
//
// A routine runs at once up to its first wait. Every wait is checked from the next frame on.
// A routine ends when its owner is disabled or destroyed; awaiting another Routine runs it as a
// child and resumes when the child has finished.
#if __has_include(<coroutine>)
#include <coroutine>
#else
// The C++ library of Debian's emscripten has the coroutine types under their draft names only;
// the compiler itself is the desktop's clang, which finds them there.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace eng {

struct Seconds {
  float seconds;
};
struct RealSeconds {
  float seconds;
};
struct NextFrame {};
struct Until {
  std::function<bool()> predicate;
};

namespace detail {
enum class WaitKind { None, GameTime, RealTime, Frame, Predicate, Child };
struct Wait {
  WaitKind kind = WaitKind::None;
  double until = 0;  // game or real time to reach
  int fromFrame = 0;
  std::function<bool()> predicate;
  uint64_t child = 0;
};
}  // namespace detail

class Routine {
 public:
  struct promise_type {
    detail::Wait wait;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    struct Awaiter {
      promise_type* p;
      bool ready = false;  // a child routine that finished at once
      bool await_ready() const noexcept { return ready; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    Awaiter await_transform(Seconds s);
    Awaiter await_transform(RealSeconds s);
    Awaiter await_transform(NextFrame);
    Awaiter await_transform(Until u);
    Awaiter await_transform(Routine child);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

}  // namespace eng
