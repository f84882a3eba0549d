#pragma once
// The in-memory side every store shares: one value per key with its kind, the
// kind rules for reads, and the keys changed since the last successful save.
#include "engine/platform/Store.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng::internal {

class StoreValues {
 public:
  // A key that holds another kind reads as the default, like an absent one.
  int32_t GetInt(const std::string& key, int32_t def) const;
  float GetFloat(const std::string& key, float def) const;
  std::string GetString(const std::string& key, const std::string& def) const;
  bool Has(const std::string& key) const { return slots_.count(key) != 0; }

  // Marks the key changed unless it already holds exactly this kind and value.
  void Set(const std::string& key, StoreValue value);
  // A value read from disk: never overrides a change not saved yet.
  void Load(std::string key, StoreValue value);
  // A value read from disk that wins over a change not saved yet (the file could not be read
  // when the change was made, so the change was made without knowing it).
  void LoadOver(std::string key, StoreValue value);
  // A value that is to be written at the next save even if memory already holds it.
  void Put(const std::string& key, StoreValue value);

  std::vector<StoreEntry> Entries() const;  // sorted by key
  std::optional<StoreEntry> Entry(const std::string& key) const;
  const StoreValue* Find(const std::string& key) const;
  std::size_t size() const { return slots_.size(); }

  // Keys changed since the last MarkSaved(), each once, in the order first changed.
  const std::vector<std::string>& Changed() const { return changed_; }
  void MarkSaved();

 private:
  struct Slot {
    StoreValue value;
    bool changed = false;
  };
  std::unordered_map<std::string, Slot> slots_;
  std::vector<std::string> changed_;
};

// Same kind and the same bits (a float NaN equals itself, -0 differs from 0).
bool SameValue(const StoreValue& a, const StoreValue& b);

}  // namespace eng::internal
