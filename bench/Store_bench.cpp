// What a tap costs the frame: Save() of the keys it changed while the store holds a
// full game's worth of keys. Checkpoints run on the store's worker meanwhile, as in play.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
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
