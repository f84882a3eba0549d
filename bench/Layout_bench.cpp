// Fitting titles and laying out a screen on other shapes: a title measured for best fit (a
// short one that fits on one line, a long one that has to fall back to wrapping), and a full
// layout pass over the dressing room on a tall phone and on a tablet.
#include <benchmark/benchmark.h>

#include "bench/BenchGame.hpp"
#include "engine/ui/Canvas.hpp"

namespace {

void BM_TitleFit(benchmark::State& state) {
  bench::BenchGame game({.draw = true, .sqlite = false});
  if (!game.drawn) return state.SkipWithError("no headless renderer");
  eng::ui::TextSystem& ts = eng::ui::TextSystem::of(game.world);
  ts.setLang("en");
  eng::ui::TextRequest r;
  r.text = state.range(0) ? "Storage permission is required to save screenshots." : "Exit";
  r.fontSize = 56;
  r.pixelScale = 0.5f;
  r.boxWidth = 220;
  r.boxHeight = 46;
  r.wrap = false;
  r.bestFit = true;
  r.minSize = 28;
  r.maxSize = 56;
  for (auto _ : state) benchmark::DoNotOptimize(ts.measure(r));
}
BENCHMARK(BM_TitleFit)->Arg(0)->Arg(1)->ArgNames({"long"})->Unit(benchmark::kMicrosecond);

void BM_DressingRoomLayout(benchmark::State& state) {
  bench::BenchGame game({.draw = true, .sqlite = false});
  if (!game.drawn) return state.SkipWithError("no headless renderer");
  eng::Graphics& g = eng::Graphics::of(game.world);
  g.screenWidth = static_cast<int>(state.range(0));
  g.screenHeight = static_cast<int>(state.range(1));
  if (!game.world.scenes().LoadSceneNow("Coordi")) return state.SkipWithError("no dressing room");
  for (int i = 0; i < 3; ++i) game.frame();
  for (auto _ : state) eng::ui::LayoutNow(game.world);
}
BENCHMARK(BM_DressingRoomLayout)
    ->Args({540, 1170})
    ->Args({768, 1024})
    ->ArgNames({"w", "h"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
