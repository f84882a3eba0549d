/*
 * Prepares the splash and starts the way to the title scene. Start fills the popup texts first and
 * then hands control to the ad service's cold start. Only when that service is absent does this
 * class load the title itself, after a delay.
 */
#include "game/foundation/IntroManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/World.hpp"
#include "game/foundation/Language.hpp"
#include "game/foundation/TextTable.hpp"
#include "game/services/AdManager.hpp"

namespace game {

namespace {
constexpr const char* kTitleScene = "Intro";
}  // namespace

void IntroManager::Describe(eng::TypeBuilder<IntroManager>& t) {
  t.field("txtNetworkTitle", &IntroManager::txtNetworkTitle);
  t.field("txtNetworkContent", &IntroManager::txtNetworkContent);
  t.field("txtNetworkOK", &IntroManager::txtNetworkOK);
}

void IntroManager::Start() {
  playLang = ChooseLanguage(DeviceMapping::KoreanJapaneseEnglish);
  // Done before ColdStart, so the language is already stored and the popup texts are in place when
  // the start-up begins.
  setLanguage();
  if (auto* ads = AdManager::instance()) {
    ads->ColdStart();
    // Leaving here keeps the fallback timer from loading the title a second time.
    return;
  }
  // Without the service the splash would stay for ever; the title still comes after the usual wait.
  eng::log::error("IntroManager", "no ad service in the splash: the title follows without the start-up");
  Invoke([this] { world().scenes().LoadScene(kTitleScene); }, 5.0f);
}

void IntroManager::setLanguage() {
  const std::string code = ApplyLanguage(playLang);
  // Each label is optional; one that is not connected is skipped.
  if (txtNetworkTitle) txtNetworkTitle->text = Tr(code, "network.title");
  if (txtNetworkContent) txtNetworkContent->text = Tr(code, "network.content");
  if (txtNetworkOK) txtNetworkOK->text = Tr(code, "network.ok");
}

}  // namespace game

ENG_COMPONENT_NAMED(game::IntroManager, IntroManager)
