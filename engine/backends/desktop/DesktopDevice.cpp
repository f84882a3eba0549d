/*
 * Answers questions about the machine: its language, whether a network seems present, and which
 * platform to report. The language is settled once at construction, from the option or else the
 * system, while reachability looks at the interfaces afresh on each call. That look sends no
 * traffic, so a positive answer means a usable address exists, not that a server can be reached.
 */
#include "engine/backends/desktop/DesktopDevice.hpp"

#include <SDL.h>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstdlib>
#include <map>

namespace eng {

std::string localeFromPosix(const std::string& value) {
  // With neither mark present, find_first_of gives npos and the whole value is kept; "de_DE@euro"
  // becomes "de_DE" here and "de-DE" below.
  std::string v = value.substr(0, value.find_first_of(".@"));  // drop the encoding and modifier
  if (v.empty() || v == "C" || v == "POSIX") return "";
  for (char& c : v)
    if (c == '_') c = '-';
  return v;
}

bool anyNetwork(const std::vector<NetworkInterface>& interfaces) {
  for (const auto& i : interfaces)
    if (i.up && i.running && !i.loopback && i.routable) return true;
  return false;
}

std::vector<NetworkInterface> networkInterfaces() {
  // getifaddrs gives an entry per address, so one interface can appear several times; the map
  // merges them by name.
  std::map<std::string, NetworkInterface> byName;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return {};
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_name) continue;
    NetworkInterface& i = byName[a->ifa_name];
    i.name = a->ifa_name;
    i.up = (a->ifa_flags & IFF_UP) != 0;
    i.running = (a->ifa_flags & IFF_RUNNING) != 0;
    i.loopback = (a->ifa_flags & IFF_LOOPBACK) != 0;
    // An entry may carry no address; its flags still count, but it cannot make the interface
    // routable.
    if (!a->ifa_addr) continue;
    // Only ever set to true, so a later link-local entry does not undo an address already found.
    if (a->ifa_addr->sa_family == AF_INET) i.routable = true;
    if (a->ifa_addr->sa_family == AF_INET6) {
      auto* in6 = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr);
      if (!IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr)) i.routable = true;
    }
  }
  freeifaddrs(list);
  std::vector<NetworkInterface> out;
  for (auto& [name, i] : byName) out.push_back(i);
  return out;
}

namespace {

std::string systemLocaleNow() {
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    std::string out;
    if (locales[0].language) {
      out = locales[0].language;
      if (locales[0].country) out += std::string("-") + locales[0].country;
    }
    SDL_free(locales);
    if (!out.empty()) return out;
  }
  // Falls through values that name no language: LC_ALL=C with LANG=ko_KR.UTF-8 gives "ko-KR".
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v) {
      std::string l = localeFromPosix(v);
      if (!l.empty()) return l;
    }
  return "en";
}

class DesktopDevice final : public Device {
 public:
  explicit DesktopDevice(const HostOptions& o)
      : locale_(o.lang.empty() ? systemLocaleNow() : o.lang), offline_(o.offline), online_(o.online), android_(o.device.android) {
    setSimulatedNotch(o.device.notch);
  }
  std::string systemLocale() const override { return locale_; }
  // The online option wins over offline when both are set, and either one skips the interface
  // scan.
  bool isNetworkReachable() const override { return online_ || (!offline_ && anyNetwork(networkInterfaces())); }
  Platform platform() const override { return android_ ? Platform::Android : Platform::Desktop; }

 private:
  std::string locale_;
  bool offline_;
  bool online_;
  bool android_;
};

}  // namespace

std::unique_ptr<Device> createDesktopDevice(const HostOptions& options) {
  return std::make_unique<DesktopDevice>(options);
}

}  // namespace eng
