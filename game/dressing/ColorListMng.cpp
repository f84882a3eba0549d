/*
 * Fills one category's colour grid with a button per variant of a single catalogue item.
 * CreateItemButtons takes the item position from the dressing room, counts the variants, calls
 * CreateButtons for each and reports the grid's height back to the room, which sizes the scroll
 * content with it. Buttons are appended to buttons_, so Clear has to run before a rebuild.
 */
#include "game/dressing/ColorListMng.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/ui/Image.hpp"
#include "game/dressing/CoordiManager.hpp"
#include "game/dressing/LookModel.hpp"
#include "game/wardrobe/ClothesDB.hpp"

namespace game {

void ColorListMng::Describe(eng::TypeBuilder<ColorListMng>& t) {
  t.field("itemsGridObject", &ColorListMng::itemsGridObject).field("itemObject", &ColorListMng::itemObject);
  t.field("categoryFolderName", &ColorListMng::categoryFolderName).field("selectedImg", &ColorListMng::selectedImg);
}

// An unknown folder name gives 0, which the other methods take as a sign to do nothing.
int ColorListMng::categoryNumber() const {
  const CategoryInfo* info = CategoryByCode(categoryFolderName);
  return info ? info->number : 0;
}

Item* ColorListMng::button(int position) const {
  if (position < 0 || position >= static_cast<int>(buttons_.size())) return nullptr;
  return buttons_[static_cast<size_t>(position)].get();
}

void ColorListMng::Start() {
  totalItemCnt = 0;
  itemIndex = 0;
  itemCnt = 0;
}

void ColorListMng::Clear() {
  for (auto& b : buttons_)
    if (Item* item = b.get()) {
      // Hidden at once; the object goes at the end of the frame.
      item->gameObject()->SetActive(false);
      eng::Destroy(item->gameObject());
    }
  buttons_.clear();
}

// Compares the full variant index. A button without a Lock child still has its isLock flag
// cleared.
void ColorListMng::ShowUnlocked(const std::string& index) {
  for (auto& ref : buttons_)
    if (Item* b = ref.get(); b && b->index == index) {
      if (eng::GameObject* lock = b->gameObject()->FindChild("Lock")) lock->SetActive(false);
      b->isLock = false;
    }
}

void ColorListMng::CreateItemButtons() {
  CoordiManager* room = CoordiManager::instance();
  ClothesDB* db = ClothesDB::instance();
  const int n = categoryNumber();
  if (!room || !db || n == 0) return;
  SlotNum = CurrentSlotPrefix();
  itemCnt = 0;
  const auto& list = db->List(n);
  // Copied from the room, so a later selection there does not change which item this list says it
  // shows.
  itemPosition_ = room->selectedColorArrayNum;
  if (itemPosition_ < 0 || itemPosition_ >= static_cast<int>(list.size())) {
    eng::log::warn("coordi", "colour list ", categoryFolderName, ": no item at ", itemPosition_);
    totalItemCnt = 0;
  } else {
    totalItemCnt = static_cast<int>(list[static_cast<size_t>(itemPosition_)].color.size());
  }
  // The counter array starts at 0 for category 1, while ShowCategoryNewMark takes the category
  // number itself.
  if (db->categoryNewCnt[static_cast<size_t>(n - 1)] < 1) room->ShowCategoryNewMark(n, false);
  for (itemIndex = 0; itemIndex < totalItemCnt; ++itemIndex) {
    CreateButtons(itemIndex);
    ++itemCnt;
  }
  // One row per variant plus 12: four variants give 4 * 163 + 12 = 664.
  calculatedHeight = itemCnt * RowHeight + 12;
  setCotentHeight(calculatedHeight);
  ++room->readyCnt;
}

void ColorListMng::CreateButtons(int i) {
  CoordiManager* room = CoordiManager::instance();
  ClothesDB* db = ClothesDB::instance();
  const int n = categoryNumber();
  if (!room || !db || !itemsGridObject || !itemObject || n == 0) return;
  const auto& list = db->List(n);
  if (itemPosition_ < 0 || itemPosition_ >= static_cast<int>(list.size())) return;
  const auto& variants = list[static_cast<size_t>(itemPosition_)].color;
  if (i < 0 || i >= static_cast<int>(variants.size())) return;
  const ClothesDB::Color& v = variants[static_cast<size_t>(i)];

  Item* b = MakeListButton(itemObject.get(), itemsGridObject.get(), i, db->ThumbPath(n, v.Thumb));
  if (!b) return;
  eng::GameObject* go = b->gameObject();
  b->category = n;
  // The worn value of this category; for a multi-select group, of the item shown.
  itemIdx = room->WornValue(n, itemPosition_);
  // The worn variant's button alone gets selectedImg; the others keep the background they were
  // made with.
  if (v.index == itemIdx)
    if (auto* bg = go->GetComponent<eng::ui::Image>()) bg->sprite = selectedImg;
  b->num = i;
  b->index = v.index;
  b->name = v.Name;
  b->isColor = true;
  b->isLock = v.isLock;
  if (eng::GameObject* lock = go->FindChild("Lock")) lock->SetActive(v.isLock);
  if (eng::GameObject* mark = go->FindChild("ColorMark")) mark->SetActive(false);
  if (eng::GameObject* mark = go->FindChild("NewIcon")) mark->SetActive(v.isNew);
  buttons_.push_back(b);
}

void ColorListMng::setCotentHeight(int height) {
  CoordiManager* room = CoordiManager::instance();
  const int n = categoryNumber();
  // Indexed by the category number itself, unlike categoryNewCnt, which is indexed by number minus
  // one.
  if (room && n > 0) room->colorListHeight[static_cast<size_t>(n)] = height;
}

}  // namespace game

ENG_COMPONENT_NAMED(game::ColorListMng, ColorListMng)
