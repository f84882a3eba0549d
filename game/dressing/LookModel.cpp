/*
 * Reads looks from the store, computes what a change does to one, and finds the catalogue entries
 * and sprites that index strings name. A change runs from a LookSnapshot through LookModel::Apply,
 * which works on a copy and records each part it touches; KeysToStore then narrows the result to
 * those parts for WriteLook. LookModel itself writes nothing to the store. Key spelling is shared
 * by everything here: LookKey builds it and LookIn takes it apart, so the two have to change
 * together.
 */
#include "game/dressing/LookModel.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "engine/content/SceneFile.hpp"
#include "engine/core/ContentDirs.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/render/Graphics.hpp"

namespace game {

namespace {
constexpr const char* kDefaultItem = "101_1";
// The places on the figure that one thing of a multi-select group fills (catalogue/layers.json,
// "places"): category -> item number -> place. Read once per content folder.
using Places = std::map<int, std::map<int, std::string>>;
// The lock covers the file read too, so a second caller waits for a filled table. References into
// a std::map stay valid when other folders are added, and a table is not changed after its first
// fill, so the result can be used after the lock is released. A failed read is also kept: whatever
// was read before the error stays, and the file is not tried again.
const Places& places() {
  static std::mutex mutex;
  static std::map<std::string, Places> byFolder;
  eng::World* world = eng::World::currentOrNull();
  const std::string file = world ? eng::ContentFile(*world, "catalogue/layers.json")
                                 : (eng::DefaultContentDir() / "catalogue/layers.json").string();
  std::lock_guard lock(mutex);
  auto [it, fresh] = byFolder.try_emplace(file);
  if (!fresh) return it->second;
  try {
    const nlohmann::json doc = eng::ReadJsonFile(file, "catalogue/layers.json");
    const nlohmann::json table = doc.value("places", nlohmann::json::object());
    for (auto& [category, byPlace] : table.items()) {
      // Keys beginning with an underscore are skipped before std::stoi sees them; it would throw
      // on such a key and end the reading of the whole table.
      if (category.empty() || category[0] == '_' || !byPlace.is_object()) continue;
      for (auto& [place, items] : byPlace.items())
        for (auto& n : items)
          if (n.is_number_integer()) it->second[std::stoi(category)][n.get<int>()] = place;
    }
  } catch (const std::exception& e) {
    eng::log::error("look", e.what());
  }
  return it->second;
}

// The item number of an index string ("107" of "107_2"); -1 for none.
int itemNumber(const std::string& index) {
  int n = 0;
  size_t i = 0;
  for (; i < index.size() && index[i] >= '0' && index[i] <= '9'; ++i) n = n * 10 + (index[i] - '0');
  return i == 0 ? -1 : n;
}

std::string fallbackOf(int category) {
  const CategoryInfo* info = Category(category);
  return info ? std::string(info->fallback) : std::string("-1");
}
}  // namespace

// An unknown category gives an empty key. A multi-select key always carries a number, so a
// negative position is written as 0, while a single category ignores the position.
std::string LookKey(const std::string& prefix, int category, int itemPosition) {
  const CategoryInfo* c = Category(category);
  if (!c) return {};
  std::string key = prefix + std::string(c->suffix);
  if (c->multiSelect) key += std::to_string(itemPosition < 0 ? 0 : itemPosition);
  return key;
}

bool IsSlotPrefix(const std::string& prefix, int slotCount) {
  if (prefix == "Temp") return true;
  // Six digits at most keeps n at 999999 or below, so the sum below cannot overflow an int. With
  // six slots "5" passes, while "6" and "05" do not.
  if (prefix.empty() || prefix.size() > 6) return false;
  if (prefix.size() > 1 && prefix[0] == '0') return false;  // numbers in keys have no leading zeros
  int n = 0;
  for (char c : prefix) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  return n < slotCount;
}

std::string SafeSlotPrefix(const std::string& prefix, int slotCount) {
  return IsSlotPrefix(prefix, slotCount) ? prefix : std::string("Temp");
}

std::string CurrentSlotPrefix() { return SafeSlotPrefix(eng::Prefs::GetString("currentSlot", "Temp")); }

void ForEachLookKey(const std::function<int(int category)>& itemCount,
                    const std::function<void(int category, int itemPosition, const std::string& fallback)>& f) {
  for (const CategoryInfo& info : kCategories) {
    const std::string fallback(info.fallback);
    if (!info.multiSelect) {
      f(info.number, -1, fallback);
      continue;
    }
    for (int i = 0, n = itemCount(info.number); i < n; ++i) f(info.number, i, fallback);
  }
}

// The result holds a key for each part even when the store has none, which lets two snapshots be
// compared as drawn looks.
LookSnapshot ReadLook(const eng::Store& store, const ClothesDB& db, const std::string& prefix) {
  LookSnapshot look;
  ForEachLookKey([&](int n) { return static_cast<int>(db.List(n).size()); },
                 [&](int category, int position, const std::string& fallback) {
                   const std::string key = LookKey(prefix, category, position);
                   look[key] = store.GetString(key, fallback);
                 });
  return look;
}

bool WriteLook(eng::Store& store, const LookSnapshot& look) {
  bool changed = false;
  for (const auto& [key, value] : look) {
    // HasKey is needed beside the comparison: an absent key reads as "" here and would otherwise
    // pass for a stored empty value.
    if (store.HasKey(key) && store.GetString(key, "") == value) continue;
    store.SetString(key, value);
    changed = true;
  }
  // Saved once after all the keys, and not at all when the store already held the look.
  if (changed) eng::Prefs::Save(store);
  return changed;
}

// The snapshot's values of one prefix laid out by category and position once, so the rigs and
// the lists read a part without building its key.
LookSource LookIn(const LookSnapshot& look, const std::string& prefix) {
  using Table = std::array<std::vector<std::optional<std::string>>, kCategoryCount + 1>;  // [category][position + 1]
  // Shared by the returned function and its copies, so the source stays usable after the snapshot
  // is gone, and copying it does not copy the table.
  auto table = std::make_shared<Table>();
  const std::string head = prefix + "_";
  // The map is sorted, so the keys of one prefix lie together and the loop can stop at the first
  // that differs. The underscore in head keeps prefix "1" from taking in the keys of "10".
  for (auto it = look.lower_bound(head); it != look.end() && it->first.compare(0, head.size(), head) == 0; ++it) {
    const std::string_view suffix = std::string_view(it->first).substr(prefix.size());
    for (const CategoryInfo& info : kCategories) {
      if (suffix.rfind(info.suffix, 0) != 0) continue;
      const std::string_view rest = suffix.substr(info.suffix.size());
      int position = -1;
      if (info.multiSelect) {
        // The limit of four digits also bounds how far a stray key can grow the row below. "7" is
        // accepted; "07" and "12345" are not.
        if (rest.empty() || rest.size() > 4 || rest.find_first_not_of("0123456789") != std::string_view::npos ||
            (rest.size() > 1 && rest[0] == '0'))
          continue;  // only the spelling the key is written in
        position = std::stoi(std::string(rest));
      } else if (!rest.empty()) {
        // Text left over after a single category's suffix means the key is not this category's, so
        // the search goes on to the next one.
        continue;
      }
      auto& row = (*table)[static_cast<size_t>(info.number)];
      // Shifted by one so that the -1 of single categories lands at 0: position 7 of a group is
      // kept at 8.
      const size_t at = static_cast<size_t>(position + 1);
      if (row.size() <= at) row.resize(at + 1);
      row[at] = it->second;
      break;
    }
  }
  return [table](int category, int position) {
    if (category >= 1 && category <= kCategoryCount && position >= -1) {
      const auto& row = (*table)[static_cast<size_t>(category)];
      const size_t at = static_cast<size_t>(position + 1);
      // Gaps in a row are empty optionals, so a position that was never stored falls through to
      // the fallback just like one past the end.
      if (at < row.size() && row[at]) return *row[at];
    }
    return fallbackOf(category);
  };
}

LookSource StoredLook(const eng::Store& store, const std::string& prefix) {
  // Holds the store by reference and reads it at each call, so later writes show through and the
  // store must outlive the returned function. LookIn differs on both counts.
  return [&store, prefix](int category, int position) {
    return store.GetString(LookKey(prefix, category, position), fallbackOf(category));
  };
}

// ---------------------------------------------------------------- the rules of a change

LookModel::LookModel(const ClothesDB& db, std::string prefix) : db_(db), prefix_(std::move(prefix)) {}

std::string LookModel::Worn(const LookSnapshot& look, int category, int position) const {
  auto it = look.find(LookKey(prefix_, category, position));
  return it != look.end() ? it->second : fallbackOf(category);
}

// The category numbers are written out, so a category missing from these lists would be left out
// of resets, replacements and adoptions. Multi-select groups get one part for each catalogue item,
// locked or not.
std::vector<LookPart> LookModel::Parts() const {
  std::vector<LookPart> parts;
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 14}) parts.push_back({n, -1});
  for (int n : {9, 10, 11, 12, 13, 15})
    for (int i = 0, count = static_cast<int>(db_.List(n).size()); i < count; ++i) parts.push_back({n, i});
  parts.push_back({kBackgroundCategory, -1});
  return parts;
}

