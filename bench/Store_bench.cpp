// What a tap costs the frame: Save() of the keys it changed while the store holds a
// full game's worth of keys. Checkpoints run on the store's worker meanwhile, as in play.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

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

// A long session: 10,000 saves of one key each over a full game's keys, with checkpoints on the
// worker as in play. Reports the slowest save and the log's size at the end (it must stay small:
// the log is copied back and restarted while the game keeps saving).
void BM_LongSessionOfOneKeySaves(benchmark::State& state) {
  for (auto _ : state) {
    test_support::TempDir dir;
    const std::filesystem::path file = dir / "prefs.sqlite";
    double slowest = 0, total = 0;
    uintmax_t largestLog = 0;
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
