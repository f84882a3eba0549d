// The dressing room with every item of the catalogue owned: entering it (all sixteen lists
// built, the look drawn on the live character and the preview), and one tap that wears an
// item (the layers, the working look written and the store saved), the dice, and undo/redo. The store is the real
// SQLite one in a folder of its own; "drawn" runs add the headless renderer's first frame.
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
#include "game/dressing/CoordiManager.hpp"
#include "game/dressing/Item.hpp"
#include "game/dressing/ItemListMng.hpp"
#include "game/foundation/GameServices.hpp"
#include "game/wardrobe/ClothesDB.hpp"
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

struct Room {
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

  explicit Room(bool draw) : drawn(draw) {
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
    // Every item and every colour owned: the longest lists the room can have.
    game::ClothesDB* db = game::ClothesDB::instance();
    for (int n = 1; n <= game::kCategoryCount; ++n)
      for (auto& item : db->List(n)) {
        item.isLock = false;
        for (auto& c : item.color) c.isLock = false;
      }
  }
  ~Room() {
    if (drawn) eng::ui::TextSystem::of(world).setRenderer(nullptr);
  }
  void frame() {
    host->update(1.0f / 60);
    world.Frame(1.0 / 60);
  }
  // Plainly, or in the background as the loading screen does (its pictures decoded over the
  // frames before it shows); `longest` is the longest single frame on the way.
  game::CoordiManager* enter(bool background = false, double* longest = nullptr) {
    if (background) world.scenes().LoadSceneAsync("Coordi");
    else world.scenes().LoadSceneNow("Coordi");
    for (int i = 0; i < 600; ++i) {
      auto t0 = std::chrono::steady_clock::now();
      frame();
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      if (longest && ms > *longest) *longest = ms;
      if (auto* c = game::CoordiManager::instance(); c && c->isLoaded) return c;
    }
    return nullptr;
  }
};

// drawn 0: the lists and the look only; 1: a plain load and its first frame drawn, every
// picture decoded in that frame; 2: the background load of the loading screen up to the first
// frame drawn.
void BM_EnterCoordiAllOwned(benchmark::State& state) {
  Room room(state.range(0) != 0);
  if (state.range(0) != 0 && !headlessBackend()) {
    state.SkipWithError("no headless video");
    return;
  }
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
}
BENCHMARK(BM_EnterCoordiAllOwned)->ArgName("drawn")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);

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
BENCHMARK(BM_WearTap)->ArgName("drawn")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);

// The dice with every item owned: a look drawn at random and put on both characters (every
// layer cleared and drawn again, the working look written and saved); "drawn" adds its frame.
void BM_RandomLookTap(benchmark::State& state) {
  Room room(state.range(0) != 0);
  game::CoordiManager* coordi = room.enter();
  if (!coordi) {
    state.SkipWithError("the room did not finish drawing");
    return;
  }
  for (auto _ : state) {
    coordi->RollRandomLook();
    if (state.range(0) != 0) room.frame();
  }
}
BENCHMARK(BM_RandomLookTap)->ArgName("drawn")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)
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
