// The dressing room with every item of the catalogue owned: entering it (all sixteen lists
// built, the look drawn on the live character and the preview), and one tap that wears an
// item (the layers, the working look written and the store saved), the dice, and undo/redo. The store is the real
// SQLite one in a folder of its own; "drawn" runs add the headless renderer's first frame.
#include <benchmark/benchmark.h>

#include "bench/BenchGame.hpp"

#include <chrono>
#include <thread>

#include "bench/BesideRaw.hpp"
#include "bench/SdlReplay.hpp"
#include "engine/backends/sdl2/SdlRenderer.hpp"
#include "engine/ui/Button.hpp"
#include "game/dressing/CoordiManager.hpp"
#include "game/dressing/Item.hpp"
#include "game/dressing/ItemListMng.hpp"
#include "game/wardrobe/ClothesDB.hpp"

namespace {

constexpr int kFrameIterations = 300;

struct Room : bench::BenchGame {
  // `hold`: frames follow a window's rule (the last frame kept on screen while pictures decode)
  // instead of waiting for their pictures as headless runs do.
  explicit Room(bool draw, bool hold = false) : BenchGame({draw, true, nullptr}) {
    // Every item and every colour owned: the longest lists the room can have.
    game::ClothesDB* db = game::ClothesDB::instance();
    for (int n = 1; n <= game::kCategoryCount; ++n)
      for (auto& item : db->List(n)) {
        item.isLock = false;
        for (auto& c : item.color) c.isLock = false;
      }
    if (hold) eng::Graphics::of(world).pictureHoldSeconds = 0.3;
  }
  // Plainly, or in the background as the loading screen does (its pictures decoded over the
  // frames before it shows); `longest` is the longest single frame on the way, a plain load
  // counted in the frame that makes it (as a tap does).
  double settledMs = 0;  // from the load asked for to the room drawn
  game::CoordiManager* enter(bool background = false, double* longest = nullptr) {
    eng::Graphics& g = eng::Graphics::of(world);
    auto start = std::chrono::steady_clock::now();
    if (background) world.scenes().LoadSceneAsync("Coordi");
    else world.scenes().LoadSceneNow("Coordi");
    double loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    for (int i = 0; i < 600; ++i) {
      double ms = frame();
      if (i == 0) ms += loadMs;
      if (longest && ms > *longest) *longest = ms;
      if (auto* c = game::CoordiManager::instance(); c && c->isLoaded && (!drawn || g.drewThisFrame)) {
        settledMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        return c;
      }
      // Frames paced as a window paces them (pictures decode on workers meanwhile).
      if (background || g.pictureHoldSeconds > 0) padToFrame(ms);
    }
    return nullptr;
  }
};

// drawn 0: the lists and the look only; 1: a plain load and its first frame drawn; 2: the
// background load of the loading screen up to the first frame drawn. hold 1: a window's frames
// (see Room). peakRssMiB is this benchmark's own peak.
void BM_EnterCoordiAllOwned(benchmark::State& state) {
  Room room(state.range(0) != 0, state.range(1) != 0);
  if (state.range(0) != 0 && !bench::headlessBackend()) {
    state.SkipWithError("no headless video");
    return;
  }
  bench::resetPeakRss();
  size_t buttons = 0;
  double longest = 0;
  for (auto _ : state) {
    game::CoordiManager* room_ = room.enter(state.range(0) == 2, &longest);
    if (!room_) {
      state.SkipWithError("the room did not finish drawing");
      return;
    }
    state.PauseTiming();
    buttons = 0;
    for (int n = 1; n <= game::kCategoryCount; ++n) buttons += room_->itemList(n)->buttonCount();
    room.world.scenes().LoadSceneNow("Home");  // leave, so the next pass enters afresh
    room.frame();
    state.ResumeTiming();
  }
  state.counters["buttons"] = static_cast<double>(buttons);
  state.counters["longestFrameMs"] = longest;
  state.counters["settledMs"] = room.settledMs;
  state.counters["peakRssMiB"] = bench::peakRssMiB();
}
BENCHMARK(BM_EnterCoordiAllOwned)->ArgNames({"drawn", "hold"})->Args({0, 0})->Args({1, 0})->Args({2, 0})
    ->Args({1, 1})->Args({2, 1})->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Alternates between two hats (accessory F), so every tap puts one on; "drawn" adds the
// frame that shows it.
void BM_WearTap(benchmark::State& state) {
  Room room(state.range(0) != 0);
  game::CoordiManager* coordi = room.enter();
  if (!coordi) {
    state.SkipWithError("the room did not finish drawing");
    return;
  }
  coordi->SelectCategory(14);
  room.frame();
  game::ItemListMng* list = coordi->itemList(14);
  eng::ui::Button* a = list->button(0)->gameObject()->GetComponent<eng::ui::Button>();
  eng::ui::Button* b = list->button(1)->gameObject()->GetComponent<eng::ui::Button>();
  bool flip = false;
  for (auto _ : state) {
    (flip ? a : b)->Click();
    flip = !flip;
    if (state.range(0) != 0) room.frame();
  }
}
// The room's frames beside plain SDL2 drawing the same pictures: the SDL calls of the very
// frames timed, recorded in a pass before and replayed with nothing but SDL2 (ratio =
// median_ms / raw_median_ms): 0 every frame drawn whole (the window was exposed); 1 the item
// list scrolling a little each frame.
void BM_CoordiFrame(benchmark::State& state) {
  Room room(true);
  game::CoordiManager* coordi = bench::headlessBackend() ? room.enter() : nullptr;
  eng::Graphics& g = eng::Graphics::of(room.world);
  auto* sdl = dynamic_cast<eng::SdlRenderer*>(g.renderer);
  if (!coordi || !sdl) {
    state.SkipWithError("the room could not be drawn");
    return;
  }
  eng::GameObject* content = room.world.Find("UI/SafeArea/ScrollView/ScrollContent");
  auto step = [&](int n) {
    if (state.range(0) == 0) g.forceRedraw = true;
    else if (content) content->rect.anchoredPosition.y = static_cast<float>(200 + (n % 40) * 6);
  };
  for (int i = 0; i < 30; ++i) room.frame();
  bench_support::SdlReplay replay(g.screenWidth, g.screenHeight);
  std::vector<eng::SdlCall> calls;
  for (int n = 0; n < kFrameIterations; ++n) {
    step(n);
    calls.clear();
    sdl->recordCalls(&calls);
    room.frame();
    sdl->recordCalls(nullptr);
    replay.add(calls, sdl->sdl());
  }
  if (!replay.ok()) {
    state.SkipWithError("the plain SDL2 replay has no window");
    return;
  }
  bench_support::RunBesideRaw(
      state,
      [&](int n) {
        step(n);
        return room.frame();
      },
      [&](bench_support::RawSdl2Load&, int n) { return replay.play(static_cast<size_t>(n)); });
  state.SetLabel("yardstick: plain SDL2 replaying the same frames' SDL calls");
}
BENCHMARK(BM_CoordiFrame)->ArgName("scrolling")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(kFrameIterations);

BENCHMARK(BM_WearTap)->ArgName("drawn")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);

