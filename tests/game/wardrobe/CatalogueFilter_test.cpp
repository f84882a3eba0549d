/*
 * Opens the catalogue from the home scene and checks that a filter chip, the buttons on the pages,
 * the counts on the tabs and the page heights agree. The tests press a chip and compare what
 * shown() finds in the scene with what expected() works out from the catalogue lists. Both give
 * positions in the unfiltered list, so an item can be followed from one filter to another.
 */
#include "game/wardrobe/CatalogueFilter.hpp"

#include <gtest/gtest.h>

#include "../hub/HubWorld.hpp"
#include "game/wardrobe/Item2.hpp"

using game::CatalogueFilterKind;
using game::ClothesDB;
using test_support::HubWorld;

namespace {

const char* const kPanel = "Canvas/Catalogue/PopupAll/Panel/";

struct OpenCatalogue : HubWorld {
  ClothesDB* db = nullptr;
  // The order counts: the home scene brings the ClothesDB, the button opens its popup, and the
  // frame lets the page settle before anything is read.
  bool open() {
    if (!load("Home") || !click("Canvas/SafeArea/Panel/CatalogueButton")) return false;
    frames(1);
    db = ClothesDB::registered();
    return db && active("Canvas/Catalogue/PopupAll");
  }
  // The catalogue positions of the buttons page n shows.
  std::vector<int> shown(int n) {
    std::vector<int> out;
    // Pages are numbered from 1 but their grids are stored from 0; itemListHeight, by contrast, is
    // indexed by the page number itself.
    eng::GameObject* grid = db->itemsGridObject[static_cast<size_t>(n - 1)].get();
    // Hidden buttons and those waiting to be destroyed are still children of the grid, so both are
    // passed over.
    for (size_t c = 0; c < grid->childCount(); ++c)
      if (auto* b = grid->child(c)->GetComponent<game::Item2>(); b && grid->child(c)->activeSelf() && !grid->child(c)->isPendingDestroy())
        out.push_back(b->num);
    return out;
  }
  // Uses the game's own MatchesFilter, so the tests prove that the screen follows the rule, not
  // that the rule is right.
  std::vector<int> expected(int n, CatalogueFilterKind kind) {
    std::vector<int> out;
    const auto& list = db->List(n);
    for (size_t i = 0; i < list.size(); ++i)
      if (game::MatchesFilter(list[i], kind)) out.push_back(static_cast<int>(i));
    return out;
  }
};

}  // namespace

TEST(CatalogueFilter, EachFilterShowsItsItemsOnEveryPageAndCountsThemOnTheTabs) {
  OpenCatalogue w;
  ASSERT_TRUE(w.open());
  // In the order of CatalogueFilterKind, because the index is cast to it below; a new filter needs
  // its chip name at the same place.
  const char* chips[] = {"All", "Owned", "NotOwned", "Video", "Game", "Coin", "Jewel"};
  for (int k = 0; k < game::kCatalogueFilterCount; ++k) {
    SCOPED_TRACE(chips[k]);
    ASSERT_TRUE(w.click(std::string(kPanel) + "Filter/" + chips[k]));
    const auto kind = static_cast<CatalogueFilterKind>(k);
    for (int n = 1; n <= game::kCategoryCount; ++n) {
      const std::vector<int> want = w.expected(n, kind);
      EXPECT_EQ(w.shown(n), want) << "category " << n;
      EXPECT_EQ(w.text(std::string(kPanel) + "Tab" + std::to_string(n) + "/Count/Text"), std::to_string(want.size())) << "category " << n;
      // Five buttons to a row, rounded up: 6 items give (6 + 4) / 5 = 2 rows and 11 give 3. An
      // empty page keeps the height of one row.
      const int rows = want.size() <= 5 ? 1 : static_cast<int>((want.size() + 4) / 5);
      EXPECT_EQ(w.db->itemListHeight[static_cast<size_t>(n)], w.db->baseRowHeight + rows * ClothesDB::RowHeight2) << "category " << n;
    }
    // Page 1 is the one on show, as no tab was pressed.
    EXPECT_EQ(w.db->ScrollContent->rect.sizeDelta.y, static_cast<float>(w.db->itemListHeight[1])) << "the page on show follows";
  }
}

TEST(CatalogueFilter, AnItemUnlockedWhileMissingItemsAreShownLeavesThePageAndTheCount) {
  OpenCatalogue w;
  ASSERT_TRUE(w.open());
  ASSERT_TRUE(w.click(std::string(kPanel) + "Filter/NotOwned"));
  const std::vector<int> before = w.shown(1);
  ASSERT_FALSE(before.empty());
  const int target = before.front();
  const std::string index = w.db->List(1)[static_cast<size_t>(target)].index;
  // 0 is the stored value for an unlocked item. It is written before UnlockItem() refreshes the
  // list and the page.
  w.store.SetInt("unlockedItemInfo_1-" + index, 0);
  w.db->UnlockItem(1, index);
  w.frames(2);
  std::vector<int> after = w.shown(1);
  EXPECT_EQ(after.size() + 1, before.size());
  // Positions refer to the whole list, so the target keeps its number although the page has closed
  // up around it.
  EXPECT_EQ(std::count(after.begin(), after.end(), target), 0);
  EXPECT_EQ(w.text(std::string(kPanel) + "Tab1/Count/Text"), std::to_string(after.size()));
  ASSERT_TRUE(w.click(std::string(kPanel) + "Filter/Owned"));
  after = w.shown(1);
  EXPECT_EQ(std::count(after.begin(), after.end(), target), 1);
}

TEST(CatalogueFilter, ChipsSpeakTheStoredLanguage) {
  struct Case {
    const char* code;
    const char* all, *owned, *missing;
  } cases[] = {{"en", "All", "Owned", "Not owned"}, {"th", "ทั้งหมด", "มีแล้ว", "ยังไม่มี"}, {"xx", "All", "Owned", "Not owned"}};
  for (const auto& c : cases) {
    OpenCatalogue w;
    // Stored before the scene loads, because the chips take their labels from it; the unknown code
    // "xx" falls back to English.
    w.store.SetString("Language", c.code);
    ASSERT_TRUE(w.open()) << c.code;
    EXPECT_EQ(w.text(std::string(kPanel) + "Filter/All/Label"), c.all) << c.code;
    EXPECT_EQ(w.text(std::string(kPanel) + "Filter/Owned/Label"), c.owned) << c.code;
    EXPECT_EQ(w.text(std::string(kPanel) + "Filter/NotOwned/Label"), c.missing) << c.code;
  }
}
