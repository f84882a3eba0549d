#include "game/dressing/LookHistory.hpp"

#include "engine/platform/Prefs.hpp"
#include "game/dressing/LookModel.hpp"

namespace game {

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
    if (store.HasKey(key) && store.GetString(key, "") == value) continue;
    store.SetString(key, value);
    changed = true;
  }
  if (changed) eng::Prefs::Save(store);
  return changed;
}

void LookHistory::Record(const LookSnapshot& before, const LookSnapshot& after) {
  if (before == after) return;
  undo_.push_back(before);
  while (undo_.size() > depth_) undo_.pop_front();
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