LookSnapshot LookModel::Defaults() const {
  LookSnapshot look;
  for (const LookPart& p : Parts()) look[LookKey(prefix_, p.category, p.position)] = fallbackOf(p.category);
  return look;
}

// The way Apply's wear and take-off rules and Adopt write to an edit. It keeps look and parts in
// step: a part is listed once, at its first write, even if a later rule writes it again, and
// KeysToStore then picks up the last value.
void LookModel::set(LookEdit& edit, int category, int position, const std::string& value) const {
  edit.look[LookKey(prefix_, category, position)] = value;
  const LookPart part{category, position};
  if (std::find(edit.parts.begin(), edit.parts.end(), part) == edit.parts.end()) edit.parts.push_back(part);
}

// The always-worn categories go back to their default item, the optional ones are emptied; a
// one-piece leaves the default top and pants behind it.
void LookModel::takeOff(LookEdit& edit, int category, int position) const {
  const CategoryInfo* info = Category(category);
  // Only the given item of a group comes off; the others stay on.
  if (info && info->multiSelect) {
    set(edit, category, position, "-1");
    return;
  }
  switch (category) {
    case 7:
      set(edit, 7, -1, "-1");
      set(edit, 5, -1, kDefaultItem);
      set(edit, 6, -1, kDefaultItem);
      break;
    case 8:
    case 14:
      set(edit, category, -1, "-1");
      break;
    default:  // hair, eyebrow, eye, mouth, top, pants, background
      set(edit, category, -1, kDefaultItem);
      break;
  }
}

