#pragma once
// 16-bit PCM WAV files at 44.1 kHz, and the measurements the generator reports for each clip.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace soundgen {

// Float samples in -1..1, interleaved when there are two channels.
struct Audio {
  int channels = 1;
  std::vector<float> samples;
  size_t frames() const { return samples.size() / channels; }
};

// Scales so the loudest sample sits at peakDb (dBFS); silence stays silence.
void normalise(Audio& audio, double peakDb);

// Power of the clip's sounding part in dBFS: the RMS over its 10 ms windows that come within
// 20 dB of the loudest window, so a long quiet tail does not make a clip look soft.
double activeLoudnessDb(const Audio& audio);

void writeWav(const std::filesystem::path& file, const Audio& audio);

struct Pcm {
  int channels = 0;
  int rate = 0;
  int bits = 0;
  std::vector<int16_t> samples;
  size_t frames() const { return channels ? samples.size() / channels : 0; }
};

// Reads a 16-bit PCM WAV; throws std::runtime_error naming the file when it is anything else.
Pcm readWav(const std::filesystem::path& file);

struct Measure {
  double seconds = 0;
  double peakDb = -120;   // loudest sample, dBFS
  double rmsDb = -120;
  double loudnessDb = -120;  // see activeLoudnessDb
  double dcOffset = 0;    // mean sample, as a fraction of full scale
  int clipped = 0;        // samples at the 16-bit limits
  int seamStep = 0;       // |last - first| per channel, largest: the step a loop makes at its seam
  int typicalStep = 0;    // 99th percentile of |sample - previous| inside the file
  int firstSample = 0, lastSample = 0;  // largest magnitude over the channels
};

Measure measure(const Pcm& pcm);

}  // namespace soundgen
