/*
 * Turns taps on a catalogue button into work done elsewhere. ClickItem copies the item into the
 * shared ClothesDB, then opens its popup; SetItem hands the item to a single handler that all
 * buttons share.
 */
#include "game/wardrobe/Item2.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/services/SoundManager.hpp"
#include "game/wardrobe/ClothesDB.hpp"

namespace game {

void Item2::Describe(eng::TypeBuilder<Item2>& t) {
  t.field("category", &Item2::category).field("num", &Item2::num).field("index", &Item2::index);
  t.field("Type", &Item2::Type).field("Tag", &Item2::Tag).field("TagIcon", &Item2::TagIcon);
  t.field("itemValue", &Item2::itemValue).field("Price", &Item2::Price).field("isLock", &Item2::isLock);
  t.op("ClickItem", &Item2::ClickItem);
  t.op("SetItem", &Item2::SetItem);
}

void Item2::Start() {
  // A button without this child skips the lookup, and newItemState stays 0. Category 3, num 12
  // reads the key "New_3-12".
  if (gameObject()->FindChild("NewIcon"))
    newItemState = eng::Prefs::GetInt("New_" + std::to_string(category) + "-" + std::to_string(num), 0);
}

void Item2::ClickItem() {
  if (!isLock) return;  // owned: nothing to acquire
  ClothesDB* db = ClothesDB::instance();
  if (!db) return;
  if (eng::GameObject* thumb = gameObject()->FindChild("Image"))
    if (auto* img = thumb->GetComponent<eng::ui::Image>()) db->itemImg = img->sprite;
  db->category = category;
  db->num = num;
  db->index = index;
  db->Type = Type;
  db->Price = Price;
  db->isSet = isSet;
  db->setInfo = setInfo;
  // Comes last, so the popup opens with this item's data already in db. Other types still fill db
  // but open nothing.
  if (Type >= 1 && Type <= 4) db->SetItemPppup(Type);
}

namespace {
// Built on first use, and empty until SetWearHandler runs.
Item2::WearHandler& wearHandler() {
  static Item2::WearHandler handler;
  return handler;
}
}  // namespace

void Item2::SetWearHandler(WearHandler handler) { wearHandler() = std::move(handler); }

void Item2::SetItem() {
  // Calling an empty std::function throws, hence the test.
  if (const WearHandler& wear = wearHandler()) wear(category, index, num);
  if (SoundManager* sound = SoundManager::instance()) sound->PlayOneTime(sound->soundSelect);
}

}  // namespace game

ENG_COMPONENT_NAMED(game::Item2, Item2)
