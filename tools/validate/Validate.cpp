/*
 * Checks the wardrobe's catalogue files and layer data against fixed rules and against the sprite
 * names the build recorded, collecting every problem as text instead of stopping at the first. run
 * drives it: one Generated caches the sprite lists per folder, and one Checker takes each
 * catalogue file in sorted order, then layers.json, then the preview folders. For a catalogue, the
 * header sets the category, folders and prefixes that the record checks read from members, so it
 * must be handled before any item. Rules that need the whole list run once all items are indexed.
 */
#include "Validate.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <regex>
#include <cctype>
#include <set>

namespace fs = std::filesystem;
using nlohmann::json;

namespace validate {

// The table is indexed by the category itself, so slot 0 is a filler. The range test guards the
// lookup, and catalogue takes a result of 0 to mean an invalid category.
int prefixLength(int category) {
  static const int k[] = {0, 22, 25, 21, 23, 21, 23, 26, 23, 22, 22, 22, 22, 22, 22, 22, 15};
  return category >= 1 && category <= 16 ? k[category] : 0;
}

// The whole text must match, so for type 3 both "300" and "300/5" pass while "300/" fails, and for
// types 2 and 4 "300/5" fails as well. An empty price passes in the default case alone.
bool priceParses(int type, const std::string& price) {
  static const std::regex one("[0-9]+"), two("[0-9]+/[0-9]+");
  switch (type) {
  case 3: return std::regex_match(price, one) || std::regex_match(price, two); // coins, or coins/jewels
  case 2:
  case 4: return std::regex_match(price, one);
  default: return price.empty() || std::regex_match(price, one); // not shown on the button
  }
}

namespace {

// Shape of an index: item number, underscore, look number. "101_1" matches in full; "101" and
// "_101_1" do not.
const std::regex kIndex("[0-9]+_[0-9]+");

// "101_2" gives 101. Without an underscore the whole text is converted. std::stoi throws on text
// with no leading number and on overflow, and both come back as -1.
int itemNumber(const std::string& index) {
  size_t u = index.find('_');
  try {
    return std::stoi(index.substr(0, u));
  } catch (...) {
    return -1;
  }
}

// What the build generated: folder -> sprite names, and whether the folder is an atlas.
class Generated {
public:
  explicit Generated(fs::path root) : root_(std::move(root)) {}
  bool has(const std::string& folder, const std::string& name) { return load(folder).names.count(name) > 0; }
  bool atlas(const std::string& folder) { return load(folder).atlas; }
  size_t count(const std::string& folder) { return load(folder).names.size(); }

private:
  struct Folder {
    std::set<std::string> names;
    bool atlas = false;
  };
  // Reads a folder's lists on first use and keeps the result, even when it is empty. A missing or
  // unparsable list therefore shows up as unknown sprites or a count of 0, not as an exception.
  // The returned reference stays valid because std::map does not move its elements when others are
  // added.
  Folder& load(const std::string& folder) {
    auto it = folders_.find(folder);
    if (it != folders_.end()) return it->second;
    Folder f;
    fs::path dir = root_ / folder;
    // With exceptions turned off in the parser, broken JSON gives a discarded value, which fails
    // the is_object test below.
    if (std::ifstream in(dir / "_sprites.json"); in) {
      json j = json::parse(in, nullptr, false);
      if (j.is_object())
        for (auto& [k, v] : j.items()) f.names.insert(k);
    }
    if (std::ifstream in(dir / "_atlas.json"); in) {
      json j = json::parse(in, nullptr, false);
      // Indexing a missing "sprites" key on this non-const object inserts null, which is not an
      // object, so the folder is then not marked as an atlas. Atlas names join the loose ones in
      // the same set.
      if (j.is_object() && j["sprites"].is_object()) {
        f.atlas = true;
        for (auto& [k, v] : j["sprites"].items()) f.names.insert(k);
      }
    }
    return folders_[folder] = std::move(f);
  }
  fs::path root_;
  std::map<std::string, Folder> folders_;
};

// Keeps references to the report and the sprite cache, so both must outlive it. The other members
// describe the file being checked and are overwritten for the next one.
class Checker {
public:
  Checker(Report& r, Generated& g) : r_(r), gen_(g) {}

