#pragma once
// Looks as the store keeps them, and the rules of changing one.
//
// A look is one index string per category under a slot prefix ("Temp" for the working look),
// one per catalogue item for the multi-select accessory groups. `LookModel` turns a look and a
// change (wear, take off, a colour, a reset, a whole new look) into the new look and the parts
// it wrote: every rule of dressing lives here (one-piece against top and pants, the defaults
// of the always-worn categories, the multi-select groups, the reset of the slot on show), and
// nothing here knows a screen. The dressing room stores the result and has the rigs draw it.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/platform/Store.hpp"
#include "engine/render/Sprite.hpp"
#include "game/wardrobe/ClothesDB.hpp"

namespace game {

// "Temp_Hair", "3_AccB7": prefix + suffix (+ the item position for the multi-select groups).
std::string LookKey(const std::string& prefix, int category, int itemPosition = -1);
// The save slots the slot screen is authored with (its slot arrays hold this many).
inline constexpr int kSlotCount = 6;
// "Temp", or a slot number in plain decimal below slotCount ("0" ... "5").
bool IsSlotPrefix(const std::string& prefix, int slotCount = kSlotCount);
// The prefix itself when it is one, else "Temp" (the default of `currentSlot`).
std::string SafeSlotPrefix(const std::string& prefix, int slotCount = kSlotCount);
// The slot prefix of the look being shown: `currentSlot` when it names a slot, else "Temp"
// (a stored "7" or "-1" names no look, and the working look is shown).
std::string CurrentSlotPrefix();
// Every key of a look, category by category: f(category, itemPosition, fallback) once for a
// single category (position -1) and once per catalogue item of a multi-select group
// (`itemCount(category)` of them); LookKey(prefix, category, itemPosition) names the key.
void ForEachLookKey(const std::function<int(int category)>& itemCount,
                    const std::function<void(int category, int itemPosition, const std::string& fallback)>& f);

// Look key -> index string, for the single categories and every multi-select accessory position.
using LookSnapshot = std::map<std::string, std::string>;

// The look stored under `prefix`; absent keys read as their category's fallback, so a snapshot
// names the look that is drawn.
LookSnapshot ReadLook(const eng::Store& store, const ClothesDB& db, const std::string& prefix);
// Writes every key of the snapshot that differs from the store (and saves it); true when any did.
bool WriteLook(eng::Store& store, const LookSnapshot& look);

// A look as the rigs read it: the value of a category, or of catalogue item `position` of a
// multi-select group (-1 for a single category); the category's fallback when nothing is stored.
using LookSource = std::function<std::string(int category, int position)>;
LookSource LookIn(const LookSnapshot& look, const std::string& prefix);
LookSource StoredLook(const eng::Store& store, const std::string& prefix);

// One place of a look: a single category (position -1), or one catalogue item of a
// multi-select group.
struct LookPart {
  int category = 0;
  int position = -1;
  friend bool operator==(const LookPart&, const LookPart&) = default;
};

// What the player does to a look.
struct LookChange {
  enum class Kind {
    Wear,      // an item of a list: put on, or taken off when it is the one worn
    Colour,    // a variant of a colour list: the same, and the background follows its own rule
    TakeOff,   // back to the category's default (nothing, for the optional ones)
    ResetAll,  // the default look, for the slot on show as well
    Replace,   // a whole look: the dice, a step of the history
  };
  Kind kind = Kind::Wear;
  int category = 0;
  int position = -1;          // TakeOff of a multi-select item
  std::string index;          // Wear, Colour
  LookSnapshot replacement;   // Replace: keys under the model's prefix

  static LookChange Wear(int category, std::string index) { return {Kind::Wear, category, -1, std::move(index), {}}; }
  static LookChange Colour(int category, std::string index) { return {Kind::Colour, category, -1, std::move(index), {}}; }
  static LookChange TakeOff(int category, int position = -1) { return {Kind::TakeOff, category, position, {}, {}}; }
  static LookChange ResetAll() { return {Kind::ResetAll, 0, -1, {}, {}}; }
  static LookChange Replace(LookSnapshot look) { return {Kind::Replace, 0, -1, {}, std::move(look)}; }
};

// What a change did.
struct LookEdit {
  enum class Outcome { Nothing, PutOn, TookOff, Whole };
  Outcome outcome = Outcome::Nothing;
  LookSnapshot look;            // the whole look afterwards
  std::vector<LookPart> parts;  // the parts the change set, in order (every part for a whole look)
  LookPart worn;                // the part the tapped item is in (PutOn, TookOff)
  int item = -1;                // the tapped item's catalogue position (PutOn, TookOff)
  // A background worn from the colour list is drawn by the colour list's rule until the room
  // draws the look again.
  bool backgroundFromColourList = false;
};

class LookModel {
 public:
  explicit LookModel(const ClothesDB& db, std::string prefix = "Temp");

  const std::string& prefix() const { return prefix_; }
  // The value of a part in the look: its fallback when the look does not hold it.
  std::string Worn(const LookSnapshot& look, int category, int position = -1) const;
  LookSnapshot Defaults() const;
  LookSnapshot Read(const eng::Store& store) const { return ReadLook(store, db_, prefix_); }
  // Every part of a look: the single categories 1-8 and 14, each multi-select group's items,
  // then the background.
  std::vector<LookPart> Parts() const;

  LookEdit Apply(const LookSnapshot& look, const LookChange& change) const;
  // Entering the room with `shown` on show (the look of the current slot): its hair, face and
  // background become the look's, and every other part it wears; what it leaves empty keeps
  // the look's value.
  LookEdit Adopt(const LookSnapshot& look, const LookSource& shown) const;
  // The keys an edit stores: its parts under the prefix.
  // A saved slot's keys change only with its picture, on the slot screen: never from here.
  LookSnapshot KeysToStore(const LookEdit& edit) const;

 private:
  void set(LookEdit& edit, int category, int position, const std::string& value) const;
  void takeOff(LookEdit& edit, int category, int position) const;
  void freePlace(LookEdit& edit, int category, int position) const;
  void putOn(LookEdit& edit, int category, const std::string& index) const;

  const ClothesDB& db_;
  std::string prefix_;
};

// The catalogue position of an index string: the first item whose own index (no variants) or
// one of whose variants' index matches; 0 when none does; -1 for "-1".
int ResolveItemPosition(const std::vector<ClothesDB::Item>& list, const std::string& index);
// The position of the variant with that index inside the item; 0 when none (or no variants).
int ResolveColorPosition(const ClothesDB::Item& item, const std::string& index);
// What to draw: the variant at colorPosition when the item has variants, else the item itself.
const ClothesDB::Color& EntryOf(const ClothesDB::Item& item, int colorPosition);
// The entry an index string names in its category (the first item when none matches); null
// for an empty category.
const ClothesDB::Color* ResolveEntry(const ClothesDB& db, int category, const std::string& index);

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
