#pragma once
// Opening an address in the player's browser. Only http and https addresses are opened;
// anything else is refused with a log line.
#include <string>

namespace eng {

class Browser {
 public:
  virtual ~Browser() = default;
  // True when the address was handed to the browser.
  virtual bool open(const std::string& url) = 0;
};

}  // namespace eng
