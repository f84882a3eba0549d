/*
 * Checks how ClothesDB turns catalogue JSON and stored keys into the item lists the game reads.
 * Each test builds a Catalogue, which writes one file per category into a temporary folder and
 * points the world at it. Store keys or damaged files have to be set up next, because start()
 * creates the component and runs the frame after which the lists are inspected. Hair and
 * backgrounds carry the detailed cases, and the other categories get one generated item each.
 */
#include "game/wardrobe/ClothesDB.hpp"

#include <gtest/gtest.h>

#include "support/GameWorld.hpp"
#include "support/LogCapture.hpp"
#include "support/Probe.hpp"

using game::ClothesDB;

namespace {

// A small catalogue: hair 101 (unlocked, two variants: one unlocked, one locked) and
// hair 102 (locked, new, variants locked); one item in every other category; two backgrounds.
std::string hairFile() {
  return R"({"category": 1, "code": "hair", "folders": {"Image": "coordi_list/hair/front", "ImageBack": "coordi_list/hair/back", "Thumb": "item_list/hair"},
  "items": [
    {"Image": "Codi_Hair_Front_Image_101_1", "Thumb": "Codi_Hair_Thumb_Image_101_1", "Type": 0, "isLock": false, "isNew": false, "color": [
      {"Image": "Codi_Hair_Front_Image_101_1", "isLock": false}, {"Image": "Codi_Hair_Front_Image_101_2", "isLock": true, "isNew": true}]},
    {"Image": "Codi_Hair_Front_Image_102_1", "Type": 3, "Price": "300/5", "isLock": true, "isNew": true, "color": [
      {"Image": "Codi_Hair_Front_Image_102_1", "isLock": true}, {"Image": "Codi_Hair_Front_Image_102_2", "isLock": true},
      {"Image": "Codi_Hair_Front_Image_102_3", "isLock": true}]}
  ]})";
}

std::string oneItem(const game::CategoryInfo& c) {
  // The filler is as long as the category's own prefix, so the index begins right after it: a
  // prefixLength of 5 gives "xxxxx101_1".
  std::string name = std::string(c.prefixLength, 'x') + "101_1";
  return "{\"category\": " + std::to_string(c.number) + ", \"items\": [{\"Image\": \"" + name + "\", \"isLock\": true, \"color\": []}]}";
}

std::string bgFile() {
  // The first item's Image has no variant suffix, so "101_1" can only come from the index field.
  // Its variants have no Image at all, only a Thumb.
  return R"({"category": 16, "items": [
    {"index": "101_1", "Image": "Bg_Tile_101", "isLock": false, "color": [{"Thumb": "Codi_Bg_Thumbs_101_1"}, {"Thumb": "Codi_Bg_Thumbs_101_2", "isLock": true}]},
    {"index": "102_1", "Image": "Bg_Tile_102", "isLock": true, "color": []}
  ]})";
}

// The world owns the component, so db is a plain pointer, null until start().
struct Catalogue : test_support::GameWorld {
  std::string dir = testing_support::makeTempDir("vestora-catalogue");
  ClothesDB* db = nullptr;
  Catalogue() {
    for (auto& c : game::kCategories) {
      std::string text = c.number == 1 ? hairFile() : c.number == 16 ? bgFile() : oneItem(c);
      testing_support::writeFile(dir + "/catalogue/" + std::string(c.code) + ".json", text);
    }
    world.contentDir = dir;
  }
  // Runs before the GameWorld base is torn down, so the folder goes while the world still exists.
  ~Catalogue() { testing_support::removeTree(dir); }
  void start() {
    db = world.CreateObject("ClothesDB")->AddComponent<ClothesDB>();
    frames(1);
  }
};

}  // namespace

TEST(Catalogue, FreshInstallShowsEverythingAsAuthoredWithIndicesFromSpriteNames) {
  Catalogue c;
  c.start();
  ASSERT_TRUE(c.db->isLoaded);
  // Fatal on purpose: the lines below index into Hair and would read out of bounds if it were
  // shorter.
  ASSERT_EQ(c.db->Hair.size(), 2u);
  EXPECT_EQ(c.db->Hair[0].index, "101_1");
  EXPECT_EQ(c.db->Hair[0].Name, "Codi_Hair_Front_Image_101_1");
  EXPECT_EQ(c.db->Hair[1].color[2].index, "102_3");
  EXPECT_TRUE(c.db->Hair[1].isLock);
  EXPECT_TRUE(c.db->Hair[1].isNew);
  EXPECT_TRUE(c.db->Hair[0].color[1].isLock);
  EXPECT_EQ(c.db->Bg[0].index, "101_1") << "backgrounds keep their authored index";
  EXPECT_EQ(c.db->Bg[0].color[1].Name, "Codi_Bg_Thumbs_101_2") << "background variants are named by their thumbnail";
  EXPECT_EQ(c.db->Bg[0].color[1].index, "101_2");
  // The counts are indexed by category number minus one: slot 0 is category 1 (hair), slot 15 is
  // category 16 (backgrounds), and slot 4 is category 5 with its single generated item.
  EXPECT_EQ(c.db->totalItemCnt[0], 2);
  EXPECT_EQ(c.db->totalItemCnt[15], 2);
  EXPECT_EQ(c.db->totalItemCnt[4], 1);
  EXPECT_EQ(c.db->ImagePath(1, c.db->Hair[0].Image), "coordi_list/hair/front/Codi_Hair_Front_Image_101_1");
}

