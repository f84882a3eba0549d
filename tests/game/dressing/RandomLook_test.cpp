/*
 * Rolls random looks from a small generated catalogue and checks them against the outfit rules.
 * Wardrobe writes the catalogue files and store entries, then creates a ClothesDB over them.
 * RandomLook picks from that database with a seeded source, and problems() turns the resulting
 * snapshot into a text that stays empty while the rules hold. Snapshots are keyed by LookKey, with
 * "-1" standing for a slot that wears nothing. Fixed seeds make a failure repeatable, and the
 * first test also gathers counts over its seeds, so a roll that is legal but monotonous fails too.
 */
#include "game/dressing/RandomLook.hpp"

#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "game/dressing/LookModel.hpp"
#include "game/wardrobe/Categories.hpp"
#include "support/GameWorld.hpp"
#include "support/Probe.hpp"
#include "support/TempDir.hpp"

using game::ClothesDB;
using game::LookKey;
using game::LookSnapshot;

namespace {

// A catalogue of its own, the same in every category: 101 owned with colours 101_1 and 101_2
// open and 101_3 locked; 102 not owned; 103 owned without colours; 104 bought (owned from the
// store), its second colour locked.
struct Wardrobe : test_support::GameWorld {
  test_support::TempDir dir;
  ClothesDB* db = nullptr;
  Wardrobe() {
    for (const game::CategoryInfo& c : game::kCategories) {
      // Puts prefixLength filler characters before the index: with a length of 3, "101_2" becomes
      // "xxx101_2". The colour entries below carry no index field of their own, so their names are
      // the only place where it is written.
      auto name = [&c](const std::string& idx) { return std::string(static_cast<size_t>(c.prefixLength), 'x') + idx; };
      // The catalogue keeps the first hair thumbnail decoded: that one is a real picture.
      auto thumb = [&](const std::string& idx) { return c.number == 1 ? "Codi_Hair_Thumb_Image_" + idx : name(idx); };
      auto item = [&](const std::string& number, bool lock, std::vector<std::pair<int, bool>> colours) {
        nlohmann::json j = {{"index", number + "_1"}, {"Image", name(number + "_1")}, {"Thumb", thumb(number + "_1")}, {"isLock", lock}};
        j["color"] = nlohmann::json::array();
        for (auto [v, vLock] : colours) {
          const std::string idx = number + "_" + std::to_string(v);
          j["color"].push_back({{"Image", name(idx)}, {"Thumb", thumb(idx)}, {"isLock", vLock}});
        }
        return j;
      };
      const std::string folder = "fixture/" + std::string(c.code);
      nlohmann::json file = {{"category", c.number}, {"code", c.code},
                             {"folders", {{"Image", folder}, {"ImageBack", folder}, {"Thumb", c.number == 1 ? "item_list/hair" : folder}}}};
      file["items"] = {item("101", false, {{1, false}, {2, false}, {3, true}}), item("102", true, {{1, false}, {2, false}}),
                       item("103", false, {}), item("104", true, {{1, false}, {2, true}})};
      testing_support::writeFile((dir / "catalogue" / (std::string(c.code) + ".json")).string(), file.dump());
      // Item 104 is locked in the file, so this entry is what makes it owned. It is written before
      // the component exists, and so is in place whenever the database reads the store.
      store.SetInt("unlockedItemInfo_" + std::to_string(c.number) + "-104_1", 0);
    }
    world.contentDir = dir.path();
    db = world.CreateObject("ClothesDB")->AddComponent<ClothesDB>();
    frames(1);
  }
};

// What is wrong with a rolled look, as text ("" when nothing is).
std::string problems(const ClothesDB& db, const LookSnapshot& look) {
  std::string out;
  auto value = [&](int n, int pos = -1) {
    auto it = look.find(LookKey("Temp", n, pos));
    return it == look.end() ? std::string("(missing)") : it->second;
  };
  // The value names catalogue item `pos` (any owned item for a single category), owned and
  // in an unlocked colour.
  auto owned = [&](int n, const std::string& v, int pos) {
    // An item with colours is matched only through those colours, one without through its own
    // index. "-1" and "(missing)" match neither and end as false, which is how an empty
    // always-worn slot gets reported.
    const auto& list = db.List(n);
    for (size_t i = 0; i < list.size(); ++i) {
      if (pos >= 0 && static_cast<int>(i) != pos) continue;
      const ClothesDB::Item& item = list[i];
      if (item.color.empty() && item.index == v) return !item.isLock;
      for (const auto& c : item.color)
        if (c.index == v) return !item.isLock && !c.isLock;
    }
    return false;
  };
  for (int n : {1, 2, 3, 4, 16})
    if (!owned(n, value(n), -1)) out += "always-worn category " + std::to_string(n) + " holds " + value(n) + "; ";
  const bool onepiece = value(7) != "-1";
  const bool top = value(5) != "-1", pants = value(6) != "-1";
  // The body wears either a one-piece or a top with pants. The first comparison catches both or
  // neither, the second half an outfit: with "-1" in 7, "101_1" in 5 and "-1" in 6 only the second
  // one fires.
  if (onepiece == (top || pants) || top != pants) out += "one-piece " + value(7) + " with top " + value(5) + " and pants " + value(6) + "; ";
  for (int n : {5, 6, 7, 8, 14})
    if (value(n) != "-1" && !owned(n, value(n), -1)) out += "category " + std::to_string(n) + " holds " + value(n) + "; ";
  int accessories = 0;
  for (int n : {9, 10, 11, 12, 13, 15}) {
    int inGroup = 0;
    for (size_t i = 0; i < db.List(n).size(); ++i) {
      std::string v = value(n, static_cast<int>(i));
      // A key absent from the look reads as "(missing)", not "-1", so it counts as worn and then
      // fails the ownership check.
      if (v == "-1") continue;
      ++inGroup;
      if (!owned(n, v, static_cast<int>(i))) out += "accessory " + LookKey("Temp", n, static_cast<int>(i)) + " holds " + v + "; ";
    }
    if (inGroup > 1) out += "group " + std::to_string(n) + " wears " + std::to_string(inGroup) + "; ";
    accessories += inGroup;
  }
  if (accessories > 3) out += std::to_string(accessories) + " accessories; ";
  return out;
}

}  // namespace

