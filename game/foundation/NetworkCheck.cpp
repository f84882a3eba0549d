#include "game/foundation/NetworkCheck.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Host.hpp"
#include "game/foundation/Navigation.hpp"

namespace game {

void NetworkCheck::Describe(eng::TypeBuilder<NetworkCheck>& t) {
  t.field("NetworkPopup", &NetworkCheck::NetworkPopup);
  t.op("NetworkCheckOK", &NetworkCheck::NetworkCheckOK);
}

void NetworkCheck::Start() {
  eng::Host* host = world().findModule<eng::Host>();
  // No host means no device to ask: a test world or a tool, which counts as connected.
  if (!host || !host->device || host->device->isNetworkReachable()) return;
  eng::log::info("NetworkCheck", "Error. Check internet connection!");
  if (NetworkPopup) NetworkPopup->SetActive(true);
}

void NetworkCheck::NetworkCheckOK() { Navigation::Quit(); }

}  // namespace game

ENG_COMPONENT_NAMED(game::NetworkCheck, NetworkCheck)
