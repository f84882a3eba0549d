/*
 * Gives the hub screens null-tolerant access to sound, scenes and the host. Sound calls do nothing
 * while there is no SoundManager instance, and network and browser calls go through HostOf, which
 * yields null when there is no world or no host module. The popup helpers change the screen's own
 * state first and then play their sound.
 */
#include "game/hub/internal/HubScreen.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Host.hpp"
#include "game/services/SoundManager.hpp"

namespace game::hub {

void PlayClick() {
  if (auto* sound = SoundManager::instance()) sound->PlayClick();
}

void PlayPopupOpen() {
  if (auto* sound = SoundManager::instance()) sound->PlayOneTime(sound->PopupOpenAC);
}

void PlayEffect(const std::string& clip) {
  if (auto* sound = SoundManager::instance()) sound->PlayOneTime(clip);
}

// PopupLayer holds references, so although it is passed by value these writes land in the calling
// screen's fields. A null popup still marks the layer open and plays the effect.
void OpenPopup(PopupLayer layer, eng::GameObject* popup) {
  layer.current = popup;
  layer.isOpen = true;
  if (popup) popup->SetActive(true);
  PlayPopupOpen();
}

void ClosePopup(PopupLayer layer) {
  if (layer.current) layer.current->SetActive(false);
  PlayClick();
  // Cleared only after the hide above, which needs this reference.
  layer.current = nullptr;
  layer.isOpen = false;
}

bool BackKeyDown() { return eng::Input::GetKeyDown(eng::Key::Escape); }

void LoadScene(const std::string& scene) { eng::World::current().scenes().LoadScene(scene); }

void LoadThroughLoadingScreen(const std::string& scene) {
  // The loading overlay is not part of this branch yet: load in the background meanwhile.
  eng::World::current().scenes().LoadSceneAsync(scene);
}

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
  eng::Host* host = HostOf();
  if (host && host->browser) host->browser->open(url);
}

void QuitApp() {
  eng::log::info("hub", "quit");
  eng::World::current().RequestQuit();
}

void SetText(const eng::Ref<eng::ui::Text>& widget, const std::string& text) {
  if (widget) widget->text = text;
}

}  // namespace game::hub
