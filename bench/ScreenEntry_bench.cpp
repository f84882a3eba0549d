// Entering every screen from the home screen by a plain load (as its buttons do), frames paced
// as a window paces them: from the load asked for to the new screen shown, and the longest frame
// on the way. The load is made inside a frame's time, as a tap makes it, so that frame counts
// the scene's objects built as well as its drawing.
//   hold 0: every frame waits for its pictures (a headless run);
//   hold 1: the window's rule, the last frame kept on screen while the pictures decode.
// Counters: firstLongestMs (the longest frame of the first entry, caches cold), longestFrameMs
// (of the entries after it), shownMs (load to the first frame drawn), heldFrames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include <unistd.h>

#include "bench/BenchGame.hpp"

namespace {

const char* const kScreens[] = {"Coordi", "Slots", "Shop", "LuckyDraw", "Work 1", "MemoryTest",
                                "MatchingGame", "MiniGame1", "Story", "Intro"};

struct Entry : bench::BenchGame {
  explicit Entry(bool hold) : BenchGame({true, true, nullptr}) {
    eng::Graphics::of(world).pictureHoldSeconds = hold ? 0.3 : 0;
    world.scenes().LoadSceneNow("Home");
    settle();
  }
  void settle() {
    for (int i = 0; i < 60; ++i) frame();
  }
  // False when the screen did not come up within two seconds.
  bool enter(const char* scene, double& longest, double& shownMs, uint64_t& held) {
    eng::Graphics& g = eng::Graphics::of(world);
    uint64_t held0 = g.framesHeld;
    auto start = std::chrono::steady_clock::now();
    world.scenes().LoadSceneNow(scene);
    double first = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    double ms = first + paced();
    longest = std::max(longest, ms);
    for (int i = 0; i < 120 && !g.drewThisFrame; ++i) longest = std::max(longest, paced());
    if (!g.drewThisFrame || world.scenes().activeSceneName() != scene) return false;
    shownMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    held = g.framesHeld - held0;
    return true;
  }
};

void BM_EnterScreen(benchmark::State& state) {
  if (!bench::headlessBackend()) {
    state.SkipWithError("no headless video");
    return;
  }
  const char* scene = kScreens[state.range(0)];
  state.SetLabel(scene);
  Entry e(state.range(1) != 0);
  double longest = 0, firstLongest = -1, shown = 0;
  uint64_t held = 0;
  for (auto _ : state) {
    double l = 0;
    if (!e.enter(scene, l, shown, held)) {
      state.SkipWithError("the screen did not come up");
      return;
    }
    if (firstLongest < 0) firstLongest = l;
    else longest = std::max(longest, l);
    state.PauseTiming();
    e.world.scenes().LoadSceneNow("Home");  // leave, so the next pass enters with its pictures released
    e.settle();
    state.ResumeTiming();
  }
  state.counters["firstLongestMs"] = firstLongest;
  state.counters["longestFrameMs"] = longest;
  state.counters["shownMs"] = shown;
  state.counters["heldFrames"] = static_cast<double>(held);
}

void screens(benchmark::internal::Benchmark* b) {
  b->ArgNames({"screen", "hold"});
  for (int hold = 0; hold <= 1; ++hold)
    for (int i = 0; i < static_cast<int>(std::size(kScreens)); ++i) b->Args({i, hold});
}
BENCHMARK(BM_EnterScreen)->Apply(screens)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

namespace {

// Every screen in turn, over and over (about ten minutes of frames at 60 per second): the
// resident memory after the first round, after the last, and the peak. Pictures of a screen
// that was left are released, so the last round holds what the first did.
long currentRssKiB() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  long pages = 0, resident = 0;
  if (f) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void BM_CycleEveryScreen(benchmark::State& state) {
  if (!bench::headlessBackend()) {
    state.SkipWithError("no headless video");
    return;
  }
  Entry e(false);
  bench::resetPeakRss();
  constexpr int kRounds = 25, kFramesEach = 75;  // 37,500 frames: ten minutes and more at 60 a second
  double firstRound = 0, lastRound = 0;
  int loads = 0;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      for (const char* scene : kScreens) {
        for (const char* s : {"Home", scene}) {
          e.world.scenes().LoadSceneNow(s);
          ++loads;
          for (int f = 0; f < kFramesEach; ++f) e.frame();
        }
      }
      double rss = static_cast<double>(currentRssKiB()) / 1024.0;
      if (round == 0) firstRound = rss;
      lastRound = rss;
    }
  }
  state.counters["loads"] = loads;
  state.counters["rssAfterFirstRoundMiB"] = firstRound;
  state.counters["rssAfterLastRoundMiB"] = lastRound;
  state.counters["peakRssMiB"] = bench::peakRssMiB();
}
BENCHMARK(BM_CycleEveryScreen)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
