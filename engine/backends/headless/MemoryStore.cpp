/*
 * Serves typed reads and writes from an in-memory table, and on a successful save copies the
 * changed values into a second table that stands for what is on disk. Reads go to the live table,
 * so unsaved writes show at once; only SavedValue looks at the saved one.
 */
#include "engine/backends/headless/MemoryStore.hpp"

#include "engine/core/Log.hpp"

namespace eng {

int32_t MemoryStore::GetInt(const std::string& key, int32_t def) const { return values_.GetInt(key, def); }
float MemoryStore::GetFloat(const std::string& key, float def) const { return values_.GetFloat(key, def); }
std::string MemoryStore::GetString(const std::string& key, const std::string& def) const {
  return values_.GetString(key, def);
}
void MemoryStore::SetInt(const std::string& key, int32_t value) { values_.Set(key, value); }
void MemoryStore::SetFloat(const std::string& key, float value) { values_.Set(key, value); }
void MemoryStore::SetString(const std::string& key, const std::string& value) { values_.Set(key, value); }
bool MemoryStore::HasKey(const std::string& key) const { return values_.Has(key); }
std::vector<StoreEntry> MemoryStore::Entries() const { return values_.Entries(); }
std::optional<StoreEntry> MemoryStore::Entry(const std::string& key) const { return values_.Entry(key); }

// A simulated failure is counted, then returns before either table is touched, so the same changes
// are copied by a later save.
bool MemoryStore::Save() {
  ++saveCount_;
  if (failuresLeft_ > 0) {
    --failuresLeft_;
    log::error("store", "save failed: simulated failure; changes kept for the next save");
    return false;
  }
  const bool wrote = !values_.Changed().empty();
  // Copy before MarkSaved, which empties the list of changes read here.
  for (const std::string& key : values_.Changed()) saved_.Set(key, *values_.Find(key));
  values_.MarkSaved();
  if (wrote && onCommit_) onCommit_();
  return true;
}

std::optional<StoreValue> MemoryStore::SavedValue(const std::string& key) const {
  const StoreValue* v = saved_.Find(key);
  if (!v) return std::nullopt;
  return *v;
}

}  // namespace eng
