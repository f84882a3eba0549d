// What a tap costs the frame: Save() of the keys it changed while the store holds a
// full game's worth of keys. Checkpoints run on the store's worker meanwhile, as in play.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <sqlite3.h>

#include "engine/backends/desktop/SqliteStore.hpp"
#include "tests/support/TempDir.hpp"

namespace {

constexpr int kKeys = 5000;

const std::vector<std::string>& Keys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (int i = 0; i < kKeys; ++i) k.push_back("unlockedItemInfo_" + std::to_string(i % 16 + 1) + "-" + std::to_string(100 + i) + "_1");
    return k;
  }();
  return keys;
}

const std::vector<std::string>& SortedKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k = Keys();
    std::sort(k.begin(), k.end());
    return k;
  }();
  return keys;
}

void FillStore(eng::SqliteStore& store) {
  for (int i = 0; i < kKeys; ++i) store.SetInt(Keys()[i], i % 2);
  store.Save();
}

void BM_SaveChangedKeys(benchmark::State& state) {
  const int changed = static_cast<int>(state.range(0));
  test_support::TempDir dir;
  eng::SqliteStore store(dir / "prefs.sqlite");
  FillStore(store);
  int32_t value = 0;
  int next = 0;
  for (auto _ : state) {
    for (int i = 0; i < changed; ++i) store.SetInt(Keys()[(next += 97) % kKeys], ++value);
    if (!store.Save()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveChangedKeys)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

// Copying a look into a slot: 50 keys that share a prefix, so they sit side by side in the file.
void BM_SaveAdjacentKeys(benchmark::State& state) {
  test_support::TempDir dir;
  eng::SqliteStore store(dir / "prefs.sqlite");
  FillStore(store);
  int32_t value = 0;
  int first = 0;
  for (auto _ : state) {
    first = (first + 50) % (kKeys - 50);
    for (int i = 0; i < 50; ++i) store.SetInt(SortedKeys()[first + i], ++value);
    if (!store.Save()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveAdjacentKeys)->Unit(benchmark::kMicrosecond);

// The yardstick: plain SQLite doing the same saves (the same table, WAL, synchronous=NORMAL,
// SQLite's own checkpoints), one upsert in a transaction per save. Times of each save in ms and
// the log's largest size in bytes.
struct PlainRun {
  std::vector<double> ms;
  uintmax_t largestLog = 0;
};
PlainRun PlainSqliteSaves(const std::filesystem::path& file) {
  PlainRun run;
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return run;
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, "
               "kind INTEGER NOT NULL, value NOT NULL, CHECK ((kind = 0 AND typeof(value) = 'integer' AND value BETWEEN "
               "-2147483648 AND 2147483647) OR (kind = 1 AND typeof(value) = 'integer' AND value BETWEEN 0 AND 4294967295) "
               "OR (kind = 2 AND typeof(value) = 'text'))) WITHOUT ROWID;",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* put = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO prefs(key, kind, value) VALUES(?1, 0, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                     -1, &put, nullptr);
  auto save = [&](const std::string& key, int value) {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_bind_text(put, 1, key.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_int(put, 2, value);
    sqlite3_step(put);
    sqlite3_reset(put);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  };
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (int i = 0; i < kKeys; ++i) {
    sqlite3_bind_text(put, 1, Keys()[i].c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_int(put, 2, i % 2);
    sqlite3_step(put);
    sqlite3_reset(put);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  int32_t value = 0;
  for (int i = 0; i < 10000; ++i) {
    auto start = std::chrono::steady_clock::now();
    save(Keys()[(i * 97) % kKeys], ++value);
    run.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (i % 100 == 0) {
      std::error_code ec;
      run.largestLog = std::max(run.largestLog, std::filesystem::file_size(file.string() + "-wal", ec));
    }
  }
  sqlite3_finalize(put);
  sqlite3_close(db);
  return run;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// A long session: 10,000 saves of one key each over a full game's keys, with checkpoints on the
// worker as in play, beside plain SQLite doing the same saves (yardstick). Reports the p99 and
// slowest save and the log's largest size (it must stay small: the log is copied back and
// restarted while the game keeps saving).
void BM_LongSessionOfOneKeySaves(benchmark::State& state) {
  for (auto _ : state) {
    test_support::TempDir dir;
    const std::filesystem::path file = dir / "prefs.sqlite";
    double slowest = 0, total = 0;
    uintmax_t largestLog = 0;
    std::vector<double> saves;
    {
      eng::SqliteStore store(file);
      FillStore(store);
      int32_t value = 0;
      for (int i = 0; i < 10000; ++i) {
        store.SetInt(Keys()[(i * 97) % kKeys], ++value);
        auto start = std::chrono::steady_clock::now();
        if (!store.Save()) state.SkipWithError("save failed");
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        slowest = std::max(slowest, ms);
        total += ms;
        saves.push_back(ms);
        if (i % 100 == 0) {
          std::error_code ec;
          largestLog = std::max(largestLog, std::filesystem::file_size(file.string() + "-wal", ec));
        }
      }
      std::error_code ec;
      state.counters["log_kB_at_end"] = static_cast<double>(std::filesystem::file_size(file.string() + "-wal", ec)) / 1024;
      state.counters["file_kB"] = static_cast<double>(std::filesystem::file_size(file, ec)) / 1024;
    }
    state.counters["max_save_ms"] = slowest;
    state.counters["mean_save_ms"] = total / 10000;
    state.counters["largest_log_kB"] = static_cast<double>(largestLog) / 1024;
    const PlainRun plain = PlainSqliteSaves(dir / "plain.sqlite");
    const double p99 = percentile(saves, 0.99), plainP99 = percentile(plain.ms, 0.99);
    state.counters["p99_save_ms"] = p99;
    state.counters["plain_p99_save_ms"] = plainP99;
    state.counters["p99_ratio"] = plainP99 > 0 ? p99 / plainP99 : 0;
    state.counters["plain_largest_log_kB"] = static_cast<double>(plain.largestLog) / 1024;
    state.SetLabel("yardstick: plain SQLite, the same saves");
  }
}
BENCHMARK(BM_LongSessionOfOneKeySaves)->Iterations(1)->Unit(benchmark::kMillisecond);

// Starting the game: open, check and load every key.
void BM_Open(benchmark::State& state) {
  test_support::TempDir dir;
  {
    eng::SqliteStore store(dir / "prefs.sqlite");
    FillStore(store);
  }
  for (auto _ : state) {
    eng::SqliteStore store(dir / "prefs.sqlite");
    benchmark::DoNotOptimize(store.GetInt(Keys()[7]));
  }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);

// A read the game does many times a frame.
void BM_GetInt(benchmark::State& state) {
  test_support::TempDir dir;
  eng::SqliteStore store(dir / "prefs.sqlite");
  FillStore(store);
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(Keys()[i++ % kKeys]));
}
BENCHMARK(BM_GetInt);

}  // namespace
