// The stage game and the story feed: entering a stage (both pictures composed from the
// wardrobe, the touch areas found, the round started) and entering the feed with every post
// out (fifteen post templates and their copies); "drawn" adds the first frame on the headless
// renderer, every picture decoded in it, and for the feed the longest of the frames that then
// draw the post pictures one by one.
#include <benchmark/benchmark.h>

#include "bench/BenchGame.hpp"

#include <chrono>

#include "game/hub/StoryManager.hpp"
#include "game/minigames/GameController.hpp"

namespace {

struct Game : bench::BenchGame {
  explicit Game(bool draw) : BenchGame({draw, false, nullptr}) {
  }
  template <class Ready>
  bool enter(const char* scene, Ready ready) {
    world.scenes().LoadSceneNow(scene);
    for (int i = 0; i < 60; ++i) {
      frame();
      if (ready()) {
        if (drawn) frame();
        return true;
      }
    }
    return false;
  }
  void leave() {
    world.scenes().LoadSceneNow("Home");
    frame();
  }
};

void BM_EnterStage(benchmark::State& state) {
  Game g(state.range(0) != 0);
  if (state.range(0) != 0 && !bench::headlessBackend()) {
    state.SkipWithError("no headless video");
    return;
  }
  int stage = 0;
  for (auto _ : state) {
    state.PauseTiming();
    stage = stage % 15 + 1;  // a different picture each pass
    g.store->SetInt("Stage", stage);
    g.store->SetInt("miniGame_Category", (stage - 1) % 5 + 1);
    g.store->SetInt("miniGame_Num", (stage - 1) / 5);
    state.ResumeTiming();
    if (!g.enter("MiniGame1", [] {
          auto* c = game::GameController::instance();
          return c && c->isSetUp();
        })) {
      state.SkipWithError("the stage did not set up");
      return;
    }
    state.PauseTiming();
    g.leave();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EnterStage)->ArgName("drawn")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_EnterFeedAllPosts(benchmark::State& state) {
  Game g(state.range(0) != 0);
  if (state.range(0) != 0 && !bench::headlessBackend()) {
    state.SkipWithError("no headless video");
    return;
  }
  g.store->SetInt("NextMiniGame", 14);
  double longest = 0;
  for (auto _ : state) {
    if (!g.enter("Story", [] {
          auto* s = game::StoryManager::instance();
          return s && s->isBuilt();
        })) {
      state.SkipWithError("the feed did not build");
      return;
    }
    state.PauseTiming();
    // The post pictures are drawn one a frame after that: the longest of those frames.
    for (int i = 0; i < 16; ++i) longest = std::max(longest, g.frame());
    g.leave();
    state.ResumeTiming();
  }
  state.counters["longestPictureFrameMs"] = longest;
}
BENCHMARK(BM_EnterFeedAllPosts)->ArgName("drawn")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