  // Prefixes file_, so each public check sets that member before it reports anything. It returns
  // nothing, which lets void methods leave with "return error(...)".
  void error(const std::string& where, const std::string& what) { r_.errors.push_back(file_ + ": " + where + ": " + what); }

  // Checks one category file: header first, then each item and its colour variants through entry,
  // then the rules by position and by category. Header faults that would make the item checks
  // meaningless end it early.
  void catalogue(const fs::path& path) {
    file_ = path.filename().string();
    std::ifstream in(path);
    // The last argument lets the parser skip comments in the JSON.
    json doc = json::parse(in, nullptr, false, true);
    if (doc.is_discarded() || !doc.is_object()) return error("file", "not valid JSON");
    int cat = doc.value("category", 0);
    std::string code = doc.value("code", ""), list = doc.value("list", "");
    if (prefixLength(cat) == 0) return error("header", "category must be 1 to 16");
    // A missing prefix reads as -1 and so never matches. The check carries on after this error,
    // because the names are cut with the table's length, not the file's.
    if (doc.value("prefix", -1) != prefixLength(cat))
      error("header", "prefix must be " + std::to_string(prefixLength(cat)) + " for category " + std::to_string(cat));
    if (!doc.contains("items") || !doc["items"].is_array()) return error("header", "no items list");
    const json& folders = doc.value("folders", json::object());
    folderImage_ = folders.value("Image", ""), folderBack_ = folders.value("ImageBack", ""), folderThumb_ = folders.value("Thumb", "");
    cat_ = cat;
    // Prefixes learnt from the previous file would make every name in this category look wrong.
    prefixes_.clear();
    // Two maps because a variant may repeat its own item's index: an item 101_1 whose first colour
    // is also 101_1 is no duplicate. Items are compared with items, and looks with looks.
    std::map<std::string, std::string> itemIndex, lookIndex; // index -> entry
    const json& items = doc["items"];
    int looks = 0;
    for (size_t i = 0; i < items.size(); ++i) {
      const json& it = items[i];
      std::string where = list + "[" + std::to_string(i) + "]";
      if (!it.is_object()) {
        error(where, "not an object");
        continue;
      }
      // A provisional index, used just to label messages before entry has validated the record.
      // Names no longer than the prefix give an empty guess, as substr throws when it starts past
      // the end.
      std::string guess = cat == 16 ? it.value("index", "") : it.value("Image", "");
      if (cat != 16) guess = guess.size() > size_t(prefixLength(cat)) ? guess.substr(size_t(prefixLength(cat))) : "";
      if (std::regex_match(guess, kIndex)) where += " (" + guess + ")";
      std::string index = entry(where, it, true);
      if (!index.empty()) {
        if (auto d = itemIndex.find(index); d != itemIndex.end()) error(where, "duplicate index " + index + ", also " + d->second);
        else itemIndex[index] = where;
      }
      // A missing isLock counts as locked here, so the first item has to state false explicitly.
      if (i == 0 && it.value("isLock", true)) error(where, "the first item of every category is owned from the start (isLock false)");
      if (!it.contains("color") || !it["color"].is_array()) {
        error(where, "has no color list (write \"color\": [] for a single look)");
        continue;
      }
      const json& cols = it["color"];
      // An item without variants counts as one look, and one with three variants as three.
      looks += std::max<int>(1, int(cols.size()));
      // An item with an empty color list is itself the look, so its index must also be unique
      // among the variants of other items.
      if (cols.empty() && !index.empty()) lookIndex[index] = where;
      for (size_t c = 0; c < cols.size(); ++c) {
        std::string vw = where + " color[" + std::to_string(c) + "]";
        if (!cols[c].is_object()) {
          error(vw, "not an object");
          continue;
        }
        std::string vi = entry(vw, cols[c], false);
        // The first variant is the look an item is worn in once owned: locking it would ask for a
        // colour unlock right after the item was bought.
        if (c == 0 && cols[c].value("isLock", false))
          error(vw, "the first colour of an item is worn with the item, so it cannot be locked (isLock false)");
        if (vi.empty()) continue;
        // Variant 101_3 belongs under item 101_1, while 102_1 there is an error. The test is
        // skipped when the item's own index could not be derived.
        if (itemNumber(vi) != itemNumber(index) && !index.empty())
          error(vw, "variant " + vi + " does not carry its item's number " + std::to_string(itemNumber(index)));
        if (auto d = lookIndex.find(vi); d != lookIndex.end()) error(vw, "duplicate index " + vi + ", also " + d->second);
        else lookIndex[vi] = vw;
      }
      rules(where, i, index, it);
    }
    // Runs after the loop because it looks for missing numbers, which needs the complete index
    // map.
    categoryRules(itemIndex, items);
    r_.counts[code] = {int(items.size()), looks};
  }