// A one-piece replaces top and pants; a top or pants replaces a one-piece, and the other half
// of the outfit comes back as its default.
// What else of the group fills the place the thing at `position` takes comes off.
void LookModel::freePlace(LookEdit& edit, int category, int position) const {
  auto table = places().find(category);
  // A group without a table has no places to compete for, so its items are worn side by side
  // without limit.
  if (table == places().end()) return;
  const auto& list = db_.List(category);
  auto placeOf = [&](int p) -> const std::string* {
    if (p < 0 || p >= static_cast<int>(list.size())) return nullptr;
    // Places are listed by item number, so the variant part is dropped first: "107_2" is looked up
    // as 107.
    auto it = table->second.find(itemNumber(list[static_cast<size_t>(p)].index));
    return it == table->second.end() ? nullptr : &it->second;
  };
  const std::string* place = placeOf(position);
  // A thing with no listed place displaces nothing, and for the same reason is not displaced by
  // others.
  if (!place) return;
  // The thing just put on has to be skipped, since it fills the very place being freed and would
  // be taken off again.
  for (int p = 0; p < static_cast<int>(list.size()); ++p)
    if (p != position && Worn(edit.look, category, p) != "-1")
      if (const std::string* other = placeOf(p); other && *other == *place) set(edit, category, p, "-1");
}

