#pragma once
// Device facts a test sets by hand.
#include <string>

#include "engine/platform/Device.hpp"

namespace eng {

class FakeDevice final : public Device {
 public:
  std::string systemLocale() const override { return locale; }
  bool isNetworkReachable() const override { return reachable; }
  Platform platform() const override { return platformKind; }

  std::string locale = "en";
  bool reachable = true;
  Platform platformKind = Platform::Desktop;
};

}  // namespace eng