  // Checks the drawing order of the character's layers, then the accessory exceptions, and last
  // the body and background sprites.
  void layers(const fs::path& path) {
    file_ = path.filename().string();
    std::ifstream in(path);
    json doc = json::parse(in, nullptr, false, true);
    if (doc.is_discarded() || !doc.is_object()) return error("file", "not valid JSON");
    const json& l = doc.value("layers", json::object());
    // A missing order is reported and then treated as 0, so the comparisons go on and can add
    // follow-up errors. A layer used in two comparisons is looked up, and reported, twice.
    auto order = [&](const std::string& n) -> int {
      if (!l.contains(n) || !l[n].contains("order") || !l[n]["order"].is_number_integer()) {
        error("layers", "missing the sorting order of " + n);
        return 0;
      }
      return l[n]["order"];
    };
    // back to front, as the character must stack
    const std::vector<std::string> stack = {"Bg", "Bg11", "HairBack", "TopBack", "BodyLower", "BodyUpper", "BodyHead"};
    // Comparing neighbours is enough, since strictly rising pairs put the whole list in order.
    // Equal orders are refused.
    for (size_t i = 1; i < stack.size(); ++i)
      if (order(stack[i - 1]) >= order(stack[i])) error("layers", stack[i - 1] + " must sort behind " + stack[i]);
    // The face parts are each held in front of the head, with no order required among themselves.
    int head = order("BodyHead");
    for (auto n : {"Eye", "Eyebrow", "Mouth"})
      if (order(n) <= head) error("layers", std::string(n) + " must sort in front of BodyHead");
    const std::vector<std::string> clothes = {"Shoes", "Pants", "Onepiece", "TopFront"};
    for (size_t i = 1; i < clothes.size(); ++i)
      if (order(clothes[i - 1]) >= order(clothes[i])) error("layers", clothes[i - 1] + " must sort behind " + clothes[i]);
    int hair = order("HairFront"), f = order("AccF_Front"), top = order("TopFront");
    for (auto n : {"AccA_Front", "AccB_Front", "AccC_Front", "AccD_Front", "AccE_Front", "AccG_Front"}) {
      // Both bounds are exclusive, so there must be a free order between the two: with HairFront
      // at 4 and TopFront at 2, only 3 passes.
      int o = order(n);
      if (o <= top || o >= hair) error("layers", std::string(n) + " must sort between TopFront and HairFront");
    }
    if (f != 1) error("layers", "AccF_Front sorts at 1 (over the face, under the bangs)");
    // The rfind call with position 0 is a starts-with test. A rule with an unknown layer still has
    // its fields checked, so it can produce two errors.
    for (const json& rule : doc.value("itemOrders", json::array())) {
      std::string layer = rule.value("layer", "");
      if (!l.contains(layer) || layer.rfind("Acc", 0) != 0 || layer == "AccF_Front")
        error("itemOrders", "'" + layer + "' is not an accessory group's layer (accessory F has accFOverHair)");
      if (!rule.contains("order") || !rule["order"].is_number_integer() || !rule.value("items", json()).is_array())
        error("itemOrders", layer + ": needs \"items\" (item numbers) and an integer \"order\"");
    }
    const json& over = doc.value("accFOverHair", json::object());
    // A missing section reads as order 0 and an empty list, and fails both checks. The items
    // comparison depends on order: [113, 110] is refused.
    if (over.value("order", 0) != 5) error("accFOverHair", "the hats 110 and 113 sort at 5");
    if (over.value("items", json::array()) != json::array({110, 113})) error("accFOverHair", "items must be [110, 113]");
    // With AccF_Front at 1, this leaves 2, 3 or 4 for HairFront.
    if (!(f < hair && hair < 5)) error("layers", "HairFront must sort between AccF_Front (1) and the hats (5)");
    const json& b = doc.value("body", json::object());
    std::string folder = b.value("folder", "");
    for (auto key : {"BodyHead", "BodyLower"})
      if (!gen_.has(folder, b.value(key, ""))) error("body", std::string("unknown sprite for ") + key);
    const json& tt = b.value("BodyTopType", json::array());
    if (tt.size() != 2) error("body", "BodyTopType needs the two body-upper variants");
    // The type test comes first because get<std::string> throws on any other JSON type.
    for (auto& s : tt)
      if (!s.is_string() || !gen_.has(folder, s.get<std::string>())) error("body", "unknown BodyTopType sprite");
    const json& bg = doc.value("background", json::object());
    if (!gen_.has(bg.value("defaultFolder", ""), bg.value("default", ""))) error("background", "unknown default sprite");
    if (!gen_.has(bg.value("overlayFolder", ""), bg.value("overlay", ""))) error("background", "unknown overlay sprite Bg11");
    if (bg.value("tints", json::array()).size() != 12) error("background", "the default background has twelve tints");
  }

