#pragma once
// The working look as a whole (every look key of one slot prefix and its value), and the
// dressing room's undo and redo of it: each change of the look is one step.
#include <deque>
#include <map>
#include <optional>
#include <string>

#include "engine/platform/Store.hpp"
#include "game/wardrobe/ClothesDB.hpp"

namespace game {

// Look key -> index string, for the single categories and every multi-select accessory position.
using LookSnapshot = std::map<std::string, std::string>;

// The look stored under `prefix` ("Temp" for the working look); absent keys read as their
// category's fallback, so a snapshot names the look that is drawn.
LookSnapshot ReadLook(const eng::Store& store, const ClothesDB& db, const std::string& prefix);
// Writes every key of the snapshot (and saves the store); true when any value changed.
bool WriteLook(eng::Store& store, const LookSnapshot& look);

class LookHistory {
 public:
  explicit LookHistory(size_t depth = 50) : depth_(depth) {}

  // A change is about to turn `before` into `after`: one step, unless nothing changed.
  void Record(const LookSnapshot& before, const LookSnapshot& after);
  // The look to go back to from `current` (which becomes the redo step); none when empty.
  std::optional<LookSnapshot> Undo(const LookSnapshot& current);
  std::optional<LookSnapshot> Redo(const LookSnapshot& current);
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  void Clear();

 private:
  size_t depth_;
  std::deque<LookSnapshot> undo_, redo_;
};

}  // namespace game
