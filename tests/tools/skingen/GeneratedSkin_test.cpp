// The generated interface skin: the sprites the screens rely on exist, every folder's _sprites.json
// matches its pictures, and the skin's README lists every sprite.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

const fs::path kUi = fs::path(VESTORA_GENERATED_DIR) / "sprites" / "ui";

// Binary mode keeps the CR LF pair in a PNG's signature intact on platforms that translate line
// ends. A missing file gives an empty string, not an error; pngSize then rejects it as too short,
// and the README test as empty.
std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Width and height from the PNG header; false when the file is not a PNG.
bool pngSize(const fs::path& file, int& w, int& h) {
  const std::string d = readAll(file);
  // Signature 8 bytes, chunk length 4, chunk type 4, width 4, height 4: 24 in all. The size test
  // comes first so that nothing after it reads past the end.
  if (d.size() < 24 || d.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || d.compare(12, 4, "IHDR") != 0) return false;
  auto be32 = [&](size_t at) {
    // PNG stores the high byte first, so 00 00 01 2C gives 256 + 44 = 300. Where char is signed, a
    // byte such as C8 would widen to a negative number without the cast, and its sign bits would
    // spoil the higher bytes.
    return int((uint8_t(d[at]) << 24) | (uint8_t(d[at + 1]) << 16) | (uint8_t(d[at + 2]) << 8) | uint8_t(d[at + 3]));
  };
  w = be32(16);
  h = be32(20);
  return true;
}

// A missing sheet becomes an empty object, and an unparsable one a discarded value, since parse
// exceptions are off. Neither contains a name, so a lookup in either ends as a failed expectation.
nlohmann::json sheetOf(const std::string& group) {
  const fs::path file = kUi / group / "_sprites.json";
  if (!fs::exists(file)) return nlohmann::json::object();
  return nlohmann::json::parse(readAll(file), nullptr, false);
}

}  // namespace

TEST(GeneratedSkin, SpriteSheetsMatchTheirPictures) {
  ASSERT_TRUE(fs::is_directory(kUi)) << kUi;
  int sprites = 0;
  for (const auto& dir : fs::directory_iterator(kUi)) {
    if (!dir.is_directory()) continue;
    const std::string group = dir.path().filename().string();
    const nlohmann::json sheet = sheetOf(group);
    ASSERT_TRUE(sheet.is_object() && !sheet.empty()) << group << "/_sprites.json missing or unreadable";
    for (auto& [name, meta] : sheet.items()) {
      const std::string where = group + "/" + name;
      ++sprites;
      int w = 0, h = 0;
      ASSERT_TRUE(pngSize(dir.path() / (name + ".png"), w, h)) << where << ".png missing or not a PNG";
      // The default of -1 matches no picture, so an absent field fails the comparison.
      EXPECT_EQ(meta.value("w", -1), w) << where;
      EXPECT_EQ(meta.value("h", -1), h) << where;
      EXPECT_EQ(meta.value("ppu", -1), 100) << where;
      const auto& pivot = meta["pivot"];
      ASSERT_TRUE(pivot.is_array() && pivot.size() == 2) << where;
      // The pivot is in pixels and may lie on either edge: for a width of 64, both 0 and 64 pass.
      EXPECT_TRUE(pivot[0].get<double>() >= 0 && pivot[0].get<double>() <= w) << where;
      EXPECT_TRUE(pivot[1].get<double>() >= 0 && pivot[1].get<double>() <= h) << where;
      const auto& border = meta["border"];
      ASSERT_TRUE(border.is_array() && border.size() == 4) << where;
      // Entries 0 and 2 come off the width, 1 and 3 off the height. At width 40, borders of 20 and
      // 20 fail because 40 < 40 is false, while 19 and 20 leave one column to stretch.
      EXPECT_LT(border[0].get<int>() + border[2].get<int>(), w) << where << ": border leaves no middle";
      EXPECT_LT(border[1].get<int>() + border[3].get<int>(), h) << where << ": border leaves no middle";
    }
    // The loop above goes from sheet to picture; this one goes back, to catch a picture that has
    // no entry.
    for (const auto& f : fs::directory_iterator(dir.path())) {
      if (f.path().extension() != ".png") continue;
      EXPECT_TRUE(sheet.contains(f.path().stem().string()))
          << group << "/" << f.path().filename().string() << " has no _sprites.json entry";
    }
  }
  // Without this, a tree with no folders would pass having checked nothing.
  EXPECT_GT(sprites, 0);
}

TEST(GeneratedSkin, TheScreensSpritesExist) {
  std::vector<std::pair<std::string, std::string>> wanted;  // group, name
  // 16 codes in two states give 32 names, from tab_hair_on to tab_bg_off.
  for (const char* code : {"hair", "eyebrow", "eye", "mouth", "top", "pants", "onepiece", "shoes", "accA", "accB",
                           "accC", "accD", "accE", "accF", "accG", "bg"})
    for (const char* state : {"on", "off"}) wanted.push_back({"tabs", std::string("tab_") + code + "_" + state});
  // Tag icons in the order of acquisition ways 1 to 4: video, game, coin, jewel.
  for (const char* tag : {"tag_video", "tag_game", "tag_coin", "tag_jewel", "tag_badge"}) wanted.push_back({"tags", tag});
  for (const char* c : {"coin", "jewel", "hint", "colourpass", "itempass"}) wanted.push_back({"currency", c});
  for (const char* m : {"lock", "new", "colour"}) wanted.push_back({"marks", m});
  for (const char* f : {"item_normal", "item_selected"}) wanted.push_back({"frames", f});
  for (const char* s : {"track", "fill", "knob"}) wanted.push_back({"sliders", s});
  wanted.push_back({"panels", "popup"});
  wanted.push_back({"panels", "dim"});
  wanted.push_back({"buttons", "btn_pink"});
  wanted.push_back({"buttons", "round_close"});
  wanted.push_back({"buttons", "round_sound_on"});
  wanted.push_back({"buttons", "round_sound_off"});
  wanted.push_back({"badges", "dot"});
  wanted.push_back({"loading", "backdrop"});
  wanted.push_back({"loading", "spinner"});
  for (const auto& [group, name] : wanted) EXPECT_TRUE(sheetOf(group).contains(name)) << group << "/" << name;

  // Panels and pill buttons stretch: they must carry a 9-slice border.
  for (const auto& [group, name] : {std::pair{"panels", "popup"}, std::pair{"buttons", "btn_pink"}}) {
    const nlohmann::json sheet = sheetOf(group);
    // The loop above has already reported the absence, and a const JSON object must not be indexed
    // with a missing key.
    if (!sheet.contains(name)) continue;
    const auto& b = sheet[name]["border"];
    EXPECT_GT(b[0].get<int>() + b[2].get<int>(), 0) << group << "/" << name << " has no 9-slice border";
  }
}

TEST(GeneratedSkin, ReadmeListsEverySprite) {
  const std::string readme = readAll(fs::path(VESTORA_CONTENT_DIR) / "ui" / "README.md");
  ASSERT_FALSE(readme.empty()) << "content/ui/README.md missing";
  for (const auto& dir : fs::directory_iterator(kUi)) {
    if (!dir.is_directory()) continue;
    const nlohmann::json sheet = sheetOf(dir.path().filename().string());
    // The backticks make the match exact: an entry for tag_coin does not count as one for coin.
    for (auto& [name, meta] : sheet.items())
      EXPECT_NE(readme.find("`" + name + "`"), std::string::npos) << name << " is not in content/ui/README.md";
  }
}
