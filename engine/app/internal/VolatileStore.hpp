/*
 * Holds settings in one ordered map that lives and dies with the object, each value remembering
 * the type it was last set with.
 */
#pragma once
// Keys kept in memory only: what the program uses when no store was provided (and says so).
#include <map>

#include "engine/platform/Store.hpp"

namespace eng {

class VolatileStore final : public Store {
 public:
  int32_t GetInt(const std::string& key, int32_t def) const override { return get<int32_t>(key, def); }
  float GetFloat(const std::string& key, float def) const override { return get<float>(key, def); }
  std::string GetString(const std::string& key, const std::string& def) const override { return get<std::string>(key, def); }
  void SetInt(const std::string& key, int32_t v) override { keys_[key] = v; }
  void SetFloat(const std::string& key, float v) override { keys_[key] = v; }
  void SetString(const std::string& key, const std::string& v) override { keys_[key] = v; }
  bool HasKey(const std::string& key) const override { return keys_.count(key) != 0; }
  // Reports success although nothing is written, so callers cannot learn from the result that the
  // keys will be lost.
  bool Save() override { return true; }
  // Copies everything out in key order, which the map provides; later changes to the store do not
  // reach the returned list.
  std::vector<StoreEntry> Entries() const override {
    std::vector<StoreEntry> out;
    for (auto& [k, v] : keys_) out.push_back({k, v});
    return out;
  }
  std::optional<StoreEntry> Entry(const std::string& key) const override {
    auto it = keys_.find(key);
    if (it == keys_.end()) return std::nullopt;
    return StoreEntry{it->first, it->second};
  }

 private:
  // Yields the default both for a missing key and for one stored as another type. Nothing is
  // converted: after SetInt("a", 3), GetFloat("a", 1.5f) gives 1.5.
  template <class T>
  T get(const std::string& key, const T& def) const {
    auto it = keys_.find(key);
    if (it == keys_.end()) return def;
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : def;
  }
  std::map<std::string, StoreValue> keys_;
};

}  // namespace eng
