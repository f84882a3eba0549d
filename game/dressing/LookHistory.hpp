#pragma once
// The dressing room's undo and redo of the working look (every look key and its value, of the
// working look and of the slot on show): each change of the look is one step.
#include <deque>
#include <map>
#include <optional>
#include <string>

#include "game/dressing/LookModel.hpp"

namespace game {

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
