#pragma once
// Collects every log line written while it lives.
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"

namespace test_support {

class LogCapture {
 public:
  LogCapture() {
    id_ = eng::log::addSink([this](eng::log::Level, const std::string& line) {
      std::lock_guard lock(mutex_);
      lines_.push_back(line);
    });
  }
  ~LogCapture() { eng::log::removeSink(id_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  // True when some line starts with `prefix` and contains `part`.
  bool has(const std::string& prefix, const std::string& part = "") const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& l) {
      return l.rfind(prefix, 0) == 0 && l.find(part) != std::string::npos;
    });
  }

 private:
  int id_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace test_support
