/*
 * Writes float audio as 16-bit PCM WAV, reads such files back, and sets or measures levels.
 * Numbers in the file are put together byte by byte, which keeps the little-endian layout
 * independent of the machine. measure() turns decoded samples into floats again so that files and
 * rendered audio share one loudness calculation. Levels are in dB relative to full scale, with
 * -120 standing for silence.
 */
#include "Wav.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "Synth.hpp"

namespace soundgen {

namespace {

void put16(std::string& out, uint16_t v) {
  out.push_back(char(v & 0xFF));
  out.push_back(char(v >> 8));
}
void put32(std::string& out, uint32_t v) {
  put16(out, uint16_t(v & 0xFFFF));
  put16(out, uint16_t(v >> 16));
}
// The top byte is made unsigned before the shift, because as an int it could run into the sign
// bit.
uint32_t get32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t get16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }

double toDb(double v) { return v > 0 ? 20.0 * std::log10(v) : -120.0; }

}  // namespace

void normalise(Audio& audio, double peakDb) {
  float peak = 0;
  for (float s : audio.samples) peak = std::max(peak, std::fabs(s));
  // Silence stays as it is; there is no peak to divide by.
  if (peak <= 0) return;
  // One gain for all channels keeps their balance. A peak of 0.5 and a target of -20 dB give 0.1 /
  // 0.5 = 0.2.
  const float gain = float(std::pow(10.0, peakDb / 20.0) / peak);
  for (float& s : audio.samples) s *= gain;
}

double activeLoudnessDb(const Audio& audio) {
  // 441 frames, which is 10 ms at kRate; in stereo a window holds 882 samples.
  const size_t window = size_t(kRate / 100) * audio.channels;
  std::vector<double> power;
  for (size_t at = 0; at < audio.samples.size(); at += window) {
    const size_t end = std::min(audio.samples.size(), at + window);
    double sum = 0;
    for (size_t i = at; i < end; ++i) sum += double(audio.samples[i]) * audio.samples[i];
    // The last window may be short, so it is divided by its own length.
    power.push_back(sum / double(end - at));
  }
  double loudest = 0;
  for (double p : power) loudest = std::max(loudest, p);
  if (loudest <= 0) return -120;
  // Averages the windows within 20 dB of the loudest, so pauses and faint tails do not pull the
  // result down. Powers 0.1, 0.05 and 0.0001 average to 0.075, about -11.2 dB. The count is at
  // least 1, since the loudest window passes its own test.
  double sum = 0;
  int count = 0;
  for (double p : power)
    if (p >= loudest * 0.01) {
      sum += p;
      ++count;
    }
  return 10.0 * std::log10(sum / count);
}

void writeWav(const std::filesystem::path& file, const Audio& audio) {
  const uint32_t dataBytes = uint32_t(audio.samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out its own 8-byte header: 44 - 8 = 36, plus the data.
  put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, uint16_t(audio.channels));
  put32(out, kRate);
  put32(out, uint32_t(kRate * audio.channels * 2));
  put16(out, uint16_t(audio.channels * 2));
  put16(out, 16);
  out += "data";
  put32(out, dataBytes);
  for (float s : audio.samples) {
    // Clamping comes first, as a louder sample would wrap round to the opposite sign in 16 bits.
    // Both ends are symmetric, at -32767 and 32767.
    const long v = std::lround(std::clamp(double(s), -1.0, 1.0) * 32767.0);
    put16(out, uint16_t(int16_t(v)));
  }
  std::ofstream f(file, std::ios::binary);
  f.write(out.data(), std::streamsize(out.size()));
  if (!f) throw std::runtime_error("cannot write " + file.string());
}

