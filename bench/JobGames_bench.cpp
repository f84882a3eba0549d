// The two job games: entering each from another screen with its first frame drawn, as the job
// screen's start buttons open them (a plain load: the pieces' pictures decode in that frame).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/backends/desktop/SqliteStore.hpp"
#include "engine/backends/headless/TestHost.hpp"
#include "engine/backends/sdl2/SdlBackend.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/ScreenDrawer.hpp"
#include "engine/ui/TextSystem.hpp"
#include "game/minigames/MemoryController.hpp"
#include "game/minigames/TOKGameController.hpp"
#include "game/foundation/GameServices.hpp"
#include "tests/support/TempDir.hpp"

namespace {

eng::Backend* headlessBackend() {
  static std::unique_ptr<eng::Backend> backend = [] {
    auto b = eng::createSdlBackend();
    eng::BackendConfig config;
    config.headless = true;
    std::string error;
    if (!b->init(config, error)) return std::unique_ptr<eng::Backend>();
    return b;
  }();
  return backend.get();
}

struct Screen {
  // The log stays quiet: the effects players note every tap.
  bool quiet = [] {
    eng::log::setEchoInfo(false);
    return true;
  }();
  test_support::TempDir dir;
  std::unique_ptr<eng::SqliteStore> store;
  std::shared_ptr<eng::Host> host;
  eng::World world;
  bool drawn;

  explicit Screen(bool draw) : drawn(draw) {
    store = std::make_unique<eng::SqliteStore>(dir / "prefs.sqlite");
    world.store = store.get();
    host = std::shared_ptr<eng::Host>(eng::createTestHost({}, dir.path()));
    world.setModule<eng::Host>(host);
    world.setWallClock(std::make_unique<eng::FakeClock>(0));
    eng::InstallInput(world);
    if (draw && headlessBackend()) {
      eng::Graphics& g = eng::Graphics::of(world);
      g.sprites.root = world.generatedDir / "sprites";
      g.renderer = &headlessBackend()->renderer();
      g.codec = host->images.get();
      g.screenWidth = 540;
      g.screenHeight = 960;
      eng::ui::InstallEventSystem(world);
      eng::ui::InstallScreenDrawer(world);
    }
    game::GameServices::Start(world);
    frame();
  }
  ~Screen() {
    if (drawn) eng::ui::TextSystem::of(world).setRenderer(nullptr);
  }
  void frame() {
    host->update(1.0f / 60);
    world.Frame(1.0 / 60);
  }
  // A plain load, as the job screen's start buttons make it, up to the first frame drawn with
  // every picture decoded; `longest` is the longest single frame on the way.
  bool enter(const char* scene, double* longest) {
    world.scenes().LoadSceneNow(scene);
    for (int i = 0; i < 3; ++i) {
      auto t0 = std::chrono::steady_clock::now();
      frame();
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      if (ms > *longest) *longest = ms;
    }
    return world.scenes().activeSceneName() == scene;
  }
};

// game 0: the memory quiz under its rule popup (the remembered pieces and the first question
// are made at its start); 1: the card game with its first round dealt face down.
void BM_EnterJobGame(benchmark::State& state) {
  if (!headlessBackend()) {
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
