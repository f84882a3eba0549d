/*
 * Forwards each call to the store of whichever world is current at that moment. The lookup helper
 * logs a missing world or store with the operation and key, and the caller then falls back to its
 * default, to false or to doing nothing.
 */
#include "engine/platform/Prefs.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Store.hpp"

namespace eng::Prefs {

namespace {
// Null when there is no current world or it has no store; callers must check. The pointer is
// fetched anew for each call, so a change of world takes effect at once.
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
  return s && s->Save();
}
bool Available() {
  // Bypasses the helper so that merely asking logs no error.
  World* w = World::currentOrNull();
  return w && w->store;
}

}  // namespace eng::Prefs
