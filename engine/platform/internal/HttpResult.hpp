#pragma once
// The completion record shared by the HTTP backends: written once by whoever finishes the
// transfer, read by the game thread after isDone() turned true.
#include <atomic>
#include <string>

#include "engine/platform/Http.hpp"

namespace eng::http_internal {

class Result final : public HttpRequest {
 public:
  explicit Result(std::string url) : url_(std::move(url)) {}

  bool isDone() const override { return done_.load(std::memory_order_acquire); }
  bool succeeded() const override { return isDone() && ok_; }
  int status() const override { return isDone() ? status_ : 0; }
  const std::string& text() const override { return isDone() ? body_ : empty(); }
  const std::string& error() const override { return isDone() ? error_ : empty(); }
  const std::string& url() const override { return url_; }

  // Called once, from any thread; the release store publishes the fields.
  void finish(bool ok, int status, std::string body, std::string error) {
    ok_ = ok;
    status_ = status;
    body_ = ok ? std::move(body) : std::string();
    error_ = std::move(error);
    done_.store(true, std::memory_order_release);
  }

 private:
  static const std::string& empty() {
    static const std::string e;
    return e;
  }
  std::string url_;
  std::atomic<bool> done_{false};
  bool ok_ = false;
  int status_ = 0;
  std::string body_;
  std::string error_;
};

}  // namespace eng::http_internal
