// The rules of changing a look, without a screen: a look before, a change, the look after.
#include "game/dressing/LookModel.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/backends/headless/MemoryStore.hpp"
#include "game/wardrobe/Categories.hpp"
#include "support/GameWorld.hpp"
#include "support/Probe.hpp"
#include "support/TempDir.hpp"

using game::ClothesDB;
using game::LookChange;
using game::LookEdit;
using game::LookKey;
using game::LookModel;
using game::LookSnapshot;

namespace {

// Every category holds the same three items: 101 in colours 101_1 and 101_2, 103 without
// colours, 111 in colours 111_1 and 111_2.
struct Wardrobe : test_support::GameWorld {
  // Held as a member so the catalogue directory lasts as long as the fixture, not just for the
  // constructor that fills it.
  test_support::TempDir dir;
  // Set near the end of the constructor. The component lives in this fixture's world, so the
  // pointer is only good while the Wardrobe exists.
  ClothesDB* db = nullptr;
  // Writes one catalogue file per category, then names the content directory, then adds the
  // database and runs a frame. The files and the directory have to be in place before the database
  // gets its chance to load them.
  Wardrobe() {
    for (const game::CategoryInfo& c : game::kCategories) {
      // Puts as many x's in front of the index as the category's prefixLength says: a length of 3
      // turns 101_1 into xxx101_1.
      auto name = [&c](const std::string& idx) { return std::string(static_cast<size_t>(c.prefixLength), 'x') + idx; };
      // The index always ends in _1, even for an item without colours, which is why the rows below
      // can wear 103_1.
      auto item = [&](const std::string& number, std::vector<int> colours) {
        nlohmann::json j = {{"index", number + "_1"}, {"Image", name(number + "_1")}, {"Thumb", name(number + "_1")}};
        // Set before the loop so that an item without colours still gets an empty array; for 103
        // the loop never runs and the key would otherwise be absent.
        j["color"] = nlohmann::json::array();
        for (int v : colours) {
          const std::string idx = number + "_" + std::to_string(v);
          // Both inner pairs start with a string, so the JSON library builds one object with the
          // keys Image and Thumb and appends it as a single element.
          j["color"].push_back({{"Image", name(idx)}, {"Thumb", name(idx)}});
        }
        return j;
      };
      const std::string folder = "fixture/" + std::string(c.code);
      nlohmann::json file = {{"category", c.number}, {"code", c.code}, {"folders", {{"Image", folder}, {"ImageBack", folder}, {"Thumb", folder}}}};
      // The order matters to the expectations. An accessory key ends in the item's position here,
      // so 101 is AccB0, 103 is AccG1 and 111 is AccB2, and the default that comes back is the
      // first item, 101_1.
      file["items"] = {item("101", {1, 2}), item("103", {}), item("111", {1, 2})};
      testing_support::writeFile((dir / "catalogue" / (std::string(c.code) + ".json")).string(), file.dump());
    }
    world.contentDir = dir.path();
    db = world.CreateObject("ClothesDB")->AddComponent<ClothesDB>();
    frames(1);
  }
};

using Keys = std::vector<std::pair<std::string, std::string>>;

// Starts from the full default look, so a row names only the parts that differ, without the Temp_
// prefix: {"Hair", "103_1"} sets Temp_Hair. No wearing rule is applied here, so a look with a
// one-piece has to set Top and Pants to -1 itself.
LookSnapshot lookOf(const LookModel& model, const Keys& keys) {
  LookSnapshot look = model.Defaults();
  for (const auto& [k, v] : keys) look["Temp_" + k] = v;
  return look;
}

// Turns an outcome into text so that a failed row prints words. A new enumerator needs a case
// here, or it compares equal to any other unnamed one as "?".
const char* outcomeName(LookEdit::Outcome o) {
  switch (o) {
    case LookEdit::Outcome::Nothing: return "nothing";
    case LookEdit::Outcome::PutOn: return "put on";
    case LookEdit::Outcome::TookOff: return "took off";
    case LookEdit::Outcome::Whole: return "whole";
  }
  return "?";
}

}  // namespace