void LookModel::putOn(LookEdit& edit, int category, const std::string& index) const {
  set(edit, category, -1, index);
  // The one-piece test matters: without one, putting on a top leaves the worn pants alone. With
  // one worn, a new top empties category 7 and sets category 6 to "101_1".
  if ((category == 5 || category == 6) && Worn(edit.look, 7) != "-1") {
    set(edit, 7, -1, "-1");
    set(edit, category == 5 ? 6 : 5, -1, kDefaultItem);
  }
  if (category == 7) {
    set(edit, 5, -1, "-1");
    set(edit, 6, -1, "-1");
  }
}

LookEdit LookModel::Apply(const LookSnapshot& look, const LookChange& change) const {
  LookEdit edit;
  // Starting from a copy with outcome Nothing means each early return below hands back the look
  // unchanged, with no parts to store.
  edit.look = look;
  const CategoryInfo* info = Category(change.category);
  switch (change.kind) {
    case LookChange::Kind::Wear:
    case LookChange::Kind::Colour: {
      // "-1" names nothing to wear.
      if (!info || change.index == "-1" || db_.List(change.category).empty()) return edit;
      const int n = change.category;
      int position = -1;
      if (info->multiSelect) {
        position = ResolveItemPosition(db_.List(n), change.index);
        if (position < 0) return edit;
      }
      edit.worn = {n, position};
      // The position of the tapped item in its list. For single categories worn.position stays -1,
      // so this is where the caller finds it.
      edit.item = info->multiSelect ? position : std::max(0, ResolveItemPosition(db_.List(n), change.index));
      // Compares the whole index, variant included, against the look before the change: with
      // "107_1" worn, "107_2" is put on in its place, while a second "107_1" takes it off.
      if (Worn(look, n, position) == change.index) {
        edit.outcome = LookEdit::Outcome::TookOff;
        takeOff(edit, n, position);
      } else {
        edit.outcome = LookEdit::Outcome::PutOn;
        if (info->multiSelect) {
          set(edit, n, position, change.index);
          freePlace(edit, n, position);
        } else {
          putOn(edit, n, change.index);
        }
        edit.backgroundFromColourList = change.kind == LookChange::Kind::Colour && n == kBackgroundCategory;
      }
      return edit;
    }
    case LookChange::Kind::TakeOff:
      // A group needs a valid catalogue position to know which item to remove; for a single
      // category the position is ignored.
      if (!info || (info->multiSelect && (change.position < 0 || change.position >= static_cast<int>(db_.List(change.category).size()))))
        return edit;
      edit.outcome = LookEdit::Outcome::TookOff;
      edit.worn = {change.category, info->multiSelect ? change.position : -1};
      // Looks up the worn item in the look from before the change, because takeOff is about to
      // overwrite that value.
      edit.item = info->multiSelect ? change.position : std::max(0, ResolveItemPosition(db_.List(change.category), Worn(look, change.category)));
      takeOff(edit, edit.worn.category, edit.worn.position);
      return edit;
    case LookChange::Kind::ResetAll:
      // Built from the fallbacks alone; nothing of the incoming look is carried over.
      edit.look = Defaults();
      edit.parts = Parts();
      edit.outcome = LookEdit::Outcome::Whole;
      return edit;
    case LookChange::Kind::Replace:
      // Parts absent from the replacement become their fallback instead of keeping the old value,
      // so the earlier look does not show through.
      for (const LookPart& p : Parts()) edit.look[LookKey(prefix_, p.category, p.position)] = Worn(change.replacement, p.category, p.position);
      edit.parts = Parts();
      edit.outcome = LookEdit::Outcome::Whole;
      return edit;
  }
  return edit;
}

LookEdit LookModel::Adopt(const LookSnapshot& look, const LookSource& shown) const {
  LookEdit edit;
  edit.look = look;
  edit.outcome = LookEdit::Outcome::Whole;
  for (const LookPart& p : Parts()) {
    const std::string value = shown(p.category, p.position);
    // Categories 1 to 4 and the background are copied whatever their value; for the rest "-1"
    // counts as empty and leaves the look's own value in place.
    const bool alwaysSet = p.category <= 4 || p.category == kBackgroundCategory;
    if (alwaysSet || value != "-1") set(edit, p.category, p.position, value);
  }
  return edit;
}

