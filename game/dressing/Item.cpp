/*
 * Turns a tap on a list button into a call on the dressing room, and builds such buttons from a
 * template. SetItem passes the button's own category, index and catalogue position to the room,
 * which does the wearing or opens the unlock popup. The lists fill in those fields after
 * MakeListButton returns, so a button means nothing to the room before then.
 */
#include "game/dressing/Item.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/ui/Image.hpp"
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
    // Keyed by category and catalogue position, so item 12 of category 5 reads New_5-12; a missing
    // key counts as 0 and shows the mark.
    newItemState = eng::Prefs::GetInt("New_" + std::to_string(category) + "-" + std::to_string(num), 0);
    mark->SetActive(newItemState == 0);
  }
}

void Item::SetItem() {
  CoordiManager* room = CoordiManager::instance();
  if (!room) return;
  // ShowColorUnlockPopup takes no arguments, so the tapped variant reaches the unlock through
  // these two fields, which must be set before it opens.
  room->colorCategoryNum = category;
  room->colorItemIndex = index;
  if (isColor) {
    if (isLock) room->ShowColorUnlockPopup();
    else room->WearColor(category, index, num);
  } else {
    room->Wear(category, index, num);
  }
  ClothesDB* db = ClothesDB::instance();
  // Checked after the wear call, so a count lowered by it is already seen. Categories run from 1
  // but categoryNewCnt from 0: category 5 reads entry 4.
  if (db && category >= 1 && category <= kCategoryCount && db->categoryNewCnt[static_cast<size_t>(category - 1)] < 1)
    room->ShowCategoryNewMark(category, false);
  if (SoundManager* sound = SoundManager::instance()) sound->PlayOneTime(sound->soundSelect);
}

Item* MakeListButton(eng::GameObject* templ, eng::GameObject* grid, int i, const std::string& thumbPath) {
  eng::GameObject* go = templ->world().Instantiate(templ, grid);
  go->name = "itemButton" + std::to_string(i);
  go->transform.localScale = templ->transform.localScale;
  go->transform.localPosition = {};
  go->SetActive(true);
  if (eng::GameObject* thumb = go->FindChild("Image"))
    if (auto* img = thumb->GetComponent<eng::ui::Image>()) img->sprite = eng::Resources::LoadSprite(thumbPath);
  Item* b = go->GetComponent<Item>();
  if (!b) eng::log::error("coordi", "the list button template '", templ->name, "' has no Item");
  return b;
}

}  // namespace game

ENG_COMPONENT_NAMED(game::Item, Item)
