// The frame benchmarks' yardsticks draw the same pictures as the engine: the synthetic load as
// the engine draws it and as plain SDL2 draws it (whole, and repainting one moved rectangle by
// hand), and an engine frame's SDL calls replayed with plain SDL2, differ by no more than 3/255
// in any channel of any pixel, so the ratio of their frame times compares the same work.
#include <gtest/gtest.h>

#include <cstdlib>

#include "bench/SdlReplay.hpp"
#include "bench/SyntheticLoadScene.hpp"
#include "engine/backends/sdl2/SdlCalls.hpp"
#include "engine/backends/sdl2/SdlRenderer.hpp"

namespace {
void same(const std::vector<uint8_t>& engine, const std::vector<uint8_t>& plain, const char* what) {
  ASSERT_EQ(engine.size(), plain.size()) << what;
  const int w = bench_support::RawSdl2Load::kW;
  size_t differing = 0, firstAt = 0;
  int worst = 0;
  for (size_t i = 0; i < engine.size(); i += 4) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(engine[i + c]) - int(plain[i + c])));
    if (d > 3 && differing++ == 0) firstAt = i / 4;
    worst = std::max(worst, d);
  }
  EXPECT_EQ(differing, 0u) << what << ": " << differing << " pixels differ by more than 3/255 (the worst by " << worst << "), the first at ("
                           << firstAt % w << ", " << firstAt / w << ")";
}
}  // namespace

TEST(SyntheticLoad, TheEngineAndPlainSdl2DrawTheSamePicture) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ASSERT_NE(bench_support::startedBackend(), nullptr);
  bench_support::RawSdl2Load& raw = bench_support::SharedRaw();
  ASSERT_TRUE(raw.ok()) << "the plain SDL2 load (DejaVu Sans from fonts-dejavu-core) could not be built";
  bench_support::SyntheticLoad load;
  // A whole frame, then the one-change frame of the benchmark: rectangle 7 moved 12 pixels.
  const std::vector<uint8_t> engine = load.pixels(), plain = raw.pixels();
  same(engine, plain, "a whole frame");
  load.world->Find("Canvas/R7")->rect.anchoredPosition.x = 271;
  load.frame();
  auto moved = eng::ui::CaptureScreen(*load.world);
  ASSERT_TRUE(moved);
  same(moved->rgba, raw.pixels(271), "rectangle 7 moved");
}

TEST(SyntheticLoad, AFramesSdlCallsReplayedWithPlainSdl2DrawItsPicture) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ASSERT_NE(bench_support::startedBackend(), nullptr);
  bench_support::SyntheticLoad load;
  eng::Graphics& g = eng::Graphics::of(*load.world);
  auto* sdl = dynamic_cast<eng::SdlRenderer*>(g.renderer);
  ASSERT_NE(sdl, nullptr);
  bench_support::SdlReplay replay(bench_support::RawSdl2Load::kW, bench_support::RawSdl2Load::kH);
  ASSERT_TRUE(replay.ok());
  std::vector<eng::SdlCall> calls;
  g.forceRedraw = true;
  sdl->recordCalls(&calls);
  load.frame();
  sdl->recordCalls(nullptr);
  ASSERT_FALSE(calls.empty());
  replay.add(calls, sdl->sdl());
  replay.play(0);
  auto drawn = eng::ui::CaptureScreen(*load.world);
  ASSERT_TRUE(drawn);
  same(drawn->rgba, replay.pixels(), "the replayed frame");
}
