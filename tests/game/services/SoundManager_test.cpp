/*
 * Checks which music and effects the sound service asks of the audio backend, and how its two
 * switches, "sound" and "fx", are stored and obeyed. The tests call the service and then read the
 * backend's record through heard(), which empties it, so each reading covers only what happened
 * since the last one. A reading whose result is dropped just clears the start-up music out of the
 * way.
 */
#include "game/services/SoundManager.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/Audio.hpp"
#include "support/GameWorld.hpp"
#include "support/LogCapture.hpp"

using game::SoundManager;

namespace {
struct Fixture : test_support::GameWorld {
  SoundManager* sound = nullptr;
  void start() {
    sound = world.CreateObject("SoundManager")->AddComponent<SoundManager>();
    frames(1);
  }
  // Keeps only the lines about playing, one-shots and muting, in the order they were made; other
  // calls in the record are dropped and cannot disturb an exact comparison.
  std::vector<std::string> heard() {
    auto r = host->audio->record();
    host->audio->clearRecord();
    std::vector<std::string> out;
    for (auto& line : r)
      if (line.find("play ") != std::string::npos || line.find("one-shot") != std::string::npos ||
          line.find("mute") != std::string::npos)
        out.push_back(line);
    return out;
  }
};
}  // namespace

TEST(Sound, FreshInstallStartsTheMainMusicWithEffectsOn) {
  Fixture f;
  f.start();
  EXPECT_EQ(f.heard(), std::vector<std::string>{"music play MainBGM_0 loop volume 0.60"});
  f.sound->PlayClick();
  EXPECT_EQ(f.heard(), std::vector<std::string>{"fx one-shot clickAC"});
}

TEST(Sound, OnePressMutesBothAndStoresZeroesASecondPressUndoes) {
  Fixture f;
  f.start();
  f.heard();
  // Made after start(), so only what the toggle logs is captured.
  test_support::LogCapture log;
  f.sound->ChangeSoundOptions();
  EXPECT_EQ(f.store.SavedValue("sound"), eng::StoreValue(int32_t{0}));
  EXPECT_EQ(f.store.SavedValue("fx"), eng::StoreValue(int32_t{0}));
  EXPECT_TRUE(f.host->audio->music().mute());
  f.sound->PlayClick();
  // Neither effect call may add a line, so the mute from the toggle is the only thing heard.
  f.sound->PlayOneTime("soundSelect");
  EXPECT_EQ(f.heard(), std::vector<std::string>{"music mute"}) << "effects stay silent";
  for (const char* line : {"ChangeSoundOptions", "sound : 0", "ChangeFxOptions", "fx : 0"})
    EXPECT_TRUE(log.has("SoundManager", line)) << line;

  f.sound->ChangeSoundOptions();
  EXPECT_FALSE(f.host->audio->music().mute());
  EXPECT_EQ(f.store.SavedValue("sound"), eng::StoreValue(int32_t{1}));
  EXPECT_EQ(f.store.SavedValue("fx"), eng::StoreValue(int32_t{1}));
}

TEST(Sound, WithSoundOffAtStartTheGameStaysSilentUntilAScreenChoosesMusic) {
  Fixture f;
  f.store.SetInt("sound", 0);
  f.store.SetInt("fx", 0);
  f.start();
  EXPECT_TRUE(f.heard().empty());
  f.sound->ChangeSoundOptions();
  auto afterToggle = f.heard();
  // Other lines, such as one for the mute being lifted, are allowed here; only a music start is
  // ruled out, since none was chosen while the sound was off.
  EXPECT_TRUE(std::none_of(afterToggle.begin(), afterToggle.end(),
                           [](const std::string& l) { return l.find("music play") != std::string::npos; }));
  f.sound->PlayGameBGM(2);
  EXPECT_EQ(f.heard(), std::vector<std::string>{"music play GameBGM_2 loop volume 0.60"});
}

TEST(Sound, DelayedEffectsPlayWhatTheirSlotHoldsWhenTheirTimeIsUp) {
  Fixture f;
  f.start();
  f.heard();
  // Both delays share one slot. The first is due at 1.0 s and the second at 0.25 + 0.5 = 0.75 s,
  // but the slot has held soundRoulette2 since 0.25 s, so both timers play that.
  f.sound->PlayDelay("soundRoulette1", 1.0f);
  f.seconds(0.25);
  f.sound->PlayDelay("soundRoulette2", 0.5f);  // before the first one's time
  f.seconds(1.0);
  EXPECT_EQ(f.heard(), (std::vector<std::string>{"fx one-shot soundRoulette2", "fx one-shot soundRoulette2"}));

  f.store.SetInt("fx", 0);
  // The service keeps its own copy of the switches, so a change made straight in the store counts
  // only after this call.
  f.sound->SetSoundSettings();
  f.heard();
  f.sound->PlayDelay("soundRoulette1", 0.1f);
  f.sound->PlayDelay2("soundRoulette2", 0.1f);
  f.seconds(0.5);
  auto quiet = f.heard();
  EXPECT_TRUE(std::none_of(quiet.begin(), quiet.end(), [](const std::string& l) { return l.find("one-shot") != std::string::npos; }));
}

TEST(Sound, ADuplicateServiceRemovesItselfAndTheMusicPausesWhileDisabled) {
  Fixture f;
  f.start();
  auto* second = f.world.CreateObject("SoundManager2")->AddComponent<SoundManager>();
  (void)second;
  // The duplicate is gone after this frame, so its pointer must not be used again.
  f.frames(1);
  EXPECT_EQ(f.world.FindObjectsOfType<SoundManager>().size(), 1u);
  EXPECT_EQ(SoundManager::instance(), f.sound);
  f.sound->gameObject()->SetActive(false);
  // The music is paused and not stopped, which lets it go on when the service is enabled again.
  EXPECT_TRUE(f.host->audio->music().isPaused());
  f.sound->gameObject()->SetActive(true);
  EXPECT_FALSE(f.host->audio->music().isPaused());
}
