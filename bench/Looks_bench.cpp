// Pictures of looks at the default 540 x 960 window, drawn by the headless renderer into real
// files in a folder of their own: one thumbnail capture (render, read back, cut, JPEG encode,
// write), the frame in which the shoot button is pressed, and opening the slot screen with
// every slot holding a look, up to its first frame drawn.
#include <benchmark/benchmark.h>

#include "bench/BenchGame.hpp"

#include <chrono>

#include "engine/backends/desktop/FolderGallery.hpp"
#include "engine/ui/Button.hpp"
#include "game/dressing/CoordiManager.hpp"
#include "game/looks/Capture.hpp"
#include "game/looks/ListManager.hpp"

namespace {

struct Looks : bench::BenchGame {
  // Photos go to a gallery folder inside the benchmark's own temporary folder.
  Looks()
      : BenchGame({true, true, [this](eng::Host& h) {
                     h.gallery = eng::createFolderGallery(*h.images, dir / "Pictures");
                   }}) {}
  game::Capture* enterRoom() {
    world.scenes().LoadSceneNow("Coordi");
    for (int i = 0; i < 10; ++i) frame();
    return game::Capture::instance();
  }
};

void BM_ThumbnailCapture(benchmark::State& state) {
  if (!bench::headlessBackend()) return state.SkipWithError("no headless video");
  Looks looks;
  game::Capture* capture = looks.enterRoom();
  if (!capture) return state.SkipWithError("no capture in the room");
  for (auto _ : state) {
    capture->ThumbnailCapture();
    if (!capture->lastSaveSucceeded()) return state.SkipWithError("the thumbnail was not written");
  }
}
BENCHMARK(BM_ThumbnailCapture)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The frame with the shoot tap in it (the photo is taken and written there), and the longest
// frame of the flash that follows.
void BM_PhotoFrame(benchmark::State& state) {
  if (!bench::headlessBackend()) return state.SkipWithError("no headless video");
  Looks looks;
  game::Capture* capture = looks.enterRoom();
  if (!capture) return state.SkipWithError("no capture in the room");
  capture->ReadyCapture();
  looks.frame();
  auto* shoot = looks.world.Find("UI/CaptureFrame/Bottom/BtnShoot")->GetComponent<eng::ui::Button>();
  double longest = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    shoot->Click();
    looks.frame();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    state.PauseTiming();
    for (int i = 0; i < 50; ++i) longest = std::max(longest, looks.frame());
    if (auto* room = game::CoordiManager::instance()) room->ClosePopup();
    state.ResumeTiming();
  }
  state.counters["longestFlashFrameMs"] = longest;
}
BENCHMARK(BM_PhotoFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_OpenSlotsAllHolding(benchmark::State& state) {
  if (!bench::headlessBackend()) return state.SkipWithError("no headless video");
  Looks looks;
  game::Capture* capture = looks.enterRoom();
  if (!capture) return state.SkipWithError("no capture in the room");
  // Every slot open and holding a look with a real thumbnail of the room.
  for (int n = 0; n < game::kSlotCount; ++n) {
    looks.store->SetString("currentSlot", std::to_string(n));
    capture->ThumbnailCapture();
    looks.store->SetInt("CharSlot" + std::to_string(n), 1);
    looks.store->SetInt("isSlotData" + std::to_string(n), 1);
  }
  looks.store->SetString("currentSlot", "Temp");
  looks.store->Save();
  for (auto _ : state) {
    looks.world.scenes().LoadSceneNow("Slots");
    looks.frame();  // the scene starts, decodes the thumbnails and draws its first frame
    state.PauseTiming();
    auto* slots = game::ListManager::instance();
    if (!slots || !looks.world.Find("Canvas/SafeArea/Body/Grid/Slot5/Picture")->activeSelf())
      return state.SkipWithError("the slots did not show their pictures");
    looks.world.scenes().LoadSceneNow("Home");
    looks.frame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenSlotsAllHolding)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
