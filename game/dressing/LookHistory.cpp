/*
 * Keeps whole looks on two stacks, newest at the back; Undo and Redo take one look off their own
 * stack and put the caller's current look on the other.
 */
#include "game/dressing/LookHistory.hpp"

namespace game {

void LookHistory::Record(const LookSnapshot& before, const LookSnapshot& after) {
  if (before == after) return;
  undo_.push_back(before);
  while (undo_.size() > depth_) undo_.pop_front();
  // A new change starts a new branch, so the undone looks can no longer follow from it.
  redo_.clear();
}

std::optional<LookSnapshot> LookHistory::Undo(const LookSnapshot& current) {
  if (undo_.empty()) return std::nullopt;
  LookSnapshot back = std::move(undo_.back());
  undo_.pop_back();
  redo_.push_back(current);
  return back;
}

std::optional<LookSnapshot> LookHistory::Redo(const LookSnapshot& current) {
  if (redo_.empty()) return std::nullopt;
  LookSnapshot next = std::move(redo_.back());
  redo_.pop_back();
  undo_.push_back(current);
  return next;
}

void LookHistory::Clear() {
  undo_.clear();
  redo_.clear();
}

}  // namespace game
