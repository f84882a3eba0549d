#pragma once
// A benchmark's frames timed beside the plain SDL2 load's, in the same run.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/RawSdl2Load.hpp"

namespace bench_support {

// Each iteration times engineFrame(n) (a frame in milliseconds) and the plain SDL2 frame after
// it, rawFrame(raw, n); counters median_ms, raw_median_ms and ratio = median_ms / raw_median_ms. False (the
// benchmark skipped) when the plain load cannot be drawn.
template <class EngineFrame, class RawFrame>
bool RunBesideRaw(benchmark::State& state, EngineFrame engineFrame, RawFrame rawFrame) {
  RawSdl2Load& raw = SharedRaw();
  if (!raw.ok()) {
    state.SkipWithError("the plain SDL2 load could not be built");
    return false;
  }
  for (int i = 0; i < 30; ++i) raw.frame();
  std::vector<double> ms, rawMs;
  int n = 0;
  for (auto _ : state) {
    ms.push_back(engineFrame(n++));
    rawMs.push_back(rawFrame(raw, n - 1));
  }
  double m = median(ms), r = median(rawMs);
  state.counters["median_ms"] = m;
  state.counters["raw_median_ms"] = r;
  state.counters["ratio"] = r > 0 ? m / r : 0;
  return true;
}

// Beside the plain load drawn whole each frame.
template <class EngineFrame>
bool RunBesideRaw(benchmark::State& state, EngineFrame engineFrame) {
  return RunBesideRaw(state, engineFrame, [](RawSdl2Load& raw, int) { return raw.frame(); });
}

}  // namespace bench_support