  // The paths are relative to the sprite root. An absent folder, an unreadable list and an empty
  // one all count as 0 and give the same message.
  void previewFolders() {
    file_ = "generated sprites";
    for (auto f : {"coordi_list/hair/front", "coordi_list/hair/back", "coordi_list/eyebrow", "coordi_list/eye",
                   "coordi_list/mouth", "coordi_list/top/front", "coordi_list/top/back", "coordi_list/pants",
                   "coordi_list/onepiece", "coordi_list/shoes", "coordi_list/acc", "item_list/bg"})
      if (gen_.count(f) == 0) error(f, "the title preview's folder is missing or empty");
  }

private:
  // Checks one item or variant record; returns its index ("" when it has none).
  std::string entry(const std::string& where, const json& e, bool isItem) {
    // Reports a missing field but returns an empty text, so the rest of the record is still
    // checked in the same pass.
    auto str = [&](const char* k) -> std::string {
      if (!e.contains(k) || !e[k].is_string()) {
        error(where, std::string("missing text field ") + k);
        return "";
      }
      return e[k];
    };
    for (auto k : {"isLock", "isNew"})
      if (!e.contains(k) || !e[k].is_boolean()) error(where, std::string("missing true/false field ") + k);
    // Stays 0 when Type is invalid, so the price is then judged by the lenient default rule.
    int type = 0;
    if (!e.contains("Type") || !e["Type"].is_number_integer() || e["Type"] < 0 || e["Type"] > 5) error(where, "Type must be 0 to 5");
    else type = e["Type"];
    // A price that is absent or not text is reported below as missing and is not parsed, which
    // gives one error instead of two.
    std::string price = e.contains("Price") && e["Price"].is_string() ? e["Price"].get<std::string>() : "";
    if (!e.contains("Price") || !e["Price"].is_string()) error(where, "missing text field Price");
    else if (!priceParses(type, price))
      error(where, "price '" + price + "' does not parse for way " + std::to_string(type) +
                       (type == 3 ? " (a number, or coins/jewels such as 300/5)" : " (a number)"));
    std::string image = str("Image"), thumb = str("Thumb");
    // ImageBack is optional, so it is read without str and its absence is no error.
    std::string back = e.contains("ImageBack") && e["ImageBack"].is_string() ? e["ImageBack"].get<std::string>() : "";
    if (!image.empty() && !gen_.has(folderImage_, image)) error(where, "unknown sprite " + folderImage_ + "/" + image);
    if (!back.empty() && !gen_.has(folderBack_, back)) error(where, "unknown sprite " + folderBack_ + "/" + back);
    if (!thumb.empty() && !gen_.has(folderThumb_, thumb)) error(where, "unknown sprite " + folderThumb_ + "/" + thumb);
    const size_t p = size_t(prefixLength(cat_));
    // Cuts a sprite name after p characters and returns the rest as its index, or an empty text
    // after reporting a fault. p is at least 15 here because catalogue has already turned away
    // invalid categories, so head is never empty.
    auto derived = [&](const std::string& name, const char* field) -> std::string {
      if (name.size() <= p) {
        error(where, std::string(field) + " '" + name + "' is not longer than its " + std::to_string(p) + "-character prefix");
        return "";
      }
      std::string idx = name.substr(p), head = name.substr(0, p);
      // every name of one field shares one prefix; a shorter one shifts its index into view
      std::string& common = prefixes_[field];
      // The first name seen for a field sets the prefix that the file's later names are held to.
      if (common.empty()) common = head;
      // The digit test catches a prefix one character short. "101_1" would then be cut as "1" and
      // "01_1", and the second part still looks like a valid index.
      if (head != common || std::isdigit(static_cast<unsigned char>(head.back()))) {
        error(where, std::string(field) + " '" + name + "' does not have the category's " + std::to_string(p) +
                         "-character prefix '" + common + "'");
        return "";
      }
      // Catches the opposite case: a prefix one character too long leaves something like "_101_1".
      if (!std::regex_match(idx, kIndex)) {
        error(where, std::string(field) + " '" + name + "' does not end in an index after exactly " + std::to_string(p) +
                         " characters (it gives '" + idx + "')");
        return "";
      }
      return idx;
    };
    // Backgrounds differ from the other categories: the item states its index outright, and a
    // variant's is derived from Thumb, not Image.
    if (cat_ == 16) {
      if (isItem) {
        std::string idx = e.contains("index") && e["index"].is_string() ? e["index"].get<std::string>() : "";
        if (!std::regex_match(idx, kIndex)) error(where, "a background item carries its own index such as \"101_1\"");
        return std::regex_match(idx, kIndex) ? idx : "";
      }
      return thumb.empty() ? "" : derived(thumb, "Thumb"); // variants are named by their thumbnail
    }
    if (image.empty()) return "";
    std::string idx = derived(image, "Image");
    if (!idx.empty()) {
      // The index from Image is the reference. If derived rejects the other name it returns an
      // empty text, which also differs, so that name gets a second message here.
      if (!back.empty() && derived(back, "ImageBack") != idx) error(where, "ImageBack '" + back + "' names another index");
      if (!thumb.empty() && derived(thumb, "Thumb") != idx) error(where, "Thumb '" + thumb + "' names another index");
    }
    return idx;
  }

