/*
 * Sets which catalogue buttons are active from one chosen kind and writes the matching totals on
 * the category tabs. A chip tap stores the kind and applies it at once, while the per-frame check
 * applies it again when ClothesDB reports a new pages version. Both routes end in Apply, which
 * reads the item lists and grids of ClothesDB and writes page heights back into it. One predicate
 * decides both visibility and totals, so the two follow the same rule.
 */
#include "game/wardrobe/CatalogueFilter.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/ui/Image.hpp"
#include "game/foundation/Language.hpp"
#include "game/foundation/Navigation.hpp"
#include "game/foundation/TextTable.hpp"
#include "game/wardrobe/Item2.hpp"

namespace game {

bool MatchesFilter(const ClothesDB::Item& item, CatalogueFilterKind kind) {
  switch (kind) {
    case CatalogueFilterKind::All: return true;
    case CatalogueFilterKind::Owned: return !item.isLock;
    case CatalogueFilterKind::NotOwned: return item.isLock;
    case CatalogueFilterKind::Video: return item.Type == 1;
    case CatalogueFilterKind::Game: return item.Type == 2;
    case CatalogueFilterKind::Coin: return item.Type == 3;
    case CatalogueFilterKind::Jewel: return item.Type == 4;
  }
  // Reached only by a value outside the enum, which then filters nothing out.
  return true;
}

int CountMatching(const std::vector<ClothesDB::Item>& list, CatalogueFilterKind kind) {
  int n = 0;
  for (const ClothesDB::Item& item : list)
    if (MatchesFilter(item, kind)) ++n;
  return n;
}

void CatalogueFilter::Describe(eng::TypeBuilder<CatalogueFilter>& t) {
  t.field("chips", &CatalogueFilter::chips).field("chipLabels", &CatalogueFilter::chipLabels);
  t.field("tabCounts", &CatalogueFilter::tabCounts);
  t.field("normalSprite", &CatalogueFilter::normalSprite).field("selectedSprite", &CatalogueFilter::selectedSprite);
  t.op("SetFilter", &CatalogueFilter::SetFilter);
}

void CatalogueFilter::SetFilter(int kind) {
  // The range check comes before the cast and the click sound, so a bad number from the layout
  // leaves the current filter untouched.
  if (kind < 0 || kind >= kCatalogueFilterCount) {
    eng::log::error("catalogue", "SetFilter: no filter ", kind);
    return;
  }
  Navigation::PlayClick();
  kind_ = static_cast<CatalogueFilterKind>(kind);
  Apply();
}

// The pages are built (and rebuilt after an unlock) by the catalogue: follow them, and the
// stored language (screens set it as they start). Two comparisons a frame; the pages are walked
// only when the catalogue says they changed.
void CatalogueFilter::LateUpdate() {
  const std::string code = CanonicalLanguage(eng::Prefs::GetString("Language", "en"));
  if (code != labelsIn_) showLabels(code);
  ClothesDB* db = ClothesDB::registered();
  // appliedVersion_ starts at the largest uint64_t, so a catalogue at version 0, for example,
  // still gets its first pass.
  if (db && db->pagesVersion() != appliedVersion_) Apply();
}

void CatalogueFilter::showLabels(const std::string& code) {
  labelsIn_ = code;
  const char* keys[] = {"catalogue.filterAll", "catalogue.filterOwned", "catalogue.filterNotOwned"};
  // Stops at the shorter of the two lists, so a layout with fewer labels is fine and extra labels
  // keep their text.
  for (size_t i = 0; i < chipLabels.size() && i < std::size(keys); ++i)
    if (chipLabels[i]) chipLabels[i]->text = Tr(code, keys[i]);
}

void CatalogueFilter::Apply() {
  ClothesDB* db = ClothesDB::registered();
  if (!db) return;
  appliedVersion_ = db->pagesVersion();
  for (size_t k = 0; k < chips.size(); ++k)
    if (eng::GameObject* chip = chips[k].get())
      if (auto* img = chip->GetComponent<eng::ui::Image>()) {
        const eng::Sprite& face = static_cast<int>(k) == static_cast<int>(kind_) ? selectedSprite : normalSprite;
        // An unset sprite leaves the chip's present picture in place.
        if (face) img->sprite = face;
      }
  for (int n = 1; n <= kCategoryCount; ++n) {
    const size_t i = static_cast<size_t>(n - 1);
    const auto& list = db->List(n);
    int shown = 0;
    if (eng::GameObject* grid = i < db->itemsGridObject.size() ? db->itemsGridObject[i].get() : nullptr)
      for (size_t c = 0; c < grid->childCount(); ++c) {
        eng::GameObject* go = grid->child(c);
        auto* b = go->GetComponent<Item2>();
        // The number is checked against the list before it is used as an index; buttons already
        // being destroyed must not add to the row count.
        if (!b || go->isPendingDestroy() || b->num < 0 || b->num >= static_cast<int>(list.size())) continue;
        const bool on = MatchesFilter(list[static_cast<size_t>(b->num)], kind_);
        go->SetActive(on);
        if (on) ++shown;
      }
    // Tabs are indexed by category number, grids by number minus one. The total comes from the
    // item list, so it does not depend on which buttons exist.
    if (static_cast<size_t>(n) < tabCounts.size() && tabCounts[static_cast<size_t>(n)])
      tabCounts[static_cast<size_t>(n)]->text = std::to_string(CountMatching(list, kind_));
    // Five buttons to a row, and a page never shorter than one row, as the catalogue builds it.
    const int rows = shown <= 5 ? 1 : (shown + 4) / 5;
    // With 11 shown, (11 + 4) / 5 gives 3 rows; with none shown, the height still holds one.
    db->itemListHeight[static_cast<size_t>(n)] = db->baseRowHeight + rows * ClothesDB::RowHeight2;
    const bool onShow = static_cast<size_t>(n) < db->TabList.size() && db->TabList[static_cast<size_t>(n)] &&
                        db->TabList[static_cast<size_t>(n)]->activeSelf();
    // The scroll area is shared, so only the category whose tab is active may resize it; the
    // others just keep their stored height.
    if (onShow && db->ScrollContent) db->ScrollContent->rect.sizeDelta.y = static_cast<float>(db->itemListHeight[static_cast<size_t>(n)]);
  }
}

}  // namespace game

ENG_COMPONENT_NAMED(game::CatalogueFilter, CatalogueFilter)