// Each row runs on its own: its look is built afresh, one change is applied, and the outcome, the
// whole resulting look and the keys to store are checked. A failure prints the row's rule and the
// remaining rows still run.
TEST(LookModel, EachRuleAsALookBeforeAChangeAndTheLookAfter) {
  Wardrobe w;
  // A fatal check, because the model is built on the database and every expected default depends
  // on the catalogue being loaded.
  ASSERT_TRUE(w.db->isLoaded);
  const LookModel model(*w.db);
  // The rows fill these fields by position, so a new field or another order means changing every
  // row.
  struct Row {
    const char* rule;
    Keys before;
    LookChange change;
    Keys after;  // the keys that must hold these values afterwards (the rest stays as it was)
    LookEdit::Outcome outcome;
  } rows[] = {
      {"an item is put on", {}, LookChange::Wear(1, "103_1"), {{"Hair", "103_1"}}, LookEdit::Outcome::PutOn},
      {"the worn hair goes back to the default", {{"Hair", "103_1"}}, LookChange::Wear(1, "103_1"), {{"Hair", "101_1"}},
       LookEdit::Outcome::TookOff},
      {"a one-piece takes top and pants off", {{"Top", "103_1"}}, LookChange::Wear(7, "111_2"),
       {{"Onepiece", "111_2"}, {"Top", "-1"}, {"Pants", "-1"}}, LookEdit::Outcome::PutOn},
      {"a top replaces the one-piece and brings the default pants", {{"Onepiece", "111_1"}, {"Top", "-1"}, {"Pants", "-1"}},
       LookChange::Wear(5, "103_1"), {{"Top", "103_1"}, {"Onepiece", "-1"}, {"Pants", "101_1"}}, LookEdit::Outcome::PutOn},
      {"pants replace the one-piece and bring the default top", {{"Onepiece", "111_1"}, {"Top", "-1"}, {"Pants", "-1"}},
       LookChange::Wear(6, "111_1"), {{"Pants", "111_1"}, {"Onepiece", "-1"}, {"Top", "101_1"}}, LookEdit::Outcome::PutOn},
      {"a top without a one-piece leaves the pants", {{"Pants", "103_1"}}, LookChange::Wear(5, "111_1"),
       {{"Top", "111_1"}, {"Pants", "103_1"}, {"Onepiece", "-1"}}, LookEdit::Outcome::PutOn},
      {"the worn one-piece brings back the default top and pants", {{"Onepiece", "111_1"}, {"Top", "-1"}, {"Pants", "-1"}},
       LookChange::Wear(7, "111_1"), {{"Onepiece", "-1"}, {"Top", "101_1"}, {"Pants", "101_1"}}, LookEdit::Outcome::TookOff},
      {"worn shoes come off", {{"Shoes", "103_1"}}, LookChange::Wear(8, "103_1"), {{"Shoes", "-1"}}, LookEdit::Outcome::TookOff},
      {"accessory F is one at a time", {{"AccF", "103_1"}}, LookChange::Wear(14, "111_1"), {{"AccF", "111_1"}},
       LookEdit::Outcome::PutOn},
      {"a second accessory of a group joins the first", {{"AccB0", "101_1"}}, LookChange::Wear(10, "111_2"),
       {{"AccB0", "101_1"}, {"AccB2", "111_2"}}, LookEdit::Outcome::PutOn},
      {"a worn accessory comes off alone", {{"AccB0", "101_1"}, {"AccB2", "111_2"}}, LookChange::Wear(10, "111_2"),
       {{"AccB0", "101_1"}, {"AccB2", "-1"}}, LookEdit::Outcome::TookOff},
      // Things of one place on the figure (catalogue/layers.json: 101 and 103 of group G both on
      // the back) are worn one at a time; things of other places join them.
      {"a second thing for the same place takes the first's", {{"AccG0", "101_1"}, {"AccG2", "111_1"}}, LookChange::Wear(15, "103_1"),
       {{"AccG1", "103_1"}, {"AccG0", "-1"}, {"AccG2", "111_1"}}, LookEdit::Outcome::PutOn},
      {"things of different places are worn together", {{"AccG0", "101_1"}}, LookChange::Wear(15, "111_2"),
       {{"AccG2", "111_2"}, {"AccG0", "101_1"}}, LookEdit::Outcome::PutOn},
      {"an accessory nobody knows goes on the group's first item", {}, LookChange::Wear(9, "999_1"), {{"AccA0", "999_1"}},
       LookEdit::Outcome::PutOn},
      {"a colour of the worn item", {{"Hair", "111_1"}}, LookChange::Colour(1, "111_2"), {{"Hair", "111_2"}},
       LookEdit::Outcome::PutOn},
      {"the worn colour tapped again takes the item off", {{"Mouth", "111_2"}}, LookChange::Colour(4, "111_2"),
       {{"Mouth", "101_1"}}, LookEdit::Outcome::TookOff},
      {"the worn background goes back to the default", {{"Bg", "103_1"}}, LookChange::Wear(16, "103_1"), {{"Bg", "101_1"}},
       LookEdit::Outcome::TookOff},
      {"a one-piece's colour follows the one-piece rule", {}, LookChange::Colour(7, "111_2"),
       {{"Onepiece", "111_2"}, {"Top", "-1"}, {"Pants", "-1"}}, LookEdit::Outcome::PutOn},
      {"nothing named is nothing worn", {{"Shoes", "103_1"}}, LookChange::Wear(8, "-1"), {{"Shoes", "103_1"}},
       LookEdit::Outcome::Nothing},
      {"a category that does not exist", {}, LookChange::Wear(17, "101_1"), {}, LookEdit::Outcome::Nothing},
      {"taking off the top puts on the default", {{"Top", "111_1"}}, LookChange::TakeOff(5), {{"Top", "101_1"}},
       LookEdit::Outcome::TookOff},
      {"taking off an accessory by its position", {{"AccG1", "103_1"}}, LookChange::TakeOff(15, 1), {{"AccG1", "-1"}},
       LookEdit::Outcome::TookOff},
      {"the reset is the default look", {{"Hair", "111_1"}, {"Onepiece", "111_1"}, {"Top", "-1"}, {"AccC2", "111_1"}, {"Bg", "103_1"}},
       LookChange::ResetAll(),
       {{"Hair", "101_1"}, {"Onepiece", "-1"}, {"Top", "101_1"}, {"Pants", "101_1"}, {"AccC2", "-1"}, {"Bg", "101_1"}},
       LookEdit::Outcome::Whole},
      {"a whole look replaces every part, absent ones by their fallback", {{"Shoes", "103_1"}, {"AccD1", "103_1"}},
       LookChange::Replace({{"Temp_Hair", "111_2"}, {"Temp_Onepiece", "111_1"}}),
       {{"Hair", "111_2"}, {"Onepiece", "111_1"}, {"Shoes", "-1"}, {"AccD1", "-1"}, {"Top", "101_1"}}, LookEdit::Outcome::Whole},
  };
  for (const Row& row : rows) {
    const LookSnapshot before = lookOf(model, row.before);
    const LookEdit edit = model.Apply(before, row.change);
    EXPECT_STREQ(outcomeName(edit.outcome), outcomeName(row.outcome)) << row.rule;
    // Starting from the whole look before makes unlisted parts count too. When a one-piece goes on
    // over top 103_1, the row lists Onepiece, Top and Pants, and Temp_Hair must still be 101_1.
    LookSnapshot expected = before;
    for (const auto& [k, v] : row.after) expected["Temp_" + k] = v;
    // Compares complete looks, so an extra or a missing key fails as well. The row for category 17
    // lists nothing, which means the look must come back unchanged.
    EXPECT_EQ(edit.look, expected) << row.rule;
    // What is stored is what the change set, and nothing the look already held otherwise.
    for (const auto& [key, value] : model.KeysToStore(edit)) EXPECT_EQ(expected[key], value) << row.rule << ": " << key;
    // The other direction of the check above: each key whose value changed must be among those to
    // store, as Temp_Shoes is when it goes from 103_1 to -1. The lookup with at() throws for a key
    // the look before lacks, so rows may name only keys of the default look.
    for (const auto& [key, value] : expected)
      if (before.at(key) != value) EXPECT_TRUE(model.KeysToStore(edit).count(key)) << row.rule << ": " << key << " not stored";
  }
}

