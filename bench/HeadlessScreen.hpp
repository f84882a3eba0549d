#pragma once
// The headless screen and the picture codec the frame benchmarks draw with (one per program).
#include <cstdio>
#include <memory>
#include <string>

#include "engine/app/Backend.hpp"
#include "engine/backends/sdl2/SdlBackend.hpp"
#include "engine/backends/sdl2/SdlImageCodec.hpp"

namespace bench_support {

// One headless window for the whole program; null when no video driver starts.
inline eng::Backend* startedBackend() {
  static std::unique_ptr<eng::Backend> b = [] {
    auto be = eng::createSdlBackend();
    eng::BackendConfig c;
    c.headless = true;
    std::string error;
    if (!be->init(c, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return std::unique_ptr<eng::Backend>();
    }
    return be;
  }();
  return b.get();
}

inline eng::Backend& backend() { return *startedBackend(); }

inline eng::ImageCodec& codec() {
  static auto c = eng::createSdlImageCodec();
  return *c;
}

}  // namespace bench_support
