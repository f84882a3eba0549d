/*
 * An address that fails the check is logged and answered with false; an accepted one is recorded
 * in call order, and nothing is launched.
 */
#include "engine/backends/headless/RecordingBrowser.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/WebAddress.hpp"

namespace eng {

bool RecordingBrowser::open(const std::string& url) {
  if (!isWebAddress(url)) {
    log::warn("browser", "refused to open '", printableAddress(url), "': only http and https addresses");
    return false;
  }
  log::info("browser", "would open ", url);
  opened_.push_back(url);
  return true;
}

}  // namespace eng
