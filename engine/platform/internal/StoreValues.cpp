/*
 * Keeps one slot per key and a list of the keys waiting to be written. Set and Put record changes,
 * Load and LoadOver bring in values from disk, and MarkSaved ends the cycle after a successful
 * write. Throughout, a slot's changed flag is true exactly when its key stands once in changed_,
 * so the two must be updated together.
 */
#include "engine/platform/internal/StoreValues.hpp"

#include <algorithm>
#include <bit>

#include "engine/core/Numbers.hpp"

namespace eng::internal {

bool SameValue(const StoreValue& a, const StoreValue& b) {
  if (a.index() != b.index()) return false;
  // With == a NaN would differ from itself, and setting it again would mark the key changed each
  // time.
  if (const float* fa = std::get_if<float>(&a)) {
    return FloatBits(*fa) == FloatBits(std::get<float>(b));
  }
  return a == b;
}

// The pointer leads into the slot itself, so a later write to the key shows through it or, on a
// change of kind, invalidates what was taken from it.
const StoreValue* StoreValues::Find(const std::string& key) const {
  auto it = slots_.find(key);
  return it == slots_.end() ? nullptr : &it->second.value;
}

int32_t StoreValues::GetInt(const std::string& key, int32_t def) const {
  const StoreValue* v = Find(key);
  const int32_t* i = v ? std::get_if<int32_t>(v) : nullptr;
  return i ? *i : def;
}

float StoreValues::GetFloat(const std::string& key, float def) const {
  const StoreValue* v = Find(key);
  const float* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : def;
}

std::string StoreValues::GetString(const std::string& key, const std::string& def) const {
  const StoreValue* v = Find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : def;
}

void StoreValues::Set(const std::string& key, StoreValue value) {
  // Compares with memory, not with the disk: after a saved 5, setting 6 and then 5 still leaves
  // the key to be written.
  if (auto it = slots_.find(key); it != slots_.end() && SameValue(it->second.value, value)) return;
  Put(key, std::move(value));
}

void StoreValues::Load(std::string key, StoreValue value) {
  // An existing slot holds a newer change: try_emplace keeps it.
  slots_.try_emplace(std::move(key), Slot{std::move(value), false});
}

void StoreValues::LoadOver(std::string key, StoreValue value) {
  auto it = slots_.find(key);
  if (it == slots_.end()) {
    slots_.emplace(std::move(key), Slot{std::move(value), false});
    return;
  }
  it->second.value = std::move(value);
  if (it->second.changed) {
    it->second.changed = false;
    // The flag guarantees that the find succeeds; erasing at end() would be undefined.
    changed_.erase(std::find(changed_.begin(), changed_.end(), it->first));
  }
}

void StoreValues::Put(const std::string& key, StoreValue value) {
  Slot& slot = slots_[key];
  slot.value = std::move(value);
  // Setting a key to 1, 2 and 3 lists it once, and the save then finds 3.
  if (!slot.changed) {
    slot.changed = true;
    changed_.push_back(key);
  }
}

std::vector<StoreEntry> StoreValues::Entries() const {
  std::vector<StoreEntry> out;
  out.reserve(slots_.size());
  for (const auto& [key, slot] : slots_) out.push_back(StoreEntry{key, slot.value});
  std::sort(out.begin(), out.end(), [](const StoreEntry& a, const StoreEntry& b) { return a.key < b.key; });
  return out;
}

std::optional<StoreEntry> StoreValues::Entry(const std::string& key) const {
  const StoreValue* v = Find(key);
  if (!v) return std::nullopt;
  return StoreEntry{key, *v};
}

// For use after a successful write only, as it forgets which keys were waiting.
void StoreValues::MarkSaved() {
  for (const std::string& key : changed_) slots_[key].changed = false;
  changed_.clear();
}

}  // namespace eng::internal
