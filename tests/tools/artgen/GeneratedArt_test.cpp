// The generated wardrobe as a player sees it worn: a hat, clip or crown drawn under the front hair
// must still show, whatever hair it is worn with.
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

}  // namespace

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
