#pragma once
// The real dressing room: the process-wide services from their prefab, the scene "Coordi"
// from content/, and taps on its list buttons as a player makes them. Keys stored before
// enter() are what the catalogue and the room read (a returning player's store).
#include <string>

#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "game/dressing/ColorListMng.hpp"
#include "game/dressing/CoordiManager.hpp"
#include "game/dressing/Item.hpp"
#include "game/dressing/ItemListMng.hpp"
#include "game/foundation/GameServices.hpp"
#include "game/foundation/Util.hpp"
#include "game/services/SoundManager.hpp"
#include "game/wardrobe/ClothesDB.hpp"
#include "support/GameWorld.hpp"

namespace test_support {

struct DressingRoom : GameWorld {
  game::CoordiManager* coordi = nullptr;
  std::string catalogueFolder;  // a catalogue of the test's own instead of the shipped one

  // Enters the room and waits until the look is drawn; false when it never is.
  bool enter() {
    eng::InstallInput(world);
    if (catalogueFolder.empty()) {
      game::GameServices::Start(world);
    } else {
      eng::GameObject* services = world.CreateObject("Services");
      services->SetActive(false);
      services->AddComponent<game::Util>();
      services->AddComponent<game::ClothesDB>()->catalogueFolder = catalogueFolder;
      services->AddComponent<game::SoundManager>();
      services->SetActive(true);
    }
    if (!world.scenes().LoadSceneNow("Coordi")) return false;
    for (int i = 0; i < 5 && !(coordi && coordi->isLoaded); ++i) {
      frames(1);
      coordi = game::CoordiManager::instance();
    }
    return coordi && coordi->isLoaded;
  }
  // Leaves for another scene and comes back, as a later visit would.
  bool reenter() {
    world.scenes().LoadSceneNow("Home");
    frames(1);
    coordi = nullptr;
    if (!world.scenes().LoadSceneNow("Coordi")) return false;
    for (int i = 0; i < 5 && !(coordi && coordi->isLoaded); ++i) {
      frames(1);
      coordi = game::CoordiManager::instance();
    }
    return coordi && coordi->isLoaded;
  }

  game::CharacterRig& live() { return *coordi->live; }
  game::CharacterRig& clone() { return *coordi->clone; }
  std::string key(const std::string& k) { return store.GetString(k, "(absent)"); }

  // The item list button of catalogue position `pos` in category n (null when not owned).
  game::Item* item(int n, int pos) {
    game::ItemListMng* list = coordi->itemList(n);
    if (!list) return nullptr;
    for (size_t i = 0; i < list->buttonCount(); ++i)
      if (game::Item* b = list->button(static_cast<int>(i)); b && b->num == pos) return b;
    return nullptr;
  }
  game::Item* colour(int n, int q) {
    game::ColorListMng* list = coordi->colorList(n);
    return list ? list->button(q) : nullptr;
  }
  static bool tap(game::Item* b) {
    auto* button = b ? b->gameObject()->GetComponent<eng::ui::Button>() : nullptr;
    if (!button) return false;
    button->Click();
    return true;
  }
  // Opens category n's tab and wears catalogue item `pos` with a tap.
  bool wear(int n, int pos) {
    coordi->SelectCategory(n);
    return tap(item(n, pos));
  }
  // Opens the colour list of the selected item and taps its variant q.
  bool wearColour(int n, int q) {
    coordi->OpenColorList();
    return tap(colour(n, q));
  }
  bool selected(game::Item* b) {
    auto* img = b ? b->gameObject()->GetComponent<eng::ui::Image>() : nullptr;
    return img && coordi->ItemBg.size() > 1 && img->sprite == coordi->ItemBg[1];
  }
};

inline std::string spriteName(const eng::Ref<eng::SpriteRenderer>& r) { return r ? r->sprite.name() : "(no layer)"; }
inline bool shows(const eng::Ref<eng::SpriteRenderer>& r, const std::string& idx) {
  return spriteName(r).find(idx) != std::string::npos;
}

}  // namespace test_support