  // Applies the rules tied to a background's place in the list. pos counts from 0 and is not the
  // item number; other categories pass through untouched.
  void rules(const std::string& where, size_t pos, const std::string& index, const json& it) {
    if (cat_ == 16 && it.contains("color") && it["color"].is_array()) {
      // The colour list draws variants of 19, 23, 39 and 46 in simple mode and everything else
      // (but 0) tiled without the overlay, so only those positions may have variants.
      bool variants = it["color"].size() > 1;
      // Allows positions 0 to 5, 7 to 15, 19, 23, 39 and 46. Elsewhere a list with a single colour
      // still passes, as it offers no choice of variant.
      bool allowed = pos == 0 || (pos < 16 && pos != 6) || pos == 19 || pos == 23 || pos == 39 || pos == 46;
      if (variants && !allowed) error(where, "background position " + std::to_string(pos) + " cannot have colour variants");
      std::string img = it.value("Image", "");
      if (pos >= 16 && !img.empty() && gen_.atlas(folderImage_)) error(where, "large pictures load one by one, not from an atlas");
      if (pos == 0 && it["color"].size() != 12) error(where, "the default background has twelve colour variants (the tints)");
    }
    (void)index;
  }

  void categoryRules(const std::map<std::string, std::string>& items, const json& list) {
    // True when any look number exists for n, so 105_2 alone satisfies 105.
    auto number = [&](int n) {
      for (auto& [idx, w] : items)
        if (itemNumber(idx) == n) return true;
      return false;
    };
    if (cat_ >= 1 && cat_ <= 6 && !items.count("101_1")) error("items", "the default \"101_1\" is missing");
    if (cat_ == 3) {
      for (int n = 101; n <= 172; ++n)
        if (!number(n)) error("items", "eye " + std::to_string(n) + " is missing (eyes are 101 to 172)");
      // 101 to 172 is 72 numbers. Together with the loop above, a count of 72 means one index per
      // number, so an extra 101_2 is refused as well.
      if (items.size() != 72) error("items", "eyes are exactly 101 to 172");
      // The item map holds no colours, so these eyes are found again in the list itself. 21 is the
      // prefix length of category 3, and the size test keeps substr within the name.
      for (int n : {120, 121, 122, 131, 132, 137, 163, 166, 172})
        for (auto& it : list)
          if (it.is_object() && it.value("Image", "").size() > 21 && itemNumber(it.value("Image", "").substr(21)) == n &&
              it.value("color", json::array()).size() > 1)
            error("items", "eye " + std::to_string(n) + " does not blink, so it cannot have colour variants that would");
    }
    // Numbers beyond 124 are accepted; unlike the eyes, there is no check on the total.
    if (cat_ == 7)
      for (int n = 101; n <= 124; ++n)
        if (!number(n)) error("items", "one-piece " + std::to_string(n) + " is missing (one-pieces are 101 to 124)");
    if (cat_ == 14)
      for (int n : {110, 113})
        if (!number(n)) error("items", "accessory F " + std::to_string(n) + " (a hat over the bangs) is missing");
  }

