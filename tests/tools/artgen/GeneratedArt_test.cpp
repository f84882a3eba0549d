// The generated wardrobe as a player sees it worn: a hat, clip or crown drawn under the front hair
// must still show, whatever hair it is worn with; a hat covers the hair's crown; two held things
// in different hands never overlap; wristwear and shoes stay on the body.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/backends/sdl2/SdlImageCodec.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kSprites = fs::path(VESTORA_GENERATED_DIR) / "sprites";
const fs::path kCatalogue = fs::path(VESTORA_CONTENT_DIR) / "catalogue";
const fs::path kRecipes = fs::path(VESTORA_CONTENT_DIR) / "art";

json readJson(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in, nullptr, false, true);
}

// A layer picture placed on the shared frame: its pixels and where the frame origin sits in it.
struct Layer {
  eng::Image image;
  int pivotX = 0, pivotY = 0;
  bool opaqueAt(int fx, int fy) const {  // frame coordinates relative to the origin
    int x = fx + pivotX, y = fy + pivotY;
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return false;
    return image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3] >= 128;
  }
};

Layer load(eng::ImageCodec& codec, const std::string& folder, const std::string& name) {
  Layer l;
  const json sheet = readJson(kSprites / folder / "_sprites.json");
  if (!sheet.contains(name)) return l;
  l.pivotX = static_cast<int>(sheet[name]["pivot"][0].get<double>());
  l.pivotY = static_cast<int>(sheet[name]["pivot"][1].get<double>());
  if (auto img = codec.load(kSprites / folder / (name + ".png"))) l.image = std::move(*img);
  return l;
}

// Share of the accessory's opaque pixels that the hair drawn over it leaves in view.
double visibleShare(const Layer& acc, const Layer& hair) {
  long shown = 0, all = 0;
  for (int y = 0; y < acc.image.height; ++y)
    for (int x = 0; x < acc.image.width; ++x) {
      if (acc.image.rgba[(static_cast<size_t>(y) * acc.image.width + x) * 4 + 3] < 128) continue;
      ++all;
      shown += !hair.opaqueAt(x - acc.pivotX, y - acc.pivotY);
    }
  return all ? double(shown) / double(all) : 1.0;
}

std::string firstImage(const json& item) {
  return item["color"].empty() ? item["Image"].get<std::string>() : item["color"][0]["Image"].get<std::string>();
}

int itemNumber(const std::string& image) {
  const size_t at = image.rfind('_');
  const size_t from = image.rfind('_', at - 1);
  return std::atoi(image.substr(from + 1, at - from - 1).c_str());
}

// Item number -> drawing kind of one accessory group, from the recipes the pictures are drawn from.
std::map<int, std::string> kindsOf(const std::string& group) {
  std::map<int, std::string> kinds;
  const json recipes = readJson(kRecipes / "accessories.json");
  for (const json& item : recipes[group]) kinds[item["n"].get<int>()] = item["kind"];
  return kinds;
}

// The first colour of every item of a category, loaded.
std::vector<std::pair<std::string, Layer>> firstLooks(eng::ImageCodec& codec, const std::string& code,
                                                      const char* folderField = "Image") {
  const json cat = readJson(kCatalogue / (code + ".json"));
  std::vector<std::pair<std::string, Layer>> out;
  for (const json& item : cat["items"]) {
    const json& e = item["color"].empty() ? item : item["color"][0];
    const std::string name = e.value(folderField, "");
    if (name.empty()) continue;
    out.emplace_back(name, load(codec, cat["folders"][folderField], name));
  }
  return out;
}

// Frame box [x0, x1) x [y0, y1) of a layer's picture.
struct Span {
  int x0, y0, x1, y1;
};
Span spanOf(const Layer& l) { return {-l.pivotX, -l.pivotY, l.image.width - l.pivotX, l.image.height - l.pivotY}; }

int opaquePixels(const Layer& a, const Layer& b) {
  const Span sa = spanOf(a), sb = spanOf(b);
  int n = 0;
  for (int y = std::max(sa.y0, sb.y0); y < std::min(sa.y1, sb.y1); ++y)
    for (int x = std::max(sa.x0, sb.x0); x < std::min(sa.x1, sb.x1); ++x) n += a.opaqueAt(x, y) && b.opaqueAt(x, y);
  return n;
}

}  // namespace

