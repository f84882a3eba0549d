#pragma once
// The key-value store every piece of progress lives in. Three kinds per key:
// 32-bit integer, 32-bit float, text. A read of an absent key, or of a key that
// holds another kind, gives the reader's default. Keys are case-sensitive and
// never deleted. Writes land in memory at once; Save() makes them durable.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace eng {

enum class ValueKind { Int, Float, Text };

using StoreValue = std::variant<int32_t, float, std::string>;

struct StoreEntry {
  std::string key;
  StoreValue value;
  ValueKind kind() const { return static_cast<ValueKind>(value.index()); }
};

// What the player is to be told about their saved progress (the title screen shows it).
struct StoreNotice {
  enum class Kind {
    None,
    SetAside,    // the file was damaged: moved to keptAs, its readable values copied into a new one
    CannotOpen,  // the file cannot be opened now: nothing is written over it until it can
  };
  Kind kind = Kind::None;
  std::filesystem::path keptAs;
  std::size_t recoveredKeys = 0;
};

class Store {
 public:
  virtual ~Store() = default;

  virtual int32_t GetInt(const std::string& key, int32_t def = 0) const = 0;
  virtual float GetFloat(const std::string& key, float def = 0.0f) const = 0;
  virtual std::string GetString(const std::string& key, const std::string& def = "") const = 0;
  virtual void SetInt(const std::string& key, int32_t value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual bool HasKey(const std::string& key) const = 0;

  // Commits every changed key. False when the write failed: the changes stay in
  // memory and the next Save() tries again.
  virtual bool Save() = 0;

  // For the command line and backups, not for the game: every key, sorted.
  virtual std::vector<StoreEntry> Entries() const = 0;
  virtual std::optional<StoreEntry> Entry(const std::string& key) const = 0;

  // What the player is to be told about the saved progress; Kind::None for a store that opened
  // as it should.
  virtual StoreNotice Notice() const { return {}; }
};

}  // namespace eng
