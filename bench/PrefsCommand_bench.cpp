// What a backup costs: `prefs import` of an export with many keys (the whole check of the file
// and the one save), and `prefs export` of a store that holds them. Both stay linear in the
// number of keys.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/backends/desktop/SqliteStore.hpp"
#include "game/foundation/PrefsCommand.hpp"
#include "tests/support/TempDir.hpp"

namespace {

void BM_ImportKeys(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  test_support::TempDir dir;
  const auto file = dir / "backup.json";
  {
    std::ofstream out(file);
    out << R"({"format":"vestora-prefs","version":1,"keys":{)";
    for (int i = 0; i < keys; ++i) {
      out << (i ? "," : "") << "\"unlockedItemInfo_" << i % 16 + 1 << "-" << 100 + i << "_1\":{\"int\":" << i % 2 << "}";
    }
    out << "}}";
  }
  int run = 0;
  for (auto _ : state) {
    std::ostringstream out, err;
    // A fresh data folder each time, so every run writes every key.
    if (game::ImportPrefs(dir / ("data" + std::to_string(run++)), eng::OpenSqliteStore, file, {}, out, err) != 0) {
      state.SkipWithError(err.str().c_str());
    }
  }
  state.SetItemsProcessed(state.iterations() * keys);
}
BENCHMARK(BM_ImportKeys)->Arg(40000)->Arg(120000)->Unit(benchmark::kMillisecond);

void BM_ExportKeys(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  test_support::TempDir dir;
  const auto file = dir / "backup.json";
  {
    std::ofstream out(file);
    out << R"({"format":"vestora-prefs","version":1,"keys":{)";
    for (int i = 0; i < keys; ++i) out << (i ? "," : "") << "\"Temp_AccB" << i << "\":{\"text\":\"10" << i % 10 << "_1\"}";
    out << "}}";
  }
  std::ostringstream out, err;
  if (game::ImportPrefs(dir / "data", eng::OpenSqliteStore, file, {}, out, err) != 0) {
    state.SkipWithError(err.str().c_str());
    return;
  }
  const std::string target = (dir / "export.json").string();
  for (auto _ : state) {
    std::ostringstream o, e;
    if (game::RunPrefsCommand({"export", target}, dir / "data", eng::OpenSqliteStore, o, e) != 0) state.SkipWithError(e.str().c_str());
  }
  state.SetItemsProcessed(state.iterations() * keys);
}
BENCHMARK(BM_ExportKeys)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
