/*
 * Builds a temporary copy of the catalogue with one category rewritten, enters the dressing room
 * on it and checks the item list of category 13. The catalogue object comes before the room in
 * each test, so the room is destroyed first and the folder it reads outlives it. The folder has to
 * be set before the room is entered.
 */
#include "game/dressing/ItemListMng.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "support/DressingRoom.hpp"
#include "support/Probe.hpp"

using test_support::DressingRoom;

namespace {

using Json = nlohmann::json;

// The shipped catalogue with accessory group E rewritten: `owned` of its items owned, item 2
// with exactly one colour variant, item 3 with none.
struct Catalogue {
  std::string dir = testing_support::makeTempDir("vestora-item-lists");
  explicit Catalogue(int owned) {
    for (const auto& c : game::kCategories) {
      std::ifstream in(std::string(VESTORA_CONTENT_DIR) + "/catalogue/" + std::string(c.code) + ".json");
      Json doc = Json::parse(in);
      if (c.code == "accE") {
        auto& items = doc["items"];
        // With `owned` at 5, items 0 to 4 are unlocked and the rest locked; with 0 the whole group
        // is locked.
        for (size_t i = 0; i < items.size(); ++i) items[i]["isLock"] = static_cast<int>(i) >= owned;
        items[2]["color"] = Json::array({items[2]["color"][0]});
        items[3]["color"] = Json::array();
      }
      // Categories left unchanged are written out too, so the temporary folder holds a full
      // catalogue by itself.
      testing_support::writeFile(dir + "/" + std::string(c.code) + ".json", doc.dump());
    }
  }
  ~Catalogue() { testing_support::removeTree(dir); }
};

}  // namespace

TEST(ItemLists, OwnedItemsInReverseOrderOneToARow) {
  Catalogue cat(5);
  DressingRoom r;
  r.catalogueFolder = cat.dir;
  ASSERT_TRUE(r.enter());
  game::ItemListMng* list = r.coordi->itemList(13);
  ASSERT_EQ(list->buttonCount(), 5u);
  // Button 0 carries item 4 and button 4 carries item 0, so a position in the list is not a
  // catalogue number.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(list->button(i)->num, 4 - i) << "the last owned item comes first";
  EXPECT_EQ(list->button(4)->index, "101_1");
  EXPECT_EQ(list->button(0)->gameObject()->name, "itemButton4");
  // Five rows of 163 and a fixed 12 give 827; the empty list below keeps just the 12.
  EXPECT_EQ(r.coordi->itemListHeight[13], 5 * 163 + 12);
  // One variant counts as none here (the catalogue shows the mark for it).
  EXPECT_FALSE(r.item(13, 2)->gameObject()->FindChild("ColorMark")->activeSelf());
  EXPECT_FALSE(r.item(13, 3)->gameObject()->FindChild("ColorMark")->activeSelf());
  EXPECT_TRUE(r.item(13, 0)->gameObject()->FindChild("ColorMark")->activeSelf());
  r.coordi->SelectCategory(13);
  EXPECT_TRUE(r.DressingRoom::tap(r.item(13, 2)));
  EXPECT_FALSE(r.coordi->BtnColor->activeSelf()) << "a single look has no colours to offer";
}

TEST(ItemLists, APageWhoseItemsAreAllLockedIsEmpty) {
  Catalogue cat(0);
  DressingRoom r;
  r.catalogueFolder = cat.dir;
  ASSERT_TRUE(r.enter());
  EXPECT_EQ(r.coordi->itemList(13)->buttonCount(), 0u);
  EXPECT_EQ(r.coordi->itemListHeight[13], 12);
  r.coordi->SelectCategory(13);
  EXPECT_EQ(r.coordi->ScrollContent->rect.sizeDelta.y, 12);
  EXPECT_FALSE(r.coordi->BtnColor->activeSelf());
}
