/*
 * Plays the click and then loads a scene, either directly or through the loading overlay. The
 * dressing room button first stores the slot to work on.
 */
#include "game/foundation/Navigation.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/foundation/LoadingSceneController.hpp"
#include "game/foundation/ScreenRules.hpp"
#include "game/services/SoundManager.hpp"

namespace game {

void Navigation::PlayClick() {
  if (auto* sound = SoundManager::instance()) sound->PlayClick();
}

void Navigation::Go(const std::string& scene) {
  PlayClick();
  eng::World::current().scenes().LoadScene(scene);
}

void Navigation::GoThroughLoading(const std::string& scene) {
  PlayClick();
  if (auto* loading = LoadingSceneController::Instance()) loading->LoadScnee(scene);
  else eng::World::current().scenes().LoadScene(scene);  // no overlay to show: a plain load still arrives
}

void Navigation::GoDressingRoom() {
  // Stored and saved before the load begins, because the next screen gets its input from the
  // store.
  eng::Prefs::SetString("currentSlot", "Temp");
  eng::Prefs::Save();
  GoThroughLoading(kSceneCoordi);
}

void Navigation::Quit() {
  eng::log::info("app", "Quit");
  eng::World::current().RequestQuit();
}

}  // namespace game
