#pragma once
// Copies the store's WAL back into the database file on a worker thread with its
// own connection, so no save ever waits the ~10 ms a checkpoint takes, and keeps the
// WAL small even while the game saves faster than a checkpoint copies.
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

struct sqlite3;

namespace eng::internal {

class WalCheckpointer {
 public:
  // Checkpoints once `pageThreshold` pages wait in the WAL, once no commit came for
  // `idle` (zero: never for that reason), or when asked.
  WalCheckpointer(std::filesystem::path file, int pageThreshold, std::chrono::milliseconds idle);
  ~WalCheckpointer();  // stops and joins the worker; a checkpoint in progress finishes first

  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Called on the saving thread after each commit with the WAL's size in pages. Cheap.
  void NoteCommit(int walPages);
  void Request();

 private:
  void Run();
  bool Due(std::chrono::steady_clock::time_point now) const;
  void CheckpointOnce(sqlite3* db, std::unique_lock<std::mutex>& lock);

  const std::filesystem::path file_;
  const int threshold_;
  const std::chrono::milliseconds idle_;

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool requested_ = false;
  bool sizeDue_ = false;         // a commit pushed the WAL past the threshold
  bool uncheckpointed_ = false;  // commits since the last checkpoint began
  int backfilled_ = 0;           // WAL frames the last checkpoint copied back
  uint64_t commits_ = 0;         // commits noted so far: tells a busy game from a quiet one
  std::chrono::steady_clock::time_point lastCommit_;
  std::thread thread_;  // last: starts once every field above exists
};

}  // namespace eng::internal
