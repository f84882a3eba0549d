/*
 * Fills a grid with buttons made from a template, one for each unlocked entry of a category's
 * list, and works out the scroll height they need. Start and Update both wait for the catalogue's
 * isLoaded before calling CreateItemButtons, and built_ stops Update from calling it again.
 * CreateButtons fills one button from its catalogue entry; the height and a ready count then go to
 * CoordiManager if there is one. FitListRows stands apart and recomputes a height from the columns
 * a grid really has.
 */
#include "game/dressing/ItemListMng.hpp"

#include "engine/core/Log.hpp"
#include "engine/ui/GridLayoutGroup.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/ui/Image.hpp"
#include "game/dressing/CoordiManager.hpp"
#include "game/wardrobe/ClothesDB.hpp"

namespace game {

void ItemListMng::Describe(eng::TypeBuilder<ItemListMng>& t) {
  t.field("itemsGridObject", &ItemListMng::itemsGridObject).field("itemObject", &ItemListMng::itemObject);
  t.field("categoryFolderName", &ItemListMng::categoryFolderName);
}

// Zero doubles as "no such category", and the methods below test for it before they use the
// number.
int ItemListMng::categoryNumber() const {
  const CategoryInfo* info = CategoryByCode(categoryFolderName);
  return info ? info->number : 0;
}

// Position counts buttons from the top, not catalogue entries: with unlocked entries 0, 2 and 5,
// button(0) has num 5 and button(2) has num 0.
Item* ItemListMng::button(int position) const {
  if (position < 0 || position >= static_cast<int>(buttons_.size())) return nullptr;
  return buttons_[static_cast<size_t>(position)].get();
}

// The owned state comes from the completed catalogue: a page that starts before the
// catalogue's one-time load waits for it.
void ItemListMng::Start() {
  ClothesDB* db = ClothesDB::instance();
  if (db && db->isLoaded) CreateItemButtons();
}

void ItemListMng::Update() {
  if (built_) return;
  ClothesDB* db = ClothesDB::instance();
  if (db && db->isLoaded) CreateItemButtons();
}

void ItemListMng::CreateItemButtons() {
  ClothesDB* db = ClothesDB::instance();
  const int n = categoryNumber();
  if (!db || n == 0) {
    eng::log::error("coordi", "item list '", gameObject()->path(), "': no category '", categoryFolderName, "'");
    // Marked as built although nothing was made, so Update does not come back and log the same
    // error each frame. readyCnt is not raised on this path.
    built_ = true;
    return;
  }
  built_ = true;
  itemCnt = 0;
  const auto& list = db->List(n);
  totalItemCnt = static_cast<int>(list.size());
  for (itemIndex = totalItemCnt - 1; itemIndex >= 0; --itemIndex) {
    if (list[static_cast<size_t>(itemIndex)].isLock) continue;  // locked items get no button
    CreateButtons(itemIndex);
    ++itemCnt;
  }
  // One row for each button plus a fixed 12: three buttons give 3 * 163 + 12 = 501.
  calculatedHeight = itemCnt * RowHeight + 12;
  setCotentHeight(calculatedHeight);
  if (CoordiManager* room = CoordiManager::instance()) ++room->readyCnt;
}

void ItemListMng::CreateButtons(int i) {
  ClothesDB* db = ClothesDB::instance();
  const int n = categoryNumber();
  if (!db || !itemsGridObject || !itemObject || n == 0) return;
  const auto& list = db->List(n);
  if (i < 0 || i >= static_cast<int>(list.size())) return;
  const ClothesDB::Item& item = list[static_cast<size_t>(i)];

  Item* b = MakeListButton(itemObject.get(), itemsGridObject.get(), i, db->ThumbPath(n, item.Thumb));
  if (!b) return;
  eng::GameObject* go = b->gameObject();
  b->category = n;
  b->num = i;
  b->index = item.index;
  b->name = item.Name;
  b->isColor = false;
  // One variant counts as none here: there is nothing to choose between.
  if (eng::GameObject* mark = go->FindChild("ColorMark")) mark->SetActive(item.color.size() > 1);
  if (eng::GameObject* mark = go->FindChild("NewIcon")) mark->SetActive(item.isNew);
  if (eng::GameObject* lock = go->FindChild("Lock")) lock->SetActive(false);
  buttons_.push_back(b);
}

void ItemListMng::setCotentHeight(int height) {
  CoordiManager* room = CoordiManager::instance();
  const int n = categoryNumber();
  if (room && n > 0) room->itemListHeight[static_cast<size_t>(n)] = height;
}

void FitListRows(eng::GameObject* content, int rowHeight) {
  if (!content) return;
  for (auto& page : content->children()) {
    // The first active page that has a grid decides the height; later pages are not looked at.
    if (!page->activeSelf()) continue;
    auto* grid = page->GetComponent<eng::ui::GridLayoutGroup>();
    if (!grid) continue;
    int n = 0;
    for (auto& b : page->children())
      if (b->activeSelf() && !b->isPendingDestroy()) ++n;
    const int cols = grid->Columns(n, eng::ui::LocalSize(page.get()).x);
    if (cols <= 1) return;
    // Rounds up so that a part-filled last row counts: 7 buttons in 2 columns make 4 rows, which
    // at 163 a row gives 664.
    const int rows = (n + cols - 1) / cols;
    content->rect.sizeDelta.y = static_cast<float>(rows * rowHeight + 12);
    return;
  }
}

}  // namespace game

ENG_COMPONENT_NAMED(game::ItemListMng, ItemListMng)
