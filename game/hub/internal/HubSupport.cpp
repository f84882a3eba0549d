/*
 * Looks up the host through the current world and opens web links through it, doing nothing when
 * the world, host, device, browser, network or address is missing.
 */
#include "game/hub/internal/HubSupport.hpp"

#include "engine/core/World.hpp"
#include "engine/platform/Host.hpp"
#include "game/services/SoundManager.hpp"

namespace game::hub {

eng::Host* HostOf() {
  eng::World* w = eng::World::currentOrNull();
  return w ? w->findModule<eng::Host>() : nullptr;
}

bool NetworkReachable() {
  eng::Host* host = HostOf();
  return host && host->device && host->device->isNetworkReachable();
}

void OpenLinkIfOnline(const std::string& url) {
  if (url.empty() || !NetworkReachable()) return;
  if (eng::Host* host = HostOf(); host && host->browser) host->browser->open(url);
}

void OpenSiblingApp(int which) {
  eng::Host* host = HostOf();
  // The range check precedes the cast to size_t, so -1 is refused rather than becoming a huge
  // index; with two configured addresses only 0 and 1 pass.
  if (host && which >= 0 && which < static_cast<int>(host->services.siblingAppUrls.size()))
    OpenLinkIfOnline(host->services.siblingAppUrls[static_cast<size_t>(which)]);
}

void PlayEffect(const std::string& clip) {
  if (auto* sound = SoundManager::instance()) sound->PlayOneTime(clip);
}

}  // namespace game::hub
