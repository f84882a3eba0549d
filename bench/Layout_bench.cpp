// Fitting titles and laying out a screen on other shapes: a title measured for best fit (a
// short one that fits on one line, a long one that has to fall back to wrapping), and a full
// layout pass over the dressing room on a tall phone and on a tablet.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/backends/headless/MemoryStore.hpp"
#include "engine/backends/headless/TestHost.hpp"
#include "engine/backends/sdl2/SdlBackend.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/ScreenDrawer.hpp"
#include "engine/ui/TextSystem.hpp"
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

void BM_TitleFit(benchmark::State& state) {
  eng::log::setEchoInfo(false);
  eng::Backend* backend = headlessBackend();
  if (!backend) return state.SkipWithError("no headless renderer");
  eng::World world;
  eng::ui::TextSystem& ts = eng::ui::TextSystem::of(world);
  ts.setRenderer(&backend->renderer());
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
  ts.setRenderer(nullptr);
}
BENCHMARK(BM_TitleFit)->Arg(0)->Arg(1)->ArgNames({"long"})->Unit(benchmark::kMicrosecond);

void BM_DressingRoomLayout(benchmark::State& state) {
  eng::log::setEchoInfo(false);
  eng::Backend* backend = headlessBackend();
  if (!backend) return state.SkipWithError("no headless renderer");
  test_support::TempDir dir;
  eng::MemoryStore store;
  eng::World world;
  world.store = &store;
  auto host = std::shared_ptr<eng::Host>(eng::createTestHost({}, dir.path()));
  world.setModule<eng::Host>(host);
  world.setWallClock(std::make_unique<eng::FakeClock>(0));
  world.contentDir = VESTORA_CONTENT_DIR;
  world.generatedDir = VESTORA_GENERATED_DIR;
  eng::Graphics& g = eng::Graphics::of(world);
  g.sprites.root = world.generatedDir / "sprites";
  g.renderer = &backend->renderer();
  g.codec = host->images.get();
  g.screenWidth = static_cast<int>(state.range(0));
  g.screenHeight = static_cast<int>(state.range(1));
  eng::InstallInput(world);
  eng::ui::InstallEventSystem(world);
  eng::ui::InstallScreenDrawer(world);
  game::GameServices::Start(world);
  if (!world.scenes().LoadSceneNow("Coordi")) return state.SkipWithError("no dressing room");
  for (int i = 0; i < 3; ++i) world.Frame(1.0 / 60);
  for (auto _ : state) eng::ui::LayoutNow(world);
  eng::ui::TextSystem::of(world).setRenderer(nullptr);
}
BENCHMARK(BM_DressingRoomLayout)->Args({540, 1170})->Args({768, 1024})->ArgNames({"w", "h"})->Unit(benchmark::kMicrosecond);

}  // namespace