// Keys read as kind_category-index, so unlockedItemInfo_16-102_1 addresses Bg[1]. Items and
// variants treat values differently: a locked item opens with 0 but not with 2, while a locked
// variant opens with 0 or 7 and stays locked with 1.
TEST(Catalogue, StoredStateIsLaidOverTheAuthoredValues) {
  struct Case {
    const char* key;
    int value;
    std::function<bool(ClothesDB&)> check;
    const char* what;
  } cases[] = {
      {"unlockedItemInfo_1-101_1", 1, [](ClothesDB& d) { return !d.Hair[0].isLock; }, "authored unlocked stays unlocked"},
      {"unlockedItemInfo_1-102_1", 0, [](ClothesDB& d) { return !d.Hair[1].isLock; }, "locked with 0 is owned"},
      {"unlockedItemInfo_1-102_1", 2, [](ClothesDB& d) { return d.Hair[1].isLock; }, "locked with another value stays locked"},
      {"unlockedItemColorInfo_1-101_2", 0, [](ClothesDB& d) { return !d.Hair[0].color[1].isLock; }, "variant with 0 is owned"},
      {"unlockedItemColorInfo_1-101_2", 7, [](ClothesDB& d) { return !d.Hair[0].color[1].isLock; }, "variant with any value but 1 is owned"},
      {"unlockedItemColorInfo_1-101_2", 1, [](ClothesDB& d) { return d.Hair[0].color[1].isLock; }, "variant with 1 stays locked"},
      {"newItemInfo_1-102_1", 0, [](ClothesDB& d) { return !d.Hair[1].isNew; }, "seen items lose their new mark"},
      {"newItemInfo_1-101_2", 0, [](ClothesDB& d) { return d.Hair[0].color[1].isNew; }, "a variant's new mark is not overlaid"},
      {"unlockedItemInfo_16-102_1", 0, [](ClothesDB& d) { return !d.Bg[1].isLock; }, "backgrounds by their authored index"},
      {"unlockedItemColorInfo_16-101_2", 0, [](ClothesDB& d) { return !d.Bg[0].color[1].isLock; }, "background variants by thumbnail index"},
  };
  for (auto& k : cases) {
    // A new world and store per case keep one case's key from affecting the next.
    Catalogue c;
    c.store.SetInt(k.key, k.value);
    c.start();
    EXPECT_TRUE(k.check(*c.db)) << k.what;
  }
}

TEST(Catalogue, UnlockItemChangesTheRecordInPlaceAndADuplicateLeavesTheFirstAlone) {
  Catalogue c;
  c.start();
  std::vector<int> heard;
  // Packs both arguments into one number. pos is the place in the list, not the item's index: hair
  // "102_1" is at position 1 of category 1, giving 1 * 100 + 1 = 101.
  c.db->onItemUnlocked = [&](int cat, int pos) { heard.push_back(cat * 100 + pos); };
  c.db->UnlockItem(1, "102_1");
  EXPECT_FALSE(c.db->Hair[1].isLock);
  EXPECT_EQ(heard, std::vector<int>{101});
  EXPECT_FALSE(c.store.HasKey("unlockedItemInfo_1-102_1")) << "callers write the key themselves";

  c.world.CreateObject("ClothesDB (next scene)")->AddComponent<ClothesDB>();
  c.frames(1);
  EXPECT_EQ(ClothesDB::instance(), c.db);
  // No key was stored, so a catalogue read again from the file would show this hair locked. Still
  // being unlocked proves that the first component's records survived.
  EXPECT_FALSE(ClothesDB::instance()->Hair[1].isLock);
  EXPECT_EQ(c.world.FindObjectsOfType<ClothesDB>().size(), 1u);
}

TEST(Catalogue, AMissingOrBrokenFileIsReportedByName) {
  Catalogue c;
  // Overwrites the valid file the constructor wrote, and must come before start() reads it.
  testing_support::writeFile(c.dir + "/catalogue/top.json", "{not json");
  // Captures only lines logged during its lifetime, so it has to exist before start().
  test_support::LogCapture log;
  c.start();
  EXPECT_TRUE(log.has("catalogue", "catalogue/top.json"));
  EXPECT_TRUE(c.db->Top.empty());
  EXPECT_EQ(c.db->Hair.size(), 2u) << "the other categories load";
}
