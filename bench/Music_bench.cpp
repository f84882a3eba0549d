// Loading the longest music loop (MainBGM_0, 35.6 s of stereo) through the sound service on
// SDL2_mixer: decoded from the Ogg Vorbis file the build ships, against the same loop as PCM
// WAV for comparison. The clip is dropped after each load, so every iteration reads the file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/backends/sdl2/SdlAudio.hpp"
#include "engine/core/Log.hpp"
#include "tests/support/TempDir.hpp"
#include "tools/soundgen/Ogg.hpp"

namespace {

namespace fs = std::filesystem;

struct Folder {
  test_support::TempDir dir;
  std::unique_ptr<eng::Audio> audio;
  Folder() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::log::setEchoInfo(false);
    fs::path ogg = fs::path(VESTORA_GENERATED_DIR) / "sounds" / "MainBGM_0.ogg";
    fs::copy_file(ogg, dir / "Ogg.ogg");
    // The same music as PCM, as the build wrote it before.
    soundgen::Pcm pcm = soundgen::readOgg(ogg);
    soundgen::Audio audioData;
    audioData.channels = pcm.channels;
    for (int16_t s : pcm.samples) audioData.samples.push_back(s / 32768.0f);
    soundgen::writeWav(dir / "Wav.wav", audioData);
    audio = eng::createSdlAudio(dir.path().string());
  }
};

Folder& folder() {
  static Folder f;
  return f;
}

void BM_LoadMusic(benchmark::State& state, const char* clip) {
  Folder& f = folder();
  if (!f.audio->hasSound()) {
    state.SkipWithError("no audio device");
    return;
  }
  for (auto _ : state) {
    auto loaded = f.audio->loadClip(clip);
    benchmark::DoNotOptimize(loaded);
  }
  state.counters["file MB"] = double(fs::file_size(f.dir / (std::string(clip) == "Ogg" ? "Ogg.ogg" : "Wav.wav"))) / 1e6;
}

BENCHMARK_CAPTURE(BM_LoadMusic, ogg_vorbis, "Ogg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadMusic, pcm_wav, "Wav")->Unit(benchmark::kMillisecond);

}  // namespace
