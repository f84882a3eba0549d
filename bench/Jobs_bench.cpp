// The timed jobs on the real SQLite store: what leaving the foreground costs (the shift counts
// and the moment of leaving with every countdown, two saves), what coming back costs (the
// stored state read and the time away credited), and one tap that collects a pay.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/backends/desktop/SqliteStore.hpp"
#include "engine/core/Log.hpp"
#include "game/jobs/JobTimers.hpp"
#include "tests/support/TempDir.hpp"

namespace {

struct Jobs {
  test_support::TempDir dir;
  std::unique_ptr<eng::SqliteStore> store = std::make_unique<eng::SqliteStore>(dir / "prefs.sqlite");
  int64_t now = 1741944600LL * 1000000;
  game::JobTimers timers{*store, [this] { return now; }};
  Jobs() {
    eng::log::setEchoInfo(false);
    timers.settings.maxCount = {1, 1, 1, 1};
    timers.Start(1);  // one job of each slot working, as a player leaves them
    timers.Start(4);
  }
};

void BM_LeaveTheForeground(benchmark::State& state) {
  Jobs j;
  for (auto _ : state) {
    j.now += 1000000;
    j.timers.SaveWorkInfo();
    benchmark::DoNotOptimize(j.timers.SaveAppQuitTime());
  }
}
BENCHMARK(BM_LeaveTheForeground)->Unit(benchmark::kMicrosecond);

void BM_ComeBack(benchmark::State& state) {
  Jobs j;
  j.timers.SaveAppQuitTime();
  for (auto _ : state) benchmark::DoNotOptimize(j.timers.LoadWorkState());
}
BENCHMARK(BM_ComeBack)->Unit(benchmark::kMicrosecond);

void BM_CollectAPay(benchmark::State& state) {
  Jobs j;
  for (auto _ : state) {
    state.PauseTiming();
    while (j.timers.Tick(1) != game::JobEvent::WorkEnded) {
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(j.timers.Collect(1));
    state.PauseTiming();
    while (j.timers.Tick(1) != game::JobEvent::RestEnded) {
    }
    j.timers.Start(1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CollectAPay)->Unit(benchmark::kMicrosecond);

}  // namespace
