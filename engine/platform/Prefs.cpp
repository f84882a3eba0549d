/*
 * Forwards each call to the store of the current world, looked up afresh every time, and holds
 * back saves while an Action is open on that store. One map of open-action counts, keyed by store,
 * links the two: the Save functions answer true without writing while the count is above zero, and
 * the Action that brings it to zero does the write.
 */
#include "engine/platform/Prefs.hpp"

#include <unordered_map>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Store.hpp"

namespace eng::Prefs {

namespace {
// Open actions per store (one thread: the frame's).
std::unordered_map<const Store*, int>& openActions() {
  static std::unordered_map<const Store*, int> open;
  return open;
}
bool inAction(const Store* s) {
  auto it = openActions().find(s);
  return it != openActions().end() && it->second > 0;
}

// op and key serve only the error line. Available() and InAction() look the store up themselves,
// so asking them logs nothing.
Store* store(const char* op, const std::string& key) {
  World* w = World::currentOrNull();
  Store* s = w ? w->store : nullptr;
  if (!s) log::error("store", op, "(", key, "): no store is open");
  return s;
}
}  // namespace

int32_t GetInt(const std::string& key, int32_t def) {
  Store* s = store("GetInt", key);
  return s ? s->GetInt(key, def) : def;
}
float GetFloat(const std::string& key, float def) {
  Store* s = store("GetFloat", key);
  return s ? s->GetFloat(key, def) : def;
}
std::string GetString(const std::string& key, const std::string& def) {
  Store* s = store("GetString", key);
  return s ? s->GetString(key, def) : def;
}
void SetInt(const std::string& key, int32_t value) {
  if (Store* s = store("SetInt", key)) s->SetInt(key, value);
}
void SetFloat(const std::string& key, float value) {
  if (Store* s = store("SetFloat", key)) s->SetFloat(key, value);
}
void SetString(const std::string& key, const std::string& value) {
  if (Store* s = store("SetString", key)) s->SetString(key, value);
}
bool HasKey(const std::string& key) {
  Store* s = store("HasKey", key);
  return s && s->HasKey(key);
}
bool Save() {
  Store* s = store("Save", "");
  if (s && inAction(s)) return true;  // the action's end commits
  return s && s->Save();
}
bool Save(Store& s) { return inAction(&s) || s.Save(); }

bool Available() {
  World* w = World::currentOrNull();
  return w && w->store;
}

// Keeps the store found now: commit() uses it even if another world is current by then, so the
// store must outlive the action.
Action::Action(const char* what) : what_(what) {
  World* w = World::currentOrNull();
  store_ = w ? w->store : nullptr;
  if (store_) ++openActions()[store_];
}

Action::~Action() { commit(); }

bool Action::commit() {
  // Makes a second call harmless: the destructor after an explicit commit() must not lower the
  // count twice.
  if (ended_) return true;
  ended_ = true;
  if (!store_) return true;
  auto it = openActions().find(store_);
  // With two nested actions the count is 2: the first to end leaves 1 and returns, the second
  // reaches 0 and saves.
  if (it == openActions().end() || --it->second > 0) return true;
  // Erased before saving, so no entry for a finished store stays behind, whether or not the write
  // succeeds.
  openActions().erase(it);
  if (store_->Save()) return true;
  log::error("store", what_, ": could not be saved; the store tries again at its next save");
  return false;
}

bool InAction() {
  World* w = World::currentOrNull();
  return w && w->store && inAction(w->store);
}

}  // namespace eng::Prefs