  Report& r_;
  Generated& gen_;
  std::string file_, folderImage_, folderBack_, folderThumb_;
  std::map<std::string, std::string> prefixes_; // field -> the prefix its first name used
  int cat_ = 0;
};

} // namespace

// Reports files in name order, then categories without a file, then layers and preview folders.
Report run(const fs::path& catalogueDir, const fs::path& spritesDir) {
  Report r;
  Generated gen(spritesDir);
  Checker c(r, gen);
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(catalogueDir, ec))
    if (e.path().extension() == ".json" && e.path().filename() != "layers.json") files.push_back(e.path());
  // Leaves at once, since an unlistable folder would otherwise add an error for each of the 16
  // categories.
  if (ec) {
    r.errors.push_back(catalogueDir.string() + ": cannot list the catalogue folder");
    return r;
  }
  std::sort(files.begin(), files.end());
  std::set<int> seen;
  for (auto& f : files) {
    c.catalogue(f);
    // catalogue returns nothing, so the file is parsed again to learn its category. A file with
    // broken JSON adds nothing to seen, and its category is then also reported as having no file.
    std::ifstream in(f);
    json j = json::parse(in, nullptr, false, true);
    if (j.is_object()) {
      int cat = j.value("category", 0);
      if (!seen.insert(cat).second) r.errors.push_back(f.filename().string() + ": header: category " + std::to_string(cat) + " is listed twice");
    }
  }
  for (int cat = 1; cat <= 16; ++cat)
    if (!seen.count(cat)) r.errors.push_back(catalogueDir.string() + ": category " + std::to_string(cat) + " has no catalogue file");
  if (fs::exists(catalogueDir / "layers.json")) c.layers(catalogueDir / "layers.json");
  else r.errors.push_back("layers.json: missing");
  c.previewFolders();
  return r;
}

} // namespace validate
