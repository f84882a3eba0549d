#pragma once
// The page's store: the desktop's SQLite file on the page's persistent file system (IndexedDB
// behind a folder the loader mounted and read before the game started). IndexedDB writes land
// after Save() has returned, so each Save() also writes what changed since the last finished
// write into the page's synchronous local storage before it returns; a page closed, reloaded
// or killed before IndexedDB caught up gets those changes back from there at the next start.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/backends/desktop/SqliteStore.hpp"

namespace eng {

class WebStore final : public Store {
 public:
  explicit WebStore(const std::filesystem::path& file);
  ~WebStore() override;

  int32_t GetInt(const std::string& key, int32_t def = 0) const override { return file_->GetInt(key, def); }
  float GetFloat(const std::string& key, float def = 0.0f) const override { return file_->GetFloat(key, def); }
  std::string GetString(const std::string& key, const std::string& def = "") const override {
    return file_->GetString(key, def);
  }
  void SetInt(const std::string& key, int32_t value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) const override { return file_->HasKey(key); }
  bool Save() override;
  std::vector<StoreEntry> Entries() const override { return file_->Entries(); }
  std::optional<StoreEntry> Entry(const std::string& key) const override { return file_->Entry(key); }
  StoreNotice Notice() const override { return file_->Notice(); }

  const SqliteStore& File() const { return *file_; }

 private:
  void Replay();
  std::unique_ptr<SqliteStore> file_;
  std::string journalKey_;
  std::map<std::string, StoreValue> changed_;   // since the last Save
  std::map<std::string, StoreValue> unsynced_;  // saved, not yet known to be in IndexedDB
  double lastSeq_ = 0;
};

}  // namespace eng
