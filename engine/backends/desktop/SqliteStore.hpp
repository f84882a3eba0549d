#pragma once
// The desktop store: one SQLite file in WAL mode. Every key is loaded at open and
// reads are served from memory; Save() commits the changed keys in one transaction.
// A Save() that returned true survives the process being killed at any moment.
// WAL checkpoints run on a worker thread with its own connection, never in Save().
#include "engine/platform/Store.hpp"
#include "engine/platform/StoreOpener.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace eng {

// The exit status of a program stopped before a commit for a test (VESTORA_STOP_BEFORE_COMMIT).
inline constexpr int kStoppedBeforeCommit = 86;

class SqliteStore final : public Store {
 public:
  struct Options {
    // The worker checkpoints once this many WAL pages wait to be copied back (0: 128 KiB of
    // them, at the file's page size)...
    int checkpointPages = 0;
    // ...or once no save came for this long (zero: only by size or Checkpoint()).
    std::chrono::milliseconds checkpointIdle{2000};
    // How long a save waits for another process writing the same file (the prefs command).
    std::chrono::milliseconds busyTimeout{100};
    // Caps the file at this many pages (zero: no cap); tests use it to fill the "disk".
    uint32_t maxPageCount = 0;
    // Off: a rollback journal in memory and no checkpoint worker, for a host with one thread
    // whose file system keeps only whole commits (a browser page).
    bool wal = true;
  };

  // Opens or creates the file (and its folder). A file that is not a valid store is
  // moved aside under a time-stamped name, exactly as found with its -wal and -shm, and
  // the values that can still be read from it are copied into a fresh store. When the file
  // cannot be opened at all (held elsewhere, write-protected, a full disk), the store runs
  // in memory and every Save() retries the open; once it opens, the file's values replace
  // those written meanwhile, which were written without knowing them.
  explicit SqliteStore(std::filesystem::path file);
  SqliteStore(std::filesystem::path file, Options options);
  // Saves what is pending, stops the worker and closes the file.
  ~SqliteStore() override;

  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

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
  StoreNotice Notice() const override;

  // Asks the worker for a checkpoint now (a scene load is a good moment); returns at once.
  void Checkpoint();

  // Set when the file found at open was not a valid store: one line for the log and the
  // command line (the game shows Notice() in the player's language).
  const std::optional<std::string>& RecoveryNotice() const;
  // Where that file was moved.
  const std::optional<std::filesystem::path>& SetAsidePath() const;

  // False while the file could not be opened (the store then lives in memory only).
  bool IsOpen() const;
  const std::filesystem::path& File() const;

  // Written into `PRAGMA user_version`; a later version migrates from it.
  static constexpr int kSchemaVersion = 1;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The desktop's StoreOpener: the SQLite file of the data folder, with what its opening found.
OpenedStore OpenSqliteStore(const std::filesystem::path& dataDir, const StoreOpenOptions& options);

}  // namespace eng
