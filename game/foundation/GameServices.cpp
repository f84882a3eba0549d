#include "game/foundation/GameServices.hpp"

#include "engine/content/SceneFile.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/foundation/Language.hpp"
#include "game/services/AdManager.hpp"

namespace game {

bool GameServices::Start(eng::World& world) {
  if (world.registeredService(typeid(AdManager))) return true;
  eng::GameObject* prefab = eng::LoadPrefab(world, kPrefab);
  if (!prefab) {
    eng::log::error("services", "the process-wide services cannot be made: no prefab ", kPrefab);
    return false;
  }
  // The splash's start-up would have stored the language before the catalogue (which knows
  // only Korean and English) reads it; a first run started elsewhere does the same here.
  if (eng::Prefs::GetString("Language", "").empty()) {
    eng::Prefs::SetString("Language", DeviceLanguageCode(DeviceMapping::KoreanJapaneseEnglish));
    eng::Prefs::Save();
  }
  // Each service registers itself as it wakes and keeps the copy alive across scene loads.
  eng::Instantiate(prefab)->name = kPrefab;
  return true;
}

}  // namespace game
