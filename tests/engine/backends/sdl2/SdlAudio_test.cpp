/*
 * Tests the SDL sound backend on SDL's dummy driver, so no sound card is needed. Before each test
 * the fixture writes two playable WAV files and a broken one to a temporary folder and opens the
 * audio on it; the tests then load clips by name, without an extension, and watch the players
 * through isPlaying. The last test opens no device: it feeds made-up files and variables to the
 * function that decides whether sound is worth trying.
 */
#include "engine/backends/sdl2/SdlAudio.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/core/Log.hpp"
#include "support/TempFolder.hpp"
#include "support/WavFile.hpp"

namespace {

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The final 0 keeps a driver already chosen in the environment. This must come before
    // createSdlAudio, since SDL looks at the variable when it opens the audio.
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // the test program may be started by hand
    eng::log::setEchoInfo(false);
    test::writeWav(dir / "MainBGM.wav", 2.0);
    test::writeWav(dir / "clickAC.wav", 0.05);
    std::ofstream(dir / "broken.wav") << "not a sound";
    audio = eng::createSdlAudio(dir.path().string());
    ASSERT_TRUE(audio->hasSound()) << "the dummy driver should open";
  }
  // Declared before audio, so the folder outlives the player that reads from it.
  test::TempFolder dir;
  std::unique_ptr<eng::Audio> audio;
};

TEST_F(SdlAudioTest, MusicLoopsAndPausesOnTheDevice) {
  auto bgm = audio->loadClip("MainBGM");
  ASSERT_TRUE(bgm);
  EXPECT_NEAR(bgm->seconds(), 2.0f, 0.01f);
  auto& music = audio->music();
  music.setLoop(true);
  music.setVolume(0.6f);
  music.setClip(bgm);
  music.play();
  EXPECT_TRUE(music.isPlaying());
  // Muting only silences the music: it still counts as playing, unlike after pause or stop.
  music.setMute(true);
  EXPECT_TRUE(music.isPlaying());
  music.pause();
  EXPECT_FALSE(music.isPlaying());
  music.unpause();
  EXPECT_TRUE(music.isPlaying());
  music.stop();
  EXPECT_FALSE(music.isPlaying());
}

TEST_F(SdlAudioTest, TheGeneratedMusicLoadsFromOggVorbis) {
  // The file arrives after the audio was created, so a clip has to be looked up when it is loaded.
  std::filesystem::copy_file(std::filesystem::path(VESTORA_GENERATED_DIR) / "sounds/MainBGM_0.ogg", dir / "MainBGM_0.ogg");
  auto bgm = audio->loadClip("MainBGM_0");
  ASSERT_TRUE(bgm);
  EXPECT_NEAR(bgm->seconds(), 35.56f, 0.01f) << "decoded to its full length";
}

// Where frames must stay short (a browser page), music is decoded a slice a frame: the player
// starts once the last slice is in, with the whole clip; a broken file is reported as at once.
TEST_F(SdlAudioTest, MusicReadASliceAFrameStartsWhenItIsAllRead) {
  std::filesystem::copy_file(std::filesystem::path(VESTORA_GENERATED_DIR) / "sounds/MainBGM_0.ogg", dir / "MainBGM_0.ogg");
  std::ofstream(dir / "noise.ogg") << "not a sound";
  // A very small slice, so that the file cannot be read in a single update.
  audio->setReadSlice(0.0005);
  auto bgm = audio->loadClip("MainBGM_0");
  ASSERT_TRUE(bgm);
  auto& music = audio->music();
  music.setClip(bgm);
  music.play();
  int frames = 1;
  // The limit ends the loop if the music never starts. The count begins at 1, so a result above 3
  // means at least three updates were needed.
  for (; !music.isPlaying() && frames < 100000; ++frames) audio->update();
  EXPECT_TRUE(music.isPlaying());
  EXPECT_GT(frames, 3) << "read in slices";
  EXPECT_NEAR(bgm->seconds(), 35.56f, 0.01f) << "decoded to its full length";

  std::vector<std::string> lines;
  int sink = eng::log::addSink([&](eng::log::Level, const std::string& l) { lines.push_back(l); });
  auto noise = audio->loadClip("noise");
  // The broken file may be refused on loading or only when it is played; both are accepted, as
  // long as exactly one warning is logged.
  if (noise) audio->effects().playOneShot(noise);
  // The sink writes to the local vector lines, so it must be removed before the test ends.
  eng::log::removeSink(sink);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("audio: warning: cannot read clip " + (dir / "noise.ogg").string(), 0), 0u) << lines[0];
}

