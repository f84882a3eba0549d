// The synthetic frame load of peers/load.md (540 x 960: a tiled opaque background, 40 alpha
// layers, 200 rectangles, 100 labels) built as an engine scene and drawn headless, each frame
// timed beside the same load drawn with plain SDL2 calls in the same run:
//   BM_SyntheticFullRedraw  every frame drawn whole (the screen was exposed)
//   BM_SyntheticOneChanged  one rectangle moves each frame: only what changed is repainted,
//                           beside plain SDL2 repainting by hand only the rectangle it moved
// Counters: median_ms (engine), raw_median_ms (plain SDL2), ratio = median_ms / raw_median_ms.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "bench/BesideRaw.hpp"
#include "bench/SyntheticLoadScene.hpp"
#include "bench/HeadlessScreen.hpp"
#include "engine/app/Backend.hpp"
#include "engine/backends/sdl2/SdlBackend.hpp"
#include "engine/backends/sdl2/SdlImageCodec.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/ScreenDrawer.hpp"
#include "engine/ui/TextSystem.hpp"

// Heap allocations made while a frame is timed (the frame loop should make none for a still or
// a one-change frame).
namespace {
std::atomic<bool> gCounting{false};
std::atomic<long long> gAllocations{0};
}  // namespace
void* operator new(std::size_t n) {
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace eng;

using bench_support::backend;
using bench_support::codec;

template <class Change, class RawFrame>
void sideBySide(benchmark::State& state, const char* yardstick, Change change, RawFrame rawFrame) {
  bench_support::SyntheticLoad load;
  long long frames = 0;
  if (!bench_support::RunBesideRaw(
          state,
          [&](int n) {
            change(load, n);
            gCounting = true;
            const double ms = load.frame();
            gCounting = false;
            ++frames;
            return ms;
          },
          rawFrame))
    return;
  state.counters["allocations_per_frame"] = frames ? static_cast<double>(gAllocations.exchange(0)) / frames : 0;
  state.counters["partial"] = static_cast<double>(Graphics::of(*load.world).framesPartial);
  state.SetLabel(std::string("yardstick: ") + yardstick);
}

int r7x(int n) { return 259 + (n % 2) * 12; }

void BM_SyntheticFullRedraw(benchmark::State& state) {
  sideBySide(
      state, "plain SDL2 drawing the load whole", [](bench_support::SyntheticLoad& l, int) { Graphics::of(*l.world).forceRedraw = true; },
      [](bench_support::RawSdl2Load& raw, int) { return raw.frame(); });
}
void BM_SyntheticOneChanged(benchmark::State& state) {
  sideBySide(
      state, "plain SDL2 repainting only the moved rectangle",
      [](bench_support::SyntheticLoad& l, int n) { l.world->Find("Canvas/R7")->rect.anchoredPosition.x = static_cast<float>(r7x(n)); },
      [](bench_support::RawSdl2Load& raw, int n) { return raw.frameMoved(r7x(n)); });
}

BENCHMARK(BM_SyntheticFullRedraw)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_SyntheticOneChanged)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
