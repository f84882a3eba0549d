#pragma once
// A browser for tests and headless runs: applies the same address check as the desktop
// one and records what would have been opened.
#include <string>
#include <vector>

#include "engine/platform/Browser.hpp"

namespace eng {

class RecordingBrowser final : public Browser {
 public:
  bool open(const std::string& url) override;
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::vector<std::string> opened_;
};

}  // namespace eng
