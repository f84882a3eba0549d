#include "game/dressing/Item.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/dressing/CoordiManager.hpp"
#include "game/services/SoundManager.hpp"
#include "game/wardrobe/ClothesDB.hpp"

namespace game {

void Item::Describe(eng::TypeBuilder<Item>& t) {
  t.field("index", &Item::index).field("category", &Item::category).field("num", &Item::num);
  t.field("isColor", &Item::isColor).field("isLock", &Item::isLock).field("Lock", &Item::Lock);
  t.op("SetItem", &Item::SetItem);
}

void Item::Start() {
  if (eng::GameObject* mark = gameObject()->FindChild("New")) {
    newItemState = eng::Prefs::GetInt("New_" + std::to_string(category) + "-" + std::to_string(num), 0);
    mark->SetActive(newItemState == 0);
  }
}

void Item::SetItem() {
  CoordiManager* room = CoordiManager::instance();
  if (!room) return;
  room->colorCategoryNum = category;
  room->colorItemIndex = index;
  if (isColor) {
    if (isLock) room->ShowColorUnlockPopup();
    else room->WearColor(category, index, num);
  } else {
    room->Wear(category, index, num);
  }
  ClothesDB* db = ClothesDB::instance();
  if (db && category >= 1 && category <= kCategoryCount && db->categoryNewCnt[static_cast<size_t>(category - 1)] < 1)
    room->ShowCategoryNewMark(category, false);
  if (SoundManager* sound = SoundManager::instance()) sound->PlayOneTime(sound->soundSelect);
}

}  // namespace game

ENG_COMPONENT_NAMED(game::Item, Item)
