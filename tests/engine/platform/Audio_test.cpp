/*
 * Exercises the silent audio backend, which makes no sound but keeps a text record of what its
 * players were asked to do. Clips are loaded by name and handed to a music player or to one of two
 * effect players, and the record shows the calls in order. The tests also use real WAV files in a
 * temporary folder to check loading, sharing, refusal of bad names, and loads that are held and
 * released later.
 */
#include "engine/platform/Audio.hpp"

#include <gtest/gtest.h>

#include "engine/backends/headless/SilentAudio.hpp"
#include "engine/core/Log.hpp"
#include "support/TempFolder.hpp"
#include "support/WavFile.hpp"

namespace {

using Lines = std::vector<std::string>;

TEST(Audio, PlayersRecordLoopMuteOverlappingOneShotsAndStopAll) {
  auto audio = eng::createSilentAudio("nowhere", false);
  auto bgm = audio->loadClip("MainBGM");
  auto click = audio->loadClip("clickAC");
  auto pop = audio->loadClip("PopupOpenAC");

  auto& music = audio->music();
  // Writes no line of its own: looping shows up only in the line of a later play.
  music.setLoop(true);
  music.setVolume(0.6f);
  music.setClip(bgm);
  music.play();
  EXPECT_TRUE(music.isPlaying());
  music.setMute(true);
  music.setMute(true);  // already muted: nothing new happens
  EXPECT_TRUE(music.isPlaying()) << "a muted player keeps running";
  music.pause();
  EXPECT_FALSE(music.isPlaying());
  music.unpause();
  music.setMute(false);
  music.setVolume(0.3f);
  // The player is already running after unpause, yet this call is recorded as a new play, with the
  // volume set just before.
  music.play();  // from the start again

  audio->effects().playOneShot(click);
  audio->effects().playOneShot(pop);  // overlaps the click
  audio->effects2().playOneShot(click);
  audio->effects().stop();
  audio->effects().playOneShot(nullptr);  // a missing clip is silence
  music.stop();
  EXPECT_FALSE(music.isPlaying());

  // The whole list is compared, so an extra line fails as surely as a missing one. The second
  // setMute must therefore leave no trace, and the missing clip appears as nothing.
  EXPECT_EQ(audio->record(), (Lines{
                                 "music volume 0.60",
                                 "music clip MainBGM",
                                 "music play MainBGM loop volume 0.60",
                                 "music mute",
                                 "music pause",
                                 "music unpause",
                                 "music unmute",
                                 "music volume 0.30",
                                 "music play MainBGM loop volume 0.30",
                                 "fx one-shot clickAC",
                                 "fx one-shot PopupOpenAC",
                                 "fx2 one-shot clickAC",
                                 "fx stop",
                                 "fx one-shot nothing",
                                 "music stop",
                             }));
}

TEST(Audio, ClipsComeFromTheSoundFolderAndAMissingOneLogsAndPlaysNothing) {
  test::TempFolder dir;
  test::writeWav(dir / "clickAC.wav", 0.1);
  auto audio = eng::createSilentAudio(dir.path().string(), true);

  std::vector<std::string> lines;
  eng::log::setEchoInfo(false);
  // The sink writes into the local lines by reference, so it must be gone before lines is
  // destroyed. It is removed ahead of the assertions because a failing ASSERT_TRUE leaves the test
  // early.
  int sink = eng::log::addSink([&](eng::log::Level, const std::string& l) { lines.push_back(l); });
  auto click = audio->loadClip("clickAC");
  auto missing = audio->loadClip("soundNope");
  // Refused for the shape of its name, with a different warning from that of a clip that merely is
  // not there.
  auto sneaky = audio->loadClip("../clickAC");
  eng::log::removeSink(sink);

  ASSERT_TRUE(click);
  EXPECT_EQ(audio->loadClip("clickAC"), click) << "loaded once, shared";
  EXPECT_FALSE(missing);
  EXPECT_FALSE(sneaky);
  EXPECT_EQ(lines, (Lines{"audio: warning: no clip 'soundNope' in " + dir.path().string(),
                          "audio: warning: bad clip name '../clickAC'"}));

  // A missing clip can be set and played without harm, but the player does not count as playing.
  audio->music().setClip(missing);
  audio->music().play();
  EXPECT_FALSE(audio->music().isPlaying());
}

TEST(Audio, TheRecordKeepsOnlyTheLatestLines) {
  auto audio = eng::createSilentAudio("nowhere", false);
  auto click = audio->loadClip("clickAC");
  // Ten more lines than the limit, and the stop adds another. The size must stay at the limit with
  // the newest line last, so the oldest ones are dropped.
  for (size_t i = 0; i < eng::Audio::kRecordLimit + 10; ++i) audio->effects().playOneShot(click);
  audio->effects().stop();
  auto record = audio->record();
  EXPECT_EQ(record.size(), eng::Audio::kRecordLimit);
  EXPECT_EQ(record.back(), "fx stop");
}

}  // namespace

TEST(Audio, HeldLoadsReadTheMusicWhenLetGoAndItStartsThen) {
  test::TempFolder dir;
  test::writeWav(dir / "MainBGM_0.wav", 0.2);
  test::writeWav(dir / "clickAC.wav", 0.1);
  auto audio = eng::createSilentAudio(dir.path().string(), true);
  // Has to come before the loads: clips asked for from here on get a handle, but their files are
  // not read yet.
  audio->holdLoads(true);
  auto bgm = audio->loadClip("MainBGM_0");
  auto click = audio->loadClip("clickAC");
  ASSERT_TRUE(bgm && click);
  EXPECT_EQ(bgm->seconds(), 0.0f) << "named, not read";
  auto& music = audio->music();
  music.setLoop(true);
  music.setClip(bgm);
  music.play();
  EXPECT_FALSE(music.isPlaying()) << "waits for its file";
  audio->effects().playOneShot(click);
  EXPECT_GT(click->seconds(), 0.0f) << "an effect is read when it plays";
  // Letting go reads the music file and starts the play asked for earlier, with no second call to
  // play().
  audio->holdLoads(false);
  EXPECT_GT(bgm->seconds(), 0.0f);
  EXPECT_TRUE(music.isPlaying());
  // The music line stands where play() was called, before the effect, although the music started
  // only after the release.
  EXPECT_EQ(audio->record(), (Lines{"music clip MainBGM_0", "music play MainBGM_0 loop volume 1.00", "fx one-shot clickAC"}))
      << "the record reads as if nothing was held";
}
