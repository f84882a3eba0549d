#pragma once
// A store that keeps everything in memory, for tests of the code that uses a store.
// Same kind rules as the real one; it can be told to fail saves, and it counts them.
#include <functional>

#include "engine/platform/Store.hpp"
#include "engine/platform/internal/StoreValues.hpp"

namespace eng {

class MemoryStore final : public Store {
 public:
  int32_t GetInt(const std::string& key, int32_t def = 0) const override;
  float GetFloat(const std::string& key, float def = 0.0f) const override;
  std::string GetString(const std::string& key, const std::string& def = "") const override;
  void SetInt(const std::string& key, int32_t value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) const override;
  bool Save() override;
  std::vector<StoreEntry> Entries() const override;
  std::optional<StoreEntry> Entry(const std::string& key) const override;
  StoreNotice Notice() const override { return notice_; }

  // The next `count` calls of Save() fail, as on a full disk: changes stay pending.
  void FailNextSave(int count = 1) { failuresLeft_ = count; }
  // What Notice() reports, as a damaged or unreadable file would make the real store say.
  void SetNotice(StoreNotice notice) { notice_ = std::move(notice); }
  // Calls of Save(), failed ones included.
  int SaveCount() const { return saveCount_; }
  // True when a write happened after the last successful Save().
  bool HasUnsavedChanges() const { return !values_.Changed().empty(); }
  // The value as of the last successful Save(): what a restart would read.
  std::optional<StoreValue> SavedValue(const std::string& key) const;
  // Called after each successful Save() that wrote something: a test sees every state a crash
  // between two commits would leave.
  void OnCommit(std::function<void()> f) { onCommit_ = std::move(f); }

 private:
  internal::StoreValues values_;
  internal::StoreValues saved_;
  StoreNotice notice_;
  int failuresLeft_ = 0;
  int saveCount_ = 0;
  std::function<void()> onCommit_;
};

}  // namespace eng
