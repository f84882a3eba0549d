// The generated sound set: every clip the sound service asks for exists as playable 16-bit PCM
// (the music as Ogg Vorbis, decoded here), never clips, starts and ends without a click, and
// the music loops without a jump at the seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Ogg.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kSounds = fs::path(VESTORA_GENERATED_DIR) / "sounds";

const char* const kEffects[] = {
    "clickAC",        "soundSelect",      "soundReset",      "soundShutter",  "PopupOpenAC",
    "PopupCloseAC",   "soundPop",         "CorrectAC",       "WrongAC",       "HintAC",
    "clearAC",        "clearAC2",         "failAC",          "PurchaseGetMoney", "PurchaseGetItem",
    "GetItem",        "soundFlip",        "soundCorrect",    "soundWrong",    "soundWrong2",
    "soundTimeUp",    "soundLevelUp",     "soundGameOver",   "soundVictory",  "soundShuffle",  "soundRoulette1",
    "soundRoulette2", "soundRoulette3",   "soundRewardJingle1", "soundRewardJingle2", "soundRewardJingle3"};
const char* const kMusic[] = {"MainBGM_0", "GameBGM_0", "GameBGM_1", "GameBGM_2"};

struct Wav {
  int channels = 0, rate = 0, bits = 0, format = 0;
  std::vector<int16_t> samples;
  size_t frames() const { return samples.size() / channels; }
  int at(size_t frame, int channel) const { return samples[frame * channels + channel]; }
};

uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }

// Fails the test (and returns false) unless the file is a RIFF/WAVE with a fmt and a data chunk.
bool load(const fs::path& file, Wav& wav) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << file << " is missing";
    return false;
  }
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (d.size() < 44 || std::memcmp(d.data(), "RIFF", 4) || std::memcmp(d.data() + 8, "WAVE", 4)) {
    ADD_FAILURE() << file << " is not a RIFF/WAVE file";
    return false;
  }
  for (size_t pos = 12; pos + 8 <= d.size();) {
    const uint32_t size = le32(&d[pos + 4]);
    const size_t body = pos + 8;
    if (body + size > d.size()) break;
    if (!std::memcmp(&d[pos], "fmt ", 4)) {
      wav.format = le16(&d[body]);
      wav.channels = le16(&d[body + 2]);
      wav.rate = int(le32(&d[body + 4]));
      wav.bits = le16(&d[body + 14]);
    } else if (!std::memcmp(&d[pos], "data", 4) && wav.channels > 0) {
      wav.samples.resize(size / 2);
      for (size_t i = 0; i < wav.samples.size(); ++i) wav.samples[i] = int16_t(le16(&d[body + 2 * i]));
      return true;
    }
    pos = body + size + (size & 1);
  }
  ADD_FAILURE() << file << " has no fmt and data chunks";
  return false;
}

// The music: Ogg Vorbis, decoded to 16-bit PCM.
bool loadOgg(const fs::path& file, Wav& wav) {
  try {
    soundgen::Pcm pcm = soundgen::readOgg(file);
    wav.channels = pcm.channels;
    wav.rate = pcm.rate;
    wav.bits = pcm.bits;
    wav.format = 1;
    wav.samples = std::move(pcm.samples);
    return wav.channels > 0;
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
    return false;
  }
}

int peakOf(const Wav& w) {
  int peak = 0;
  for (int16_t s : w.samples) peak = std::max(peak, std::abs(int(s)));
  return peak;
}

// 99th percentile of the sample-to-sample steps: what a "normal" step of this clip looks like.
int typicalStep(const Wav& w) {
  std::vector<int> steps;
  for (int c = 0; c < w.channels; ++c)
    for (size_t i = 1; i < w.frames(); ++i) steps.push_back(std::abs(w.at(i, c) - w.at(i - 1, c)));
  const size_t k = steps.size() * 99 / 100;
  std::nth_element(steps.begin(), steps.begin() + k, steps.end());
  return steps[k];
}

void expectPlayable(const std::string& name, const Wav& w) {
  EXPECT_EQ(w.format, 1) << name << ": not PCM";
  EXPECT_EQ(w.bits, 16) << name;
  EXPECT_EQ(w.rate, 44100) << name;
  EXPECT_TRUE(w.channels == 1 || w.channels == 2) << name;
  ASSERT_GT(w.frames(), 0u) << name;
  const int peak = peakOf(w);
  EXPECT_GT(peak, 32768 / 100) << name << ": practically silent";
  EXPECT_LT(peak, 31000) << name << ": no headroom; it will clip when mixed";
}

}  // namespace

TEST(GeneratedSounds, EveryEffectIsAShortCleanOneShot) {
  for (const char* name : kEffects) {
    Wav w;
    if (!load(kSounds / (std::string(name) + ".wav"), w)) continue;
    expectPlayable(name, w);
    if (w.frames() == 0) continue;
    EXPECT_LE(w.frames(), size_t(44100 * 4)) << name << ": an effect longer than 4 s";
    // A one-shot that starts or stops away from zero clicks every time it plays.
    for (int c = 0; c < w.channels; ++c) {
      EXPECT_LT(std::abs(w.at(0, c)), 400) << name << ": starts with a click";
      EXPECT_LT(std::abs(w.at(w.frames() - 1, c)), 100) << name << ": ends with a click";
    }
  }
}

TEST(GeneratedSounds, MusicLoopsHaveNoJumpAtTheSeam) {
  for (const char* name : kMusic) {
    Wav w;
    if (!loadOgg(kSounds / (std::string(name) + ".ogg"), w)) continue;
    expectPlayable(name, w);
    if (w.frames() < 2) continue;
    const double seconds = double(w.frames()) / w.rate;
    EXPECT_GE(seconds, 15.0) << name;
    EXPECT_LE(seconds, 45.0) << name;
    // Playing the last sample and then the first must be an ordinary step for this music.
    const int typical = typicalStep(w);
    for (int c = 0; c < w.channels; ++c) {
      const int seam = std::abs(w.at(w.frames() - 1, c) - w.at(0, c));
      EXPECT_LE(seam, typical) << name << " channel " << c << ": seam step " << seam << ", typical " << typical;
    }
  }
}

TEST(GeneratedSounds, NoClipBeyondTheServiceSet) {
  // A misspelt recipe name makes a clip nobody asks for while the real one goes missing.
  std::vector<std::string> expected;
  for (const char* name : kEffects) expected.push_back(std::string(name) + ".wav");
  for (const char* name : kMusic) expected.push_back(std::string(name) + ".ogg");
  uintmax_t musicBytes = 0;
  for (const auto& e : fs::directory_iterator(kSounds)) {
    if (e.path().extension() != ".wav" && e.path().extension() != ".ogg") continue;
    const std::string file = e.path().filename().string();
    EXPECT_NE(std::find(expected.begin(), expected.end(), file), expected.end()) << "unexpected clip " << file;
    if (e.path().extension() == ".ogg") musicBytes += e.file_size();
  }
  // Four loops of about half a minute: compressed they stay far below their 23 MB as PCM.
  EXPECT_LT(musicBytes, 5u << 20) << "the music is not compressed";
}
