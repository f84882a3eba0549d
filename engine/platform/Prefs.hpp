#pragma once
// The game's view of the key-value store: PlayerPrefs-style calls on the current world's
// store. With no store attached, reads give their default and writes are dropped, each
// with an error line, so a screen never crashes for want of one.
#include <cstdint>
#include <string>

namespace eng::Prefs {

int32_t GetInt(const std::string& key, int32_t def = 0);
float GetFloat(const std::string& key, float def = 0.0f);
std::string GetString(const std::string& key, const std::string& def = "");
void SetInt(const std::string& key, int32_t value);
void SetFloat(const std::string& key, float value);
void SetString(const std::string& key, const std::string& value);
bool HasKey(const std::string& key);
// False when the write failed (the store keeps the changes and retries at the next Save).
bool Save();
// True when a store is attached to the current world.
bool Available();

}  // namespace eng::Prefs
