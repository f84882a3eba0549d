// What saving a photo or a thumbnail costs on the frame thread: JPEG encoding of a
// full-screen capture, and decoding it back (the slot screen loads thumbnails).
#include <benchmark/benchmark.h>

#include "engine/backends/sdl2/SdlImageCodec.hpp"

namespace {

eng::Image capture(int w, int h) {
  eng::Image img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
  for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = static_cast<uint8_t>((i * 2654435761u) >> 24);
  for (int y = 0; y < h; ++y)  // smooth areas like a drawn character, with some noise
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>((p[0] >> 4) + x / 5);
      p[1] = static_cast<uint8_t>((p[1] >> 4) + y / 8);
      p[2] = static_cast<uint8_t>(180 + (p[2] >> 5));
      p[3] = 255;
    }
  return img;
}

void BM_EncodeJpeg(benchmark::State& state) {
  auto codec = eng::createSdlImageCodec();
  auto img = capture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  size_t bytes = 0;
  for (auto _ : state) {
    auto out = codec->encodeJpeg(img, 90);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeJpeg)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond);

void BM_DecodeJpeg(benchmark::State& state) {
  auto codec = eng::createSdlImageCodec();
  auto jpeg = codec->encodeJpeg(capture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))), 90);
  for (auto _ : state) {
    auto img = codec->decode(jpeg);
    benchmark::DoNotOptimize(img->rgba.data());
  }
}
BENCHMARK(BM_DecodeJpeg)->Args({642, 1328})->Unit(benchmark::kMillisecond);

}  // namespace

