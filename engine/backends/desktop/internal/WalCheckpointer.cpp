#include "engine/backends/desktop/internal/WalCheckpointer.hpp"

#include <sqlite3.h>

#include "engine/core/Log.hpp"

namespace eng::internal {

WalCheckpointer::WalCheckpointer(std::filesystem::path file, int pageThreshold, std::chrono::milliseconds idle)
    : file_(std::move(file)), threshold_(pageThreshold > 0 ? pageThreshold : 1), idle_(idle),
      thread_([this] { Run(); }) {}

WalCheckpointer::~WalCheckpointer() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void WalCheckpointer::NoteCommit(int walPages) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    lastCommit_ = std::chrono::steady_clock::now();
    ++commits_;
    // Past a completed checkpoint the next commit restarts the WAL from its first frame.
    int pending = walPages >= backfilled_ ? walPages - backfilled_ : walPages;
    if (pending >= threshold_ && !sizeDue_) sizeDue_ = wake = true;
    if (!uncheckpointed_) uncheckpointed_ = wake = true;
  }
  if (wake) wake_.notify_one();
}

void WalCheckpointer::Request() {
  {
    std::lock_guard lock(mutex_);
    requested_ = true;
  }
  wake_.notify_one();
}

bool WalCheckpointer::Due(std::chrono::steady_clock::time_point now) const {
  if (requested_ || sizeDue_) return true;
  return uncheckpointed_ && idle_.count() > 0 && now >= lastCommit_ + idle_;
}

void WalCheckpointer::Run() {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    log::error("store", "checkpoint worker cannot open ", file_.string(), ": ",
               db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), "; the WAL is copied back only at close");
    sqlite3_close_v2(db);
    db = nullptr;
  } else {
    // Asks again every 20 us: a save holds the writer's lock for microseconds, and SQLite's own
    // handler would sleep whole milliseconds while the game goes on filling the log.
    sqlite3_busy_handler(
        db,
        [](void*, int count) -> int {
          if (count >= 2500) return 0;  // about 50 ms
          std::this_thread::sleep_for(std::chrono::microseconds(20));
          return 1;
        },
        nullptr);
  }

  std::unique_lock lock(mutex_);
  while (!stop_) {
    auto now = std::chrono::steady_clock::now();
    if (db && Due(now)) {
      CheckpointOnce(db, lock);
    } else if (db && uncheckpointed_ && idle_.count() > 0) {
      wake_.wait_until(lock, lastCommit_ + idle_);
    } else {
      wake_.wait(lock);
    }
  }
  lock.unlock();
  sqlite3_close_v2(db);
}

void WalCheckpointer::CheckpointOnce(sqlite3* db, std::unique_lock<std::mutex>& lock) {
  requested_ = sizeDue_ = uncheckpointed_ = false;  // commits during the checkpoint re-arm them
  lock.unlock();
  int logFrames = 0;
  int copied = 0;
  // A connection only sees the WAL after its first read; before that a checkpoint does nothing.
  sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
  // PASSIVE never takes the writer's lock, so a save on the game thread never waits. The log
  // only starts over once every frame is copied back: a pass with no commit during it leaves
  // it so, and the next save starts it over (cut back to its size limit).
  auto commitsNow = [&] {
    std::lock_guard guard(*lock.mutex());
    return commits_;
  };
  int rc = SQLITE_OK;
  for (int pass = 0; pass < 2; ++pass) {
    const uint64_t before = commitsNow();
    rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
    if (rc != SQLITE_OK || commitsNow() == before) break;
    if (logFrames >= threshold_) {
      // The game saves while the passes copy, and the log would grow for ever. Copy the last
      // frames holding the writer's lock, so that the next save starts the log over: a save
      // meanwhile waits for a few pages and two syncs (about a millisecond here), never a
      // whole checkpoint. A game that saves a tap at a time seldom gets here.
      rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, &logFrames, &copied);
      break;
    }
  }
  if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
    log::warn("store", "checkpoint failed: ", sqlite3_errmsg(db));
  }
  lock.lock();
  if (rc == SQLITE_OK) backfilled_ = copied;
}

}  // namespace eng::internal
