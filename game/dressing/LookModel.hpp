#pragma once
// Looks as the store keeps them: one index string per category under a slot prefix
// ("Temp" for the working look), one per catalogue item for the multi-select accessory
// groups; and how an index string finds its catalogue entry.
#include <functional>
#include <string>

#include "engine/core/Math.hpp"
#include "engine/render/Sprite.hpp"
#include "game/wardrobe/ClothesDB.hpp"

namespace game {

// "Temp_Hair", "3_AccB7": prefix + suffix (+ the item position for the multi-select groups).
std::string LookKey(const std::string& prefix, int category, int itemPosition = -1);
// The slot prefix of the look being shown (`currentSlot`, default "Temp").
std::string CurrentSlotPrefix();
// Every key of a look, category by category: f(category, itemPosition, fallback) once for a
// single category (position -1) and once per catalogue item of a multi-select group
// (`itemCount(category)` of them); LookKey(prefix, category, itemPosition) names the key.
void ForEachLookKey(const std::function<int(int category)>& itemCount,
                    const std::function<void(int category, int itemPosition, const std::string& fallback)>& f);

// The catalogue position of an index string: the first item whose own index (no variants) or
// one of whose variants' index matches; 0 when none does; -1 for "-1".
int ResolveItemPosition(const std::vector<ClothesDB::Item>& list, const std::string& index);
// The position of the variant with that index inside the item; 0 when none (or no variants).
int ResolveColorPosition(const ClothesDB::Item& item, const std::string& index);
// What to draw: the variant at colorPosition when the item has variants, else the item itself.
const ClothesDB::Color& EntryOf(const ClothesDB::Item& item, int colorPosition);

// The catalogue thumbnail of an index string's item; empty when the category has no such item.
eng::Sprite ThumbSprite(const ClothesDB& db, int category, const std::string& index);
// The picture of an index string's entry (its variant when it names one), the category's first
// item when none matches; empty for an empty category.
eng::Sprite EntrySprite(const ClothesDB& db, int category, const std::string& index);

// The tint of the default background at its colour position (white for any other position).
eng::Color GetBgColor(int num);

// Body-upper variant for a one-piece: 0 for items 101-107, 109 and 110, else 1.
int BodyTopTypeForOnepiece(const std::string& index);
// Sorting order of accessory F: 5 for items whose number begins with "110" or "113", else 1.
int AccFSortingOrder(const std::string& index);

}  // namespace game
