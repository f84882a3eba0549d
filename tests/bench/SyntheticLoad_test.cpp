// The frame benchmarks' yardstick draws the same picture as the engine: the synthetic load as
// the engine draws it and as plain SDL2 draws it differ by no more than 3/255 in any channel of
// any pixel, so the ratio of their frame times compares the same work.
#include <gtest/gtest.h>

#include <cstdlib>

#include "bench/SyntheticLoadScene.hpp"

TEST(SyntheticLoad, TheEngineAndPlainSdl2DrawTheSamePicture) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ASSERT_NE(bench_support::startedBackend(), nullptr);
  bench_support::RawSdl2Load& raw = bench_support::SharedRaw();
  ASSERT_TRUE(raw.ok()) << "the plain SDL2 load (DejaVu Sans from fonts-dejavu-core) could not be built";
  bench_support::SyntheticLoad load;
  const std::vector<uint8_t> engine = load.pixels(), plain = raw.pixels();
  ASSERT_EQ(engine.size(), plain.size());
  const int w = bench_support::RawSdl2Load::kW;
  size_t differing = 0, firstAt = 0;
  int worst = 0;
  for (size_t i = 0; i < engine.size(); i += 4) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(engine[i + c]) - int(plain[i + c])));
    if (d > 3 && differing++ == 0) firstAt = i / 4;
    worst = std::max(worst, d);
  }
  EXPECT_EQ(differing, 0u) << differing << " pixels differ by more than 3/255 (the worst by " << worst << "), the first at ("
                           << firstAt % w << ", " << firstAt / w << ")";
}