TEST_F(SdlAudioTest, OneShotsOverlapBeyondTheVoicesAndAShortClipEnds) {
  auto click = audio->loadClip("clickAC");
  ASSERT_TRUE(click);
  // Nothing is checked about which shots are heard; asking for too many at once just has to pass
  // without harm.
  for (int i = 0; i < 20; ++i) audio->effects().playOneShot(click);  // more than a player's voices
  audio->effects().stop();

  auto& fx = audio->effects2();
  fx.setClip(click);
  fx.play();
  bool ended = false;
  // Waits 200 * 10 ms, about two seconds, for a clip of 50 ms, which leaves room for a slow
  // machine.
  for (int i = 0; i < 200 && !ended; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ended = !fx.isPlaying();
  }
  EXPECT_TRUE(ended) << "a 50 ms clip played once stops by itself";
}

TEST_F(SdlAudioTest, ABrokenClipIsLoggedNotPlayed) {
  std::vector<std::string> lines;
  int sink = eng::log::addSink([&](eng::log::Level, const std::string& l) { lines.push_back(l); });
  EXPECT_FALSE(audio->loadClip("broken"));
  eng::log::removeSink(sink);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("audio: warning: cannot read clip " + (dir / "broken.wav").string(), 0), 0u) << lines[0];
}

// The fixture's audio is still open here. The second one has no sound but still loads clips, so
// its callers can go on as usual.
TEST_F(SdlAudioTest, ASecondDeviceFallsBackToSilence) {
  auto second = eng::createSdlAudio(dir.path().string());
  EXPECT_FALSE(second->hasSound());
  EXPECT_TRUE(second->loadClip("clickAC"));
}

}  // namespace

// A Linux desktop with no sound card and no sound server plays silently from the start rather
// than wait for SDL's audio to fail; anything that could play sound is tried.
TEST(SoundOutput, IsTriedWhereACardAServerOrAChosenDriverMayBe) {
  // Each case lists the paths that exist and the variables that are set. A runtime folder alone is
  // not enough: a PulseAudio or PipeWire socket must be inside it. A sound device, a named server
  // or a chosen driver is enough by itself.
  struct Case {
    std::vector<std::string> files;
    std::vector<std::pair<const char*, const char*>> env;
    bool tried;
  } cases[] = {
      {{}, {}, false},
      {{}, {{"XDG_RUNTIME_DIR", "/run/user/1000"}}, false},
      {{"/dev/snd"}, {}, true},
      {{"/dev/dsp"}, {}, true},
      {{}, {{"PULSE_SERVER", "tcp:host"}}, true},
      {{"/run/user/1000/pulse/native"}, {{"XDG_RUNTIME_DIR", "/run/user/1000"}}, true},
      {{"/run/user/1000/pipewire-0"}, {{"XDG_RUNTIME_DIR", "/run/user/1000"}}, true},
      {{}, {{"SDL_AUDIODRIVER", "dummy"}}, true},
      {{}, {{"SDL_AUDIODRIVER", ""}}, false},
  };
  for (const Case& c : cases) {
    auto exists = [&](const std::string& path) { return std::find(c.files.begin(), c.files.end(), path) != c.files.end(); };
    auto env = [&](const char* name) -> const char* {
      for (auto& [k, v] : c.env)
        if (std::string(k) == name) return v;
      // Null stands for a variable that is not set, as with getenv.
      return nullptr;
    };
    EXPECT_EQ(eng::SoundOutputMayExist(exists, env), c.tried) << (c.files.empty() ? "no files" : c.files[0]) << ", "
                                                               << (c.env.empty() ? "no environment" : c.env[0].first);
  }
}
