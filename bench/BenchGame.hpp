#pragma once
// A game world for the benchmarks: the test host, the process-wide services, a store (SQLite in a
// temporary folder, or in memory) and, when asked, the headless renderer at 540 x 960, so a
// screen's first frame can be drawn with every picture decoded.
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

#include "engine/backends/desktop/SqliteStore.hpp"
#include "engine/backends/headless/MemoryStore.hpp"
#include "engine/backends/headless/TestHost.hpp"
#include "bench/HeadlessScreen.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Memory.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/ScreenDrawer.hpp"
#include "engine/ui/TextSystem.hpp"
#include "game/foundation/GameServices.hpp"
#include "tests/support/TempDir.hpp"

namespace bench {

inline eng::Backend* headlessBackend() { return bench_support::startedBackend(); }

// The process's peak resident memory starts again from what it holds now (Linux), so one
// benchmark's peak is not an earlier one's.
inline void resetPeakRss() {
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}
// Peak resident memory since the last reset, in MiB (0 when it cannot be read).
inline double peakRssMiB() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double kib = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmHWM: %lf kB", &kib) == 1) break;
  std::fclose(f);
  return kib / 1024.0;
}

struct BenchGame {
  struct Options {
    bool draw = false;    // install the headless renderer
    bool sqlite = true;   // the real store in a temporary folder, else one in memory
    std::function<void(eng::Host&)> adjustHost;  // e.g. a gallery in the temporary folder
  };

  // The log stays quiet: the effects players note every tap.
  bool quiet = [] {
    eng::ShareOneHeap();  // as the game does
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

  // Sleeps out the rest of a 60 Hz frame that took `ms`, as a window paces its frames.
  static void padToFrame(double ms) {
    if (ms < 16.7) std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int>((16.7 - ms) * 1000)));
  }
  // A frame, then the rest of its 1/60 s; returns how long the frame took.
  double paced() {
    double ms = frame();
    padToFrame(ms);
    return ms;
  }
  // One frame of 1/60 s, presented when drawn; returns how long it took in milliseconds.
  double frame() {
    auto t0 = std::chrono::steady_clock::now();
    host->update(1.0f / 60);
    world.Frame(1.0 / 60);
    if (drawn && eng::Graphics::of(world).drewThisFrame) headlessBackend()->present();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
};

}  // namespace bench
