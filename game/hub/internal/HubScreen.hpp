#pragma once
// What the hub screens (title, preview, home) share with every other screen: the popup
// pattern with its sounds, the back key, navigation, the browser and quitting. Kept in one
// place so the screens read the same and the shared screen pieces can take over here.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Text.hpp"

namespace eng {
struct Host;
}

namespace game::hub {

// One popup layer of a screen: the popup shown and whether one is open.
struct PopupLayer {
  eng::Ref<eng::GameObject>& current;
  bool& isOpen;
};

// Shows the popup and makes it the layer's current one, with the popup-open effect. A popup
// already open is not hidden.
void OpenPopup(PopupLayer layer, eng::GameObject* popup);
// Hides the current popup (when there is one) with the click, then clears the layer.
void ClosePopup(PopupLayer layer);

// The back key went down this frame.
bool BackKeyDown();

void PlayClick();
void PlayPopupOpen();
void PlayEffect(const std::string& clip);

// Navigation: plain, and through the loading screen (the two heavy transitions).
void LoadScene(const std::string& scene);
void LoadThroughLoadingScreen(const std::string& scene);

eng::Host* HostOf();
bool NetworkReachable();
// Opens the address in the browser when it is given and the device has a network.
void OpenLinkIfOnline(const std::string& url);
// Ends the app at once.
void QuitApp();

// Sets a text widget's text when the layout has that widget.
void SetText(const eng::Ref<eng::ui::Text>& widget, const std::string& text);

}  // namespace game::hub