TEST(LookModel, TheDrawingRulesOfAChangeAndTheSlotOnShow) {
  Wardrobe w;
  ASSERT_TRUE(w.db->isLoaded);
  const LookModel model(*w.db);
  // Shoes and an accessory are worn here because the slot further down leaves both at -1, which
  // shows whether the working values survive.
  const LookSnapshot look = lookOf(model, {{"Shoes", "103_1"}, {"AccA1", "103_1"}});

  // Only a background worn from the colour list keeps to the colour list's rule.
  EXPECT_TRUE(model.Apply(look, LookChange::Colour(16, "111_2")).backgroundFromColourList);
  // Same category and same colour as the line above; only the kind of change differs, so the flag
  // has to come from that and not from the item.
  EXPECT_FALSE(model.Apply(look, LookChange::Wear(16, "111_2")).backgroundFromColourList);
  // Here 111_2 is already worn, so choosing it again takes it off and the default background
  // returns. The flag must then be false although the change came from the colour list.
  EXPECT_FALSE(model.Apply(lookOf(model, {{"Bg", "111_2"}}), LookChange::Colour(16, "111_2")).backgroundFromColourList)
      << "the default background after a take-off is drawn by the usual rule";

  // Every change, the reset too, stays in the working look: a saved slot's keys change with its
  // picture, on the slot screen.
  for (const LookChange& change : {LookChange::ResetAll(), LookChange::Wear(1, "103_1")})
    for (const auto& [key, value] : model.KeysToStore(model.Apply(look, change))) EXPECT_EQ(key.rfind("Temp_", 0), 0u) << key;

  // Entering with a slot on show: hair, face and background always come from it, every other
  // part only where it wears something.
  const LookSnapshot slot = {{"2_Hair", "111_1"}, {"2_Onepiece", "111_2"}, {"2_Top", "-1"}, {"2_Shoes", "-1"}, {"2_AccA1", "-1"}};
  // LookIn picks out slot 2, whose keys start with 2_, and Adopt lays it over the working look.
  // The result is read back under Temp_ keys.
  const LookEdit adopted = model.Adopt(look, game::LookIn(slot, "2"));
  EXPECT_EQ(adopted.look.at("Temp_Hair"), "111_1");
  // The slot wears a one-piece, so its value replaces the working look's, which had none.
  EXPECT_EQ(adopted.look.at("Temp_Onepiece"), "111_2");
  EXPECT_EQ(adopted.look.at("Temp_Bg"), "101_1") << "an absent background key is the default";
  // The slot holds -1 for the shoes, which counts as wearing nothing, so 103_1 stays.
  EXPECT_EQ(adopted.look.at("Temp_Shoes"), "103_1") << "what the slot leaves empty keeps the working look's value";
  // Accessory positions follow the same rule as the shoes: -1 in the slot does not clear the worn
  // 103_1.
  EXPECT_EQ(adopted.look.at("Temp_AccA1"), "103_1");
}