Pcm readWav(const std::filesystem::path& file) {
  std::ifstream f(file, std::ios::binary);
  if (!f) throw std::runtime_error(file.string() + ": cannot read");
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  auto bad = [&](const std::string& why) { return std::runtime_error(file.string() + ": " + why); };
  if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) || std::memcmp(d.data() + 8, "WAVE", 4))
    throw bad("not a RIFF/WAVE file");
  Pcm pcm;
  bool haveFormat = false;
  size_t pos = 12;
  while (pos + 8 <= d.size()) {
    const uint32_t size = get32(&d[pos + 4]);
    const size_t body = pos + 8;
    // Has to come before any read of the chunk's contents, since the size is taken straight from
    // the file.
    if (body + size > d.size()) throw bad("chunk runs past the end of the file");
    if (!std::memcmp(&d[pos], "fmt ", 4)) {
      if (size < 16) throw bad("format chunk too short");
      if (get16(&d[body]) != 1) throw bad("not PCM");
      pcm.channels = get16(&d[body + 2]);
      pcm.rate = int(get32(&d[body + 4]));
      pcm.bits = get16(&d[body + 14]);
      haveFormat = true;
    } else if (!std::memcmp(&d[pos], "data", 4)) {
      if (!haveFormat) throw bad("data before format");
      if (pcm.bits != 16) throw bad("not 16-bit");
      // The channel test comes first, so the remainder is never taken by zero. In stereo a frame
      // is 4 bytes, so 6 bytes of data are refused.
      if (pcm.channels < 1 || size % (2 * pcm.channels)) throw bad("data is not whole frames");
      pcm.samples.resize(size / 2);
      for (size_t i = 0; i < pcm.samples.size(); ++i) pcm.samples[i] = int16_t(get16(&d[body + 2 * i]));
      return pcm;
    }
    // Steps over chunks of other kinds. They are padded to an even length, so a size of 5 takes up
    // 6 bytes.
    pos = body + size + (size & 1);
  }
  throw bad("no data chunk");
}

Measure measure(const Pcm& pcm) {
  Measure m;
  const size_t frames = pcm.frames();
  // Without frames the result keeps its initial values, and the divisions below are not reached.
  if (frames == 0) return m;
  m.seconds = double(frames) / pcm.rate;
  double sumSq = 0, sum = 0;
  int peak = 0;
  for (int16_t s : pcm.samples) {
    const int a = std::abs(int(s));
    peak = std::max(peak, a);
    sumSq += double(s) * s;
    sum += s;
    if (s == 32767 || s == -32768) ++m.clipped;
  }
  m.peakDb = toDb(peak / 32768.0);
  m.rmsDb = toDb(std::sqrt(sumSq / pcm.samples.size()) / 32768.0);
  m.dcOffset = sum / pcm.samples.size() / 32768.0;
  Audio audio;
  audio.channels = pcm.channels;
  audio.samples.reserve(pcm.samples.size());
  for (int16_t s : pcm.samples) audio.samples.push_back(s / 32768.0f);
  m.loudnessDb = activeLoudnessDb(audio);
  std::vector<int> steps;
  steps.reserve(pcm.samples.size());
  for (int c = 0; c < pcm.channels; ++c) {
    const int first = pcm.samples[c];
    const int last = pcm.samples[(frames - 1) * pcm.channels + c];
    // The jump heard when a loop goes from its last frame back to its first; the worst channel
    // counts.
    m.seamStep = std::max(m.seamStep, std::abs(last - first));
    m.firstSample = std::max(m.firstSample, std::abs(first));
    m.lastSample = std::max(m.lastSample, std::abs(last));
    for (size_t i = 1; i < frames; ++i)
      steps.push_back(std::abs(pcm.samples[i * pcm.channels + c] - pcm.samples[(i - 1) * pcm.channels + c]));
  }
  if (!steps.empty()) {
    // Picks the step that about 99 % of the steps do not exceed: index 990 of 1000. nth_element
    // puts it in place without a full sort.
    const size_t k = steps.size() * 99 / 100;
    std::nth_element(steps.begin(), steps.begin() + k, steps.end());
    m.typicalStep = steps[k];
  }
  return m;
}

}  // namespace soundgen