TEST(RandomLook, ManySeedsKeepTheRulesAndStillVary) {
  Wardrobe w;
  ASSERT_TRUE(w.db->isLoaded);
  ASSERT_EQ(w.db->List(1).size(), 4u);
  std::set<LookSnapshot> looks;
  std::set<std::string> hairs;
  int onepieces = 0, noShoes = 0;
  std::set<int> accessoryCounts;
  for (uint64_t seed = 1; seed <= 500; ++seed) {
    eng::RandomSource random(seed);
    LookSnapshot look = game::RandomLook(*w.db, random);
    ASSERT_EQ(problems(*w.db, look), "") << "seed " << seed;
    looks.insert(look);
    hairs.insert(look[LookKey("Temp", 1)]);
    if (look[LookKey("Temp", 7)] != "-1") ++onepieces;
    if (look[LookKey("Temp", 8)] == "-1") ++noShoes;
    int acc = 0;
    // Category 14 is left out because problems() also treats it as a single slot outside the limit
    // of three accessories.
    for (const auto& [key, v] : look)
      if (v != "-1" && key.find("_Acc") != std::string::npos && key != LookKey("Temp", 14)) ++acc;
    accessoryCounts.insert(acc);
  }
  EXPECT_GT(looks.size(), 450u);
  EXPECT_EQ(hairs, (std::set<std::string>{"101_1", "101_2", "103_1", "104_1"})) << "every owned item and open colour, nothing else";
  // The bounds are loose because the counts are random: one-pieces must land between 101 and 249
  // of the 500 looks.
  EXPECT_GT(onepieces, 100);
  EXPECT_LT(onepieces, 250);
  EXPECT_GT(noShoes, 5);  // barefoot now and then, shoes in nearly every look
  EXPECT_LT(noShoes, 50);
  EXPECT_EQ(accessoryCounts, (std::set<int>{0, 1, 2, 3}));
}

TEST(RandomLook, TheSameSeedRollsTheSameLookOverEveryKeyOfTheWorkingLook) {
  Wardrobe w;
  eng::RandomSource a(42), b(42);
  LookSnapshot first = game::RandomLook(*w.db, a);
  EXPECT_EQ(first, game::RandomLook(*w.db, b));
  LookSnapshot stored = game::ReadLook(w.store, *w.db, "Temp");
  // Equal sizes together with each stored key being present mean that the two key sets are
  // identical.
  ASSERT_EQ(first.size(), stored.size());
  for (const auto& [key, v] : stored) EXPECT_TRUE(first.count(key)) << key;
}

TEST(RandomLook, WithoutOwnedOnePiecesOrAccessoriesTheOutfitIsATopAndPants) {
  Wardrobe w;
  // The locks are set on the loaded items, so the files and the store entry for 104 no longer
  // matter for these categories.
  for (int n : {7, 9, 10, 11, 12, 13, 14, 15})
    for (auto& item : w.db->List(n)) item.isLock = true;
  game::RandomLookChances always;
  // A chance of 1 presses for a one-piece on each roll, so the "-1" expected in category 7 shows
  // that ownership wins over chance.
  always.onepiece = 1;
  always.accF = 1;
  for (uint64_t seed = 1; seed <= 50; ++seed) {
    eng::RandomSource random(seed);
    LookSnapshot look = game::RandomLook(*w.db, random, always);
    ASSERT_EQ(problems(*w.db, look), "") << "seed " << seed;
    EXPECT_EQ(look[LookKey("Temp", 7)], "-1");
    EXPECT_NE(look[LookKey("Temp", 5)], "-1");
    EXPECT_EQ(look[LookKey("Temp", 14)], "-1");
  }
}
