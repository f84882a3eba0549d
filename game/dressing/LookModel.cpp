/*
 * Maps between stored look values and catalogue entries: it builds the store keys, finds the item
 * and colour an index string names, and loads their pictures. An index resolves first to an item
 * position, then to a colour position within that item, and EntryOf turns the pair into the entry
 * to draw. The last functions hold fixed drawing rules for single categories.
 */
#include "game/dressing/LookModel.hpp"

#include <algorithm>

#include "engine/platform/Prefs.hpp"
#include "engine/render/Graphics.hpp"

namespace game {

std::string LookKey(const std::string& prefix, int category, int itemPosition) {
  const CategoryInfo* c = Category(category);
  if (!c) return {};
  std::string key = prefix + std::string(c->suffix);
  // Multi-select groups have one key per catalogue item, ending in its position; a negative
  // position is taken as 0.
  if (c->multiSelect) key += std::to_string(itemPosition < 0 ? 0 : itemPosition);
  return key;
}

std::string CurrentSlotPrefix() { return eng::Prefs::GetString("currentSlot", "Temp"); }

void ForEachLookKey(const std::function<int(int category)>& itemCount,
                    const std::function<void(int category, int itemPosition, const std::string& fallback)>& f) {
  for (const CategoryInfo& info : kCategories) {
    const std::string fallback(info.fallback);
    if (!info.multiSelect) {
      // The -1 marks a category with a single key; LookKey ignores the position there.
      f(info.number, -1, fallback);
      continue;
    }
    for (int i = 0, n = itemCount(info.number); i < n; ++i) f(info.number, i, fallback);
  }
}

// Gives -1 for "-1" (nothing worn) and 0 for an unknown index. An item with colours is matched by
// its variants' indexes only, never by its own.
int ResolveItemPosition(const std::vector<ClothesDB::Item>& list, const std::string& index) {
  if (index == "-1") return -1;
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& item = list[i];
    if (item.color.empty()) {
      if (item.index == index) return static_cast<int>(i);
      continue;
    }
    for (const auto& c : item.color)
      if (c.index == index) return static_cast<int>(i);
  }
  return 0;
}

int ResolveColorPosition(const ClothesDB::Item& item, const std::string& index) {
  for (size_t j = 0; j < item.color.size(); ++j)
    if (item.color[j].index == index) return static_cast<int>(j);
  return 0;
}

const ClothesDB::Color& EntryOf(const ClothesDB::Item& item, int colorPosition) {
  // An item without colours serves as its own entry. The result refers into the item passed in, so
  // it must not outlive it.
  if (item.color.empty()) return item;
  if (colorPosition < 0 || colorPosition >= static_cast<int>(item.color.size())) colorPosition = 0;
  return item.color[static_cast<size_t>(colorPosition)];
}

eng::Sprite ThumbSprite(const ClothesDB& db, int category, const std::string& index) {
  const auto& items = db.List(category);
  const int k = ResolveItemPosition(items, index);
  // "-1" gives an empty sprite here, and an empty list, which resolves to 0, is caught by the
  // upper bound.
  if (k < 0 || k >= static_cast<int>(items.size())) return {};
  return eng::Resources::LoadSprite(db.ThumbPath(category, items[static_cast<size_t>(k)].Thumb));
}

eng::Sprite EntrySprite(const ClothesDB& db, int category, const std::string& index) {
  const auto& items = db.List(category);
  if (items.empty()) return {};
  // Unlike the thumbnail, "-1" falls back to the first item.
  const auto& item = items[static_cast<size_t>(std::max(0, ResolveItemPosition(items, index)))];
  const int c = std::max(0, ResolveColorPosition(item, index));
  return eng::Resources::LoadSprite(db.ImagePath(category, EntryOf(item, c).Image));
}

eng::Color GetBgColor(int num) {
  static const char* const kTints[] = {"F9D4CA", "FFFFFF", "FFEFA2", "FB969A", "D2F9A4", "FFB383",
                                       "A2CCFC", "CABA9B", "C8F4F2", "979797", "FFBFC4", "C7B3FF"};
  if (num < 0 || num >= 12) return eng::Color::white();
  return *eng::Color::fromHex(kTints[num]);
}

int BodyTopTypeForOnepiece(const std::string& index) {
  // 107, 109 and 110 give 0, while 108 and 111 give 1.
  int n = ItemNumber(index);
  return ((n >= 101 && n <= 107) || n == 109 || n == 110) ? 0 : 1;
}

int AccFSortingOrder(const std::string& index) {
  // Tests how the index begins, so longer indexes starting with 110 or 113 also get order 5.
  return (index.rfind("110", 0) == 0 || index.rfind("113", 0) == 0) ? 5 : 1;
}

}  // namespace game
