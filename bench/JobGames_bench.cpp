// The two job games: entering each from another screen with its first frame drawn, as the job
// screen's start buttons open them (a plain load: the pieces' pictures decode in that frame).
#include <benchmark/benchmark.h>

#include "bench/BenchGame.hpp"

#include <chrono>

#include "engine/ui/Button.hpp"
#include "game/minigames/MemoryController.hpp"
#include "game/minigames/TOKGameController.hpp"

namespace {

struct Screen : bench::BenchGame {
  explicit Screen(bool draw) : BenchGame({draw, true, nullptr}) {
  }
  // A plain load, as the job screen's start buttons make it, up to the first frame drawn with
  // every picture decoded; `longest` is the longest single frame on the way.
  bool enter(const char* scene, double* longest) {
    world.scenes().LoadSceneNow(scene);
    for (int i = 0; i < 3; ++i) {
      double ms = frame();
      if (ms > *longest) *longest = ms;
    }
    return world.scenes().activeSceneName() == scene;
  }
};

// game 0: the memory quiz under its rule popup (the remembered pieces and the first question
// are made at its start); 1: the card game with its first round dealt face down.
void BM_EnterJobGame(benchmark::State& state) {
  if (!bench::headlessBackend()) {
    state.SkipWithError("no headless video");
    return;
  }
  Screen screen(true);
  const char* scene = state.range(0) == 0 ? "MemoryTest" : "MatchingGame";
  double longest = 0;
  for (auto _ : state) {
    if (!screen.enter(scene, &longest)) {
      state.SkipWithError("the game did not open");
      return;
    }
    state.PauseTiming();
    screen.world.scenes().LoadSceneNow("Home");  // leave, so the next pass enters afresh
    screen.frame();
    state.ResumeTiming();
  }
  state.counters["longestFrameMs"] = longest;
}
BENCHMARK(BM_EnterJobGame)->ArgName("game")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
