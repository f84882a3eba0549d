#pragma once
// Device facts on the desktop: the language from SDL's preferred locales, then LANG; the
// network from the interfaces that are up; both can be overridden from the command line.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Device.hpp"
#include "engine/platform/HostOptions.hpp"

namespace eng {

std::unique_ptr<Device> createDesktopDevice(const HostOptions& options);

// "ko_KR.UTF-8" -> "ko-KR"; "C", "POSIX" and empty -> "".
std::string localeFromPosix(const std::string& value);

struct NetworkInterface {
  std::string name;
  bool up = false;
  bool running = false;
  bool loopback = false;
  bool routable = false;  // has an IPv4 address, or an IPv6 one that is not link-local
};
// True when some interface other than the loopback is up with a usable address.
bool anyNetwork(const std::vector<NetworkInterface>& interfaces);
std::vector<NetworkInterface> networkInterfaces();

}  // namespace eng