// A hat hides the hair under it: no tail, bun or tuft of any hair rises above the hat's top edge
// anywhere across the hat's width.
TEST(GeneratedArt, HatsCoverTheCrownOfEveryHair) {
  auto codec = eng::createSdlImageCodec();
  const std::map<int, std::string> kinds = kindsOf("accF");
  const std::vector<std::string> hatKinds = {"beret", "buckethat", "cap", "witchhat"};
  const auto fronts = firstLooks(*codec, "hair"), backs = firstLooks(*codec, "hair", "ImageBack");
  const auto accF = firstLooks(*codec, "accF");
  int hats = 0;
  for (const auto& [hatName, hat] : accF) {
    const auto kind = kinds.find(itemNumber(hatName));
    if (kind == kinds.end() || std::find(hatKinds.begin(), hatKinds.end(), kind->second) == hatKinds.end()) continue;
    ++hats;
    ASSERT_FALSE(hat.image.empty()) << hatName;
    const Span hs = spanOf(hat);
    std::vector<int> top(static_cast<size_t>(hs.x1 - hs.x0), 1 << 20);
    for (int x = hs.x0; x < hs.x1; ++x)
      for (int y = hs.y0; y < hs.y1; ++y)
        if (hat.opaqueAt(x, y)) {
          top[static_cast<size_t>(x - hs.x0)] = y;
          break;
        }
    std::vector<const std::pair<std::string, Layer>*> hairLayers;
    for (const auto& f : fronts) hairLayers.push_back(&f);
    for (const auto& b : backs) hairLayers.push_back(&b);
    for (const auto* hair : hairLayers) {
      const Span s = spanOf(hair->second);
      int above = 0;
      // The hat's own tips (a brim's point) are a few pixels wide: hair may hang beside them.
      constexpr int kTip = 8;
      for (int x = std::max(s.x0, hs.x0 + kTip); x < std::min(s.x1, hs.x1 - kTip); ++x) {
        const int edge = top[static_cast<size_t>(x - hs.x0)];
        if (edge >= (1 << 19)) continue;  // no hat in this column
        for (int y = s.y0; y < edge - 2; ++y) above += hair->second.opaqueAt(x, y);
      }
      EXPECT_EQ(above, 0) << hair->first << " shows above " << hatName << " (" << kind->second << ")";
    }
  }
  EXPECT_GE(hats, 3);
}

// Things held in the hands: each grips one hand, and what the two hands hold never overlaps.
TEST(GeneratedArt, HeldThingsInDifferentHandsNeverOverlap) {
  auto codec = eng::createSdlImageCodec();
  const std::map<int, std::string> kinds = kindsOf("accG");
  const std::vector<std::string> heldKinds = {"balloon", "wand", "umbrella", "teddy", "bouquet"};
  constexpr int kHandX = 197, kHandY = 967 - 800;  // the grip in the right hand, relative to the frame origin
  struct Held {
    std::string name;
    Layer layer;
    int hand;  // +1 right, -1 left (as the viewer sees the figure)
  };
  std::vector<Held> held;
  for (auto& [name, layer] : firstLooks(*codec, "accG")) {
    const auto kind = kinds.find(itemNumber(name));
    if (kind == kinds.end() || std::find(heldKinds.begin(), heldKinds.end(), kind->second) == heldKinds.end()) continue;
    const bool right = layer.opaqueAt(kHandX, kHandY), left = layer.opaqueAt(-kHandX, kHandY);
    EXPECT_NE(right, left) << name << " should grip exactly one hand";
    held.push_back({name, layer, right ? 1 : -1});
  }
  ASSERT_EQ(held.size(), heldKinds.size());
  int pairs = 0;
  for (size_t a = 0; a < held.size(); ++a)
    for (size_t b = a + 1; b < held.size(); ++b) {
      if (held[a].hand == held[b].hand) continue;
      ++pairs;
      EXPECT_EQ(opaquePixels(held[a].layer, held[b].layer), 0) << held[a].name << " overlaps " << held[b].name;
    }
  EXPECT_GT(pairs, 0) << "every held thing is in one hand";
}

