#pragma once
// The headless screen and the picture codec the frame benchmarks draw with (one per program).
#include <cstdio>
#include <memory>
#include <string>

#include "engine/app/Backend.hpp"
#include "engine/backends/sdl2/SdlBackend.hpp"
#include "engine/backends/sdl2/SdlImageCodec.hpp"

namespace bench_support {

inline eng::Backend& backend() {
  static std::unique_ptr<eng::Backend> b = [] {
    auto be = eng::createSdlBackend();
    eng::BackendConfig c;
    c.headless = true;
    std::string error;
    if (!be->init(c, error)) std::fprintf(stderr, "%s\n", error.c_str());
    return be;
  }();
  return *b;
}

inline eng::ImageCodec& codec() {
  static auto c = eng::createSdlImageCodec();
  return *c;
}

}  // namespace bench_support
