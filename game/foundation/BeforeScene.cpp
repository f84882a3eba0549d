/*
 * Stores the last recorded scene name and turns it into a return target for each screen, accepting
 * just the names that screen knows.
 */
#include "game/foundation/BeforeScene.hpp"

#include "engine/platform/Prefs.hpp"
#include "game/foundation/ScreenRules.hpp"

namespace game {

void BeforeScene::Record(const std::string& scene) {
  eng::Prefs::SetString(kKey, scene);
  eng::Prefs::Save();
}

std::string BeforeScene::ShopBack() {
  // The default is not among the accepted names, so a store without the key leads home.
  std::string before = eng::Prefs::GetString(kKey, kSceneShop);
  if (before == kSceneCoordi || before == kSceneLuckyDraw || before == kSceneWork1) return before;
  return kSceneHome;
}

std::optional<std::string> BeforeScene::SlotBack() {
  std::string before = eng::Prefs::GetString(kKey, "");
  if (before == kSceneHome || before == kSceneCoordi) return before;
  return std::nullopt;
}

std::string BeforeScene::LuckyDrawBack() { return kSceneHome; }

}  // namespace game