// The dice with every item owned: a look drawn at random and put on both characters (every
// layer cleared and drawn again, the working look written and saved); "drawn" 1 adds its frame
// (waiting for the look's new pictures), 2 the frames up to the look shown by a window's rule
// (the last frame kept while they decode), with longestFrameMs the longest of them.
void BM_RandomLookTap(benchmark::State& state) {
  Room room(state.range(0) != 0, state.range(0) == 2);
  game::CoordiManager* coordi = room.enter();
  if (!coordi) {
    state.SkipWithError("the room did not finish drawing");
    return;
  }
  eng::Graphics& g = eng::Graphics::of(room.world);
  double longest = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    coordi->RollRandomLook();
    double rollMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (state.range(0) == 1) room.frame();
    if (state.range(0) == 2) {
      double ms = rollMs + room.frame();
      longest = std::max(longest, ms);
      for (int i = 0; i < 60 && !g.drewThisFrame; ++i) {
        bench::BenchGame::padToFrame(ms);
        longest = std::max(longest, ms = room.frame());
      }
    }
  }
  if (state.range(0) == 2) state.counters["longestFrameMs"] = longest;
}
BENCHMARK(BM_RandomLookTap)->ArgName("drawn")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);

// Undo then redo of one roll, over and over: two whole looks applied per pass.
void BM_UndoRedo(benchmark::State& state) {
  Room room(false);
  game::CoordiManager* coordi = room.enter();
  if (!coordi) {
    state.SkipWithError("the room did not finish drawing");
    return;
  }
  coordi->RollRandomLook();
  for (auto _ : state) {
    coordi->UndoLook();
    coordi->RedoLook();
  }
}
BENCHMARK(BM_UndoRedo)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
