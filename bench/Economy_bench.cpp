// The shop and the lucky draw on the real SQLite store: entering each screen (plain load to its
// first frame; "drawn" adds the headless renderer's first frame with every picture decoded), one
// exchange tap in the shop (the popup's confirm: two balances changed and saved, the overlay
// shown), and one draw's bookkeeping (the count taken, the prize credited, both saved).
#include <benchmark/benchmark.h>

#include "bench/BenchGame.hpp"

#include "game/economy/DrawDay.hpp"
#include "game/economy/DrawManager.hpp"
#include "game/economy/DrawTable.hpp"
#include "game/economy/ShopManager.hpp"
#include "game/foundation/Util.hpp"

namespace {

struct Game : bench::BenchGame {
  explicit Game(bool draw) : BenchGame({draw, true, nullptr}) {}
};

// scene 0: the shop, 1: the lucky draw.
void BM_EnterScreen(benchmark::State& state) {
  const bool draw = state.range(1) != 0;
  if (draw && !bench::headlessBackend()) {
    state.SkipWithError("no headless video");
    return;
  }
  Game g(draw);
  const char* scene = state.range(0) == 0 ? "Shop" : "LuckyDraw";
  for (auto _ : state) {
    g.world.scenes().LoadSceneNow(scene);
    g.frame();
    state.PauseTiming();
    g.world.scenes().LoadSceneNow("Intro");  // leave, so the next pass enters afresh
    g.frame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EnterScreen)->ArgNames({"lucky", "drawn"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ExchangeTap(benchmark::State& state) {
  Game g(false);
  g.store->SetInt("CoinAmount", 2000000000);
  g.world.scenes().LoadSceneNow("Shop");
  g.frame();
  game::ShopManager* shop = game::ShopManager::instance();
  if (!shop) {
    state.SkipWithError("no shop");
    return;
  }
  for (auto _ : state) shop->paymentMode("Coin2Hint1");
}
BENCHMARK(BM_ExchangeTap)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DrawBookkeeping(benchmark::State& state) {
  Game g(false);
  game::Util* util = game::Util::instance();
  game::DrawDay day({1, 3, 500}, "20250314", "09");
  day.Begin();
  int drawn = 0;
  for (auto _ : state) {
    day.Take();
    game::CreditDrawPrize(*util, game::DrawPrizeOf(eng::Random::Range(0, 100)));
    ++drawn;
  }
  state.counters["draws"] = drawn;
}
BENCHMARK(BM_DrawBookkeeping)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
