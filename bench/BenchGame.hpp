#pragma once
// A game world for the benchmarks: the test host, the process-wide services, a store (SQLite in a
// temporary folder, or in memory) and, when asked, the headless renderer at 540 x 960, so a
// screen's first frame can be drawn with every picture decoded.
#include <chrono>
#include <functional>
#include <memory>

#include "engine/backends/desktop/SqliteStore.hpp"
#include "engine/backends/headless/MemoryStore.hpp"
#include "engine/backends/headless/TestHost.hpp"
#include "bench/HeadlessScreen.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/ScreenDrawer.hpp"
#include "engine/ui/TextSystem.hpp"
#include "game/foundation/GameServices.hpp"
#include "tests/support/TempDir.hpp"

namespace bench {

inline eng::Backend* headlessBackend() { return bench_support::startedBackend(); }

struct BenchGame {
  struct Options {
    bool draw = false;    // install the headless renderer
    bool sqlite = true;   // the real store in a temporary folder, else one in memory
    std::function<void(eng::Host&)> adjustHost;  // e.g. a gallery in the temporary folder
  };

  // The log stays quiet: the effects players note every tap.
  bool quiet = [] {
    eng::log::setEchoInfo(false);
    return true;
  }();
  test_support::TempDir dir;
  std::unique_ptr<eng::Store> store;
  std::shared_ptr<eng::Host> host;
  eng::World world;
  bool drawn = false;

  explicit BenchGame(const Options& o) {
    if (o.sqlite) store = std::make_unique<eng::SqliteStore>(dir / "prefs.sqlite");
    else store = std::make_unique<eng::MemoryStore>();
    world.store = store.get();
    auto made = eng::createTestHost({}, dir.path());
    if (o.adjustHost) o.adjustHost(*made);
    host = std::shared_ptr<eng::Host>(std::move(made));
    world.setModule<eng::Host>(host);
    world.setWallClock(std::make_unique<eng::FakeClock>(0));
    eng::InstallInput(world);
    if (o.draw && headlessBackend()) {
      drawn = true;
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
  ~BenchGame() {
    if (drawn) eng::ui::TextSystem::of(world).setRenderer(nullptr);
  }
  BenchGame(const BenchGame&) = delete;
  BenchGame& operator=(const BenchGame&) = delete;

  // One frame of 1/60 s; returns how long it took in milliseconds.
  double frame() {
    auto t0 = std::chrono::steady_clock::now();
    host->update(1.0f / 60);
    world.Frame(1.0 / 60);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
};

}  // namespace bench
