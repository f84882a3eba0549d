#include "game/wardrobe/ClothesDB.hpp"

#include "engine/content/SceneFile.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/foundation/Language.hpp"

namespace game {

void ClothesDB::Describe(eng::TypeBuilder<ClothesDB>& t) { t.field("catalogueFolder", &ClothesDB::catalogueFolder); }

// ---------------------------------------------------------------- records

std::vector<ClothesDB::Item>& ClothesDB::List(int category) {
  static std::vector<Item> none;
  switch (category) {
    case 1: return Hair;
    case 2: return Eyebrow;
    case 3: return Eye;
    case 4: return Mouth;
    case 5: return Top;
    case 6: return Pants;
    case 7: return Onepiece;
    case 8: return Shoes;
    case 9: return AccA;
    case 10: return AccB;
    case 11: return AccC;
    case 12: return AccD;
    case 13: return AccE;
    case 14: return AccF;
    case 15: return AccG;
    case 16: return Bg;
    default: none.clear(); return none;
  }
}

const std::vector<ClothesDB::Item>& ClothesDB::List(int category) const {
  return const_cast<ClothesDB*>(this)->List(category);
}

namespace {
std::string joinPath(const std::string& folder, const std::string& name) {
  if (name.empty()) return {};
  return folder.empty() ? name : folder + "/" + name;
}
}  // namespace

std::string ClothesDB::ImagePath(int category, const std::string& name) const {
  return Category(category) ? joinPath(folders[category - 1].Image, name) : std::string();
}
std::string ClothesDB::BackImagePath(int category, const std::string& name) const {
  return Category(category) ? joinPath(folders[category - 1].ImageBack, name) : std::string();
}
std::string ClothesDB::ThumbPath(int category, const std::string& name) const {
  return Category(category) ? joinPath(folders[category - 1].Thumb, name) : std::string();
}

// ---------------------------------------------------------------- lifecycle

void ClothesDB::Awake() { readCatalogue(); }

void ClothesDB::Start() {
  playLang = eng::Prefs::GetString("Language", "");
  if (playLang.empty()) playLang = DeviceLanguageCode(DeviceMapping::KoreanEnglish);
  setLanguage();
}

// The one-time load runs after the regular steps of the first frame, never again.
void ClothesDB::LateUpdate() {
  if (isLoaded) return;
  LoadCodiImages();
  isLoaded = true;
  for (int n = 1; n <= kCategoryCount; ++n) totalItemCnt[n - 1] = static_cast<int>(List(n).size());
}

void ClothesDB::setLanguage() { ApplyLanguage(playLang, {"kr"}); }

// ---------------------------------------------------------------- the one-time load

void ClothesDB::LoadCodiImages() {
  for (const CategoryInfo& info : kCategories) {
    const std::string cat = std::to_string(info.number);
    const bool bg = info.number == kBackgroundCategory;
    const size_t prefix = static_cast<size_t>(info.prefixLength);
    auto cutIndex = [&](const std::string& name) { return name.size() > prefix ? name.substr(prefix) : std::string(); };
    for (Item& item : List(info.number)) {
      if (!bg) {
        item.Name = item.Image;
        item.index = cutIndex(item.Name);
      }
      if (item.isLock && eng::Prefs::GetInt("unlockedItemInfo_" + cat + "-" + item.index, 1) == 0) item.isLock = false;
      if (item.isNew && eng::Prefs::GetInt("newItemInfo_" + cat + "-" + item.index, 1) == 0) item.isNew = false;
      for (Color& c : item.color) {
        c.Name = bg ? c.Thumb : c.Image;
        c.index = cutIndex(c.Name);
        // A variant stays locked only while its key holds exactly 1.
        if (c.isLock) c.isLock = eng::Prefs::GetInt("unlockedItemColorInfo_" + cat + "-" + c.index, 1) == 1;
      }
    }
  }
}

// ---------------------------------------------------------------- unlocking

void ClothesDB::UnlockItem(int category, const std::string& index) {
  auto& list = List(category);
  for (size_t p = 0; p < list.size(); ++p) {
    if (list[p].index != index) continue;
    list[p].isLock = false;
    if (onItemUnlocked) onItemUnlocked(category, static_cast<int>(p));
  }
}

// ---------------------------------------------------------------- reading the content

void ClothesDB::readCatalogue() {
  for (const CategoryInfo& info : kCategories) {
    List(info.number).clear();
    if (!readCategory(info)) eng::log::error("catalogue", "category ", info.number, " (", info.code, ") has no items");
  }
}

namespace {
template <class T>
T value(const eng::Json& j, const char* key, T def) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return def;
  return it->get<T>();
}

void readColor(const eng::Json& j, ClothesDB::Color& c) {
  c.index = value<std::string>(j, "index", "");
  c.Image = value<std::string>(j, "Image", "");
  c.ImageBack = value<std::string>(j, "ImageBack", "");
  c.Thumb = value<std::string>(j, "Thumb", "");
  c.Name = value<std::string>(j, "Name", "");
  c.Type = value<int>(j, "Type", 0);
  c.Grade = value<std::string>(j, "Grade", "");
  c.Price = value<std::string>(j, "Price", "");
  c.isLock = value<bool>(j, "isLock", false);
  c.isNew = value<bool>(j, "isNew", false);
  c.isDraw = value<bool>(j, "isDraw", false);
  c.percent = value<float>(j, "percent", 0.0f);
}
}  // namespace

bool ClothesDB::readCategory(const CategoryInfo& info) {
  std::string label = catalogueFolder + "/" + std::string(info.code) + ".json";
  eng::Json doc;
  try {
    doc = eng::ReadJsonFile(eng::ContentFile(world(), label), label);
  } catch (const eng::SceneError& e) {
    eng::log::error("catalogue", e.what());
    return false;
  }
  auto& list = List(info.number);
  try {
    if (value<int>(doc, "category", info.number) != info.number)
      eng::log::error("catalogue", label, ": says category ", doc["category"].dump(), ", expected ", info.number);
    if (doc.contains("folders")) {
      const auto& f = doc["folders"];
      folders[info.number - 1] = {value<std::string>(f, "Image", ""), value<std::string>(f, "ImageBack", ""),
                                  value<std::string>(f, "Thumb", "")};
    }
    const eng::Json& items = doc.at("items");
    for (size_t i = 0; i < items.size(); ++i) {
      const eng::Json& j = items[i];
      Item item;
      readColor(j, item);
      item.isSet = value<bool>(j, "isSet", false);
      item.setInfo = value<std::string>(j, "setInfo", "");
      if (j.contains("color"))
        for (const eng::Json& cj : j["color"]) {
          Color c;
          readColor(cj, c);
          item.color.push_back(std::move(c));
        }
      list.push_back(std::move(item));
    }
  } catch (const eng::Json::exception& e) {
    eng::log::error("catalogue", label, ": ", e.what());
    list.clear();
    return false;
  }
  return !list.empty();
}

}  // namespace game

ENG_COMPONENT_NAMED(game::ClothesDB, ClothesDB)
