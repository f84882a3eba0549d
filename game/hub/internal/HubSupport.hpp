#pragma once
// Small things the hub screens (title, preview, home) do alike beyond the shared screen
// behaviour: reaching the host, links that open only with a network, and filling texts.
#include <string>

#include "engine/core/Object.hpp"
#include "engine/ui/Text.hpp"
#include "game/foundation/Widgets.hpp"

namespace eng {
struct Host;
}

namespace game::hub {

eng::Host* HostOf();
bool NetworkReachable();
// Opens the address in the browser when it is given and the device has a network.
void OpenLinkIfOnline(const std::string& url);
// The store page of sibling app 0..3, from the configuration.
void OpenSiblingApp(int which);

void PlayEffect(const std::string& clip);

}  // namespace game::hub