// Leaves out keys the edit did not touch, even though edit.look holds the whole look.
LookSnapshot LookModel::KeysToStore(const LookEdit& edit) const {
  LookSnapshot keys;
  for (const LookPart& p : edit.parts) {
    std::string key = LookKey(prefix_, p.category, p.position);
    auto it = edit.look.find(key);
    const std::string value = it != edit.look.end() ? it->second : fallbackOf(p.category);
    keys[std::move(key)] = value;
  }
  return keys;
}

// ---------------------------------------------------------------- the catalogue side

int ResolveItemPosition(const std::vector<ClothesDB::Item>& list, const std::string& index) {
  if (index == "-1") return -1;
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& item = list[i];
    // An item with variants is matched by its variants only; its own index is not compared.
    if (item.color.empty()) {
      if (item.index == index) return static_cast<int>(i);
      continue;
    }
    for (const auto& c : item.color)
      if (c.index == index) return static_cast<int>(i);
  }
  // Zero means both "the first item" and "no match", so the result alone cannot show that an index
  // is unknown.
  return 0;
}

int ResolveColorPosition(const ClothesDB::Item& item, const std::string& index) {
  for (size_t j = 0; j < item.color.size(); ++j)
    if (item.color[j].index == index) return static_cast<int>(j);
  return 0;
}

const ClothesDB::Color& EntryOf(const ClothesDB::Item& item, int colorPosition) {
  // The returned reference points into the item passed in, so it is valid only as long as that
  // item is.
  if (item.color.empty()) return item;
  if (colorPosition < 0 || colorPosition >= static_cast<int>(item.color.size())) colorPosition = 0;
  return item.color[static_cast<size_t>(colorPosition)];
}

const ClothesDB::Color* ResolveEntry(const ClothesDB& db, int category, const std::string& index) {
  const auto& items = db.List(category);
  if (items.empty()) return nullptr;
  // The -1 that stands for "nothing worn" is raised to 0 here, so "-1" yields the first item's
  // entry. A caller that wants nothing drawn has to test for "-1" itself.
  const auto& item = items[static_cast<size_t>(std::max(0, ResolveItemPosition(items, index)))];
  return &EntryOf(item, ResolveColorPosition(item, index));
}

eng::Sprite ThumbSprite(const ClothesDB& db, int category, const std::string& index) {
  const auto& items = db.List(category);
  const int k = ResolveItemPosition(items, index);
  // Unlike EntrySprite, "-1" gives an empty sprite here. The upper test covers an empty category,
  // for which the lookup returns 0.
  if (k < 0 || k >= static_cast<int>(items.size())) return {};
  return eng::Resources::LoadSprite(db.ThumbPath(category, items[static_cast<size_t>(k)].Thumb));
}

eng::Sprite EntrySprite(const ClothesDB& db, int category, const std::string& index) {
  const ClothesDB::Color* entry = ResolveEntry(db, category, index);
  return entry ? eng::Resources::LoadSprite(db.ImagePath(category, entry->Image)) : eng::Sprite();
}

eng::Color GetBgColor(int num) {
  static const char* const kTints[] = {"F9D4CA", "FFFFFF", "FFEFA2", "FB969A", "D2F9A4", "FFB383",
                                       "A2CCFC", "CABA9B", "C8F4F2", "979797", "FFBFC4", "C7B3FF"};
  // The bound equals the length of kTints and has to grow with it. The parsed colour is
  // dereferenced without a test, so each entry must be valid hex.
  if (num < 0 || num >= 12) return eng::Color::white();
  return *eng::Color::fromHex(kTints[num]);
}

int BodyTopTypeForOnepiece(const std::string& index) {
  int n = ItemNumber(index);
  // 108 is left out of the range on purpose of the test, so "108_1" gives 1 while "107_1" and
  // "109_1" give 0.
  return ((n >= 101 && n <= 107) || n == 109 || n == 110) ? 0 : 1;
}

int AccFSortingOrder(const std::string& index) {
  // Compares leading characters, not a parsed number: "113_2" gives 5 and "112_1" gives 1.
  return (index.rfind("110", 0) == 0 || index.rfind("113", 0) == 0) ? 5 : 1;
}

}  // namespace game
