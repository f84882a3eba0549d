/*
 * Runs the catalogue validator on a small tree in the temporary folder, and checks its price
 * parser separately. The fixture writes sprite sheets to disk but keeps a valid hair catalogue in
 * memory. A test damages that JSON first and then calls hairErrors, which saves it, runs the
 * validator and returns the messages about that one file. Expected messages are matched as
 * substrings, so their wording is part of what is tested.
 */
#include "Validate.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace fs = std::filesystem;
using nlohmann::json;
using ::testing::HasSubstr;

namespace {

// A hair catalogue of one good item, the sprites it names, and an empty rest of the wardrobe.
class ValidateTest : public ::testing::Test {
protected:
  // Also called by hand between fault cases, so it must rebuild everything: the old tree is
  // deleted and hair_ is assigned afresh.
  void SetUp() override {
    // The process id and test name keep tests running in parallel out of each other's folders.
    root_ = fs::temp_directory_path() / ("vestora_validate_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "catalogue");
    sprite("coordi_list/hair/front", {"Codi_Hair_Front_Image_101_1", "Codi_Hair_Front_Image_101_2"});
    sprite("coordi_list/hair/back", {"Codi_Hair_Back_Images_101_1"});
    sprite("item_list/hair", {"Codi_Hair_Thumb_Image_101_1", "Codi_Hair_Thumb_Image_101_2"});
    // Each picture name starts with exactly 22 characters before its index: Codi_Hair_Front_Image_
    // and Codi_Hair_Back_Images_ both leave 101_1. The item is free and its one colour costs
    // 300/5, so both an empty and a two-part price occur in the valid case.
    hair_ = json::parse(R"({"category": 1, "code": "hair", "list": "Hair", "prefix": 22,
      "folders": {"Image": "coordi_list/hair/front", "ImageBack": "coordi_list/hair/back", "Thumb": "item_list/hair"},
      "items": [{"Image": "Codi_Hair_Front_Image_101_1", "ImageBack": "Codi_Hair_Back_Images_101_1",
                 "Thumb": "Codi_Hair_Thumb_Image_101_1", "Type": 0, "Price": "", "isLock": false, "isNew": false,
                 "color": [{"Image": "Codi_Hair_Front_Image_101_2", "ImageBack": "", "Thumb": "Codi_Hair_Thumb_Image_101_2",
                            "Type": 3, "Price": "300/5", "isLock": false, "isNew": false}]}]})");
  }
  void TearDown() override { fs::remove_all(root_); }

  // Writes only the sheet, no pictures. A second call for the same folder replaces the sheet, so
  // pass all its names at once.
  void sprite(const std::string& folder, std::vector<std::string> names) {
    fs::create_directories(root_ / "sprites" / folder);
    json j = json::object();
    for (auto& n : names) j[n] = {{"w", 1}, {"h", 1}, {"pivot", {0, 0}}, {"ppu", 100}};
    std::ofstream(root_ / "sprites" / folder / "_sprites.json") << j.dump();
  }

  // Errors of hair.json only; the other categories are absent on purpose.
  std::vector<std::string> hairErrors() {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // validator reads it.
    std::ofstream(root_ / "catalogue" / "hair.json") << hair_.dump();
    validate::Report r = validate::run(root_ / "catalogue", root_ / "sprites");
    std::vector<std::string> out;
    for (auto& e : r.errors)
      if (e.rfind("hair.json", 0) == 0) out.push_back(e);
    return out;
  }

  fs::path root_;
  json hair_;
};

// The baseline for the fault cases: the undamaged catalogue must give no message of its own.
TEST_F(ValidateTest, GoodCatalogueHasNoErrors) { EXPECT_THAT(hairErrors(), ::testing::IsEmpty()); }

TEST_F(ValidateTest, EachFaultIsNamedWithFileAndEntry) {
  struct Case {
    const char* name;
    std::function<void(json&)> breakIt;
    const char* expected;
  };
  // Each entry makes one kind of damage. The short prefix has 21 characters but the whole name is
  // still longer than 22, while Hair_101_2 has only 10 and gets a different message. The duplicate
  // drops its copied colours, so only the item's own index 101_1 repeats.
  const std::vector<Case> cases = {
      {"unknown sprite", [](json& j) { j["items"][0]["Thumb"] = "Codi_Hair_Thumb_Image_109_1"; },
       "Hair[0] (101_1): unknown sprite item_list/hair/Codi_Hair_Thumb_Image_109_1"},
      {"short prefix", [](json& j) { j["items"][0]["color"][0]["Image"] = "Codi_Hair_Front_Imag_101_2"; },
       "Hair[0] (101_1) color[0]: Image 'Codi_Hair_Front_Imag_101_2' does not have the category's 22-character prefix"},
      {"name no longer than prefix", [](json& j) { j["items"][0]["color"][0]["Image"] = "Hair_101_2"; },
       "is not longer than its 22-character prefix"},
      {"duplicate index", [](json& j) { j["items"].push_back(j["items"][0]); j["items"][1]["color"] = json::array(); },
       "Hair[1] (101_1): duplicate index 101_1, also Hair[0] (101_1)"},
      {"no variant list", [](json& j) { j["items"][0].erase("color"); }, "Hair[0] (101_1): has no color list"},
      {"coin price with a word", [](json& j) { j["items"][0]["color"][0]["Price"] = "300 coins"; },
       "color[0]: price '300 coins' does not parse for way 3"},
      {"jewel price with two parts", [](json& j) { j["items"][0]["Type"] = 4, j["items"][0]["Price"] = "10/2"; },
       "price '10/2' does not parse for way 4"},
      {"first item locked", [](json& j) { j["items"][0]["isLock"] = true; }, "owned from the start"},
      {"first colour locked", [](json& j) { j["items"][0]["color"][0]["isLock"] = true; },
       "Hair[0] (101_1) color[0]: the first colour of an item is worn with the item"},
      {"wrong prefix length", [](json& j) { j["prefix"] = 21; }, "header: prefix must be 22"},
  };
  for (const Case& c : cases) {
    // Undoes the previous case's damage, which would otherwise add up in hair_.
    SetUp();
    c.breakIt(hair_);
    auto errors = hairErrors();
    // Contains allows further messages, since one change may break several rules.
    EXPECT_THAT(errors, ::testing::Contains(HasSubstr(c.expected))) << c.name;
  }
}

// Way 3 takes one number or two around a slash, but not a trailing slash; way 4 takes a single
// number. An empty price passes for ways 0 and 1 and fails for 2 and 3.
TEST(ValidatePrice, ParsesByWay) {
  struct Case {
    int type;
    const char* price;
    bool ok;
  } cases[] = {{3, "300", true}, {3, "300/5", true}, {3, "300/", false}, {3, "", false}, {4, "10", true},
               {4, "10/1", false}, {2, "3", true}, {2, "", false},    {1, "", true},   {0, "", true},
               {5, "0", true},     {1, "free", false}};
  for (auto& c : cases) EXPECT_EQ(validate::priceParses(c.type, c.price), c.ok) << c.type << " '" << c.price << "'";
}

} // namespace