// Wristwear and shoes are worn on the body: none of their paint lies further than a cuff's width
// off the arms, hands, legs and feet they are drawn for.
TEST(GeneratedArt, WristwearAndShoesStayOnTheBody) {
  auto codec = eng::createSdlImageCodec();
  constexpr int kReach = 24;  // a cuff, a sole, a bracelet's bead
  struct Case {
    std::string code, bodyLayer;
  };
  for (const Case& c : {Case{"accC", "BodyUpper_0"}, Case{"shoes", "BodyLower"}}) {
    const Layer body = load(*codec, "character/body", c.bodyLayer);
    ASSERT_FALSE(body.image.empty()) << c.bodyLayer;
    // The body's silhouette grown by kReach (a square grown in two passes).
    const Span bs = spanOf(body);
    const int w = bs.x1 - bs.x0 + 2 * kReach, h = bs.y1 - bs.y0 + 2 * kReach;
    std::vector<char> rows(static_cast<size_t>(w) * h, 0), grown(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        bool any = false;
        for (int d = -kReach; d <= kReach && !any; ++d) any = body.opaqueAt(bs.x0 - kReach + x + d, bs.y0 - kReach + y);
        rows[static_cast<size_t>(y) * w + x] = any;
      }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        bool any = false;
        for (int d = -kReach; d <= kReach && !any; ++d)
          any = y + d >= 0 && y + d < h && rows[static_cast<size_t>(y + d) * w + x];
        grown[static_cast<size_t>(y) * w + x] = any;
      }
    auto onBody = [&](int fx, int fy) {
      const int x = fx - bs.x0 + kReach, y = fy - bs.y0 + kReach;
      return x >= 0 && y >= 0 && x < w && y < h && grown[static_cast<size_t>(y) * w + x];
    };
    for (const auto& [name, item] : firstLooks(*codec, c.code)) {
      ASSERT_FALSE(item.image.empty()) << name;
      const Span s = spanOf(item);
      int off = 0;
      for (int y = s.y0; y < s.y1; ++y)
        for (int x = s.x0; x < s.x1; ++x) off += item.opaqueAt(x, y) && !onBody(x, y);
      EXPECT_EQ(off, 0) << name << " has paint off the " << c.bodyLayer;
    }
  }
}

TEST(GeneratedArt, HeadAccessoriesUnderTheFrontHairStillShowOverEveryHair) {
  auto codec = eng::createSdlImageCodec();
  const json layers = readJson(kCatalogue / "layers.json");
  ASSERT_TRUE(layers.is_object());
  const int hairOrder = layers["layers"]["HairFront"]["order"];

  // Every head accessory with the order it is drawn at.
  struct Worn {
    std::string folder, name;
    int order;
  };
  std::vector<Worn> worn;
  auto orderOf = [&](const std::string& layer, int n) {
    int order = layers["layers"][layer]["order"];
    if (layer == "AccF_Front") {
      const json& over = layers["accFOverHair"]["items"];
      if (std::find(over.begin(), over.end(), n) != over.end()) order = layers["accFOverHair"]["order"];
    }
    for (const json& rule : layers.value("itemOrders", json::array())) {
      const json& items = rule["items"];
      if (rule["layer"] == layer && std::find(items.begin(), items.end(), n) != items.end()) order = rule["order"];
    }
    return order;
  };
  for (auto [code, layer] : {std::pair{"accF", "AccF_Front"}, std::pair{"accD", "AccD_Front"}}) {
    const json cat = readJson(kCatalogue / (std::string(code) + ".json"));
    for (const json& item : cat["items"]) {
      const std::string image = firstImage(item);
      const int n = itemNumber(image);
      // Earrings hang under the hair on purpose; every other head item is meant to be seen.
      if (std::string(code) == "accD" && orderOf(layer, n) < hairOrder) continue;
      worn.push_back({cat["folders"]["Image"], image, orderOf(layer, n)});
    }
  }
  const json hair = readJson(kCatalogue / "hair.json");
  ASSERT_FALSE(worn.empty());
  ASSERT_FALSE(hair["items"].empty());

  std::vector<Layer> hairs;
  std::vector<std::string> hairNames;
  for (const json& item : hair["items"]) {
    hairNames.push_back(firstImage(item));
    hairs.push_back(load(*codec, hair["folders"]["Image"], hairNames.back()));
    ASSERT_FALSE(hairs.back().image.empty()) << hairNames.back();
  }
  for (const Worn& w : worn) {
    const Layer acc = load(*codec, w.folder, w.name);
    ASSERT_FALSE(acc.image.empty()) << w.folder << "/" << w.name;
    if (w.order > hairOrder) continue;  // drawn over the hair
    for (size_t h = 0; h < hairs.size(); ++h)
      EXPECT_GE(visibleShare(acc, hairs[h]), 0.5) << w.name << " is mostly hidden under " << hairNames[h];
  }
}
