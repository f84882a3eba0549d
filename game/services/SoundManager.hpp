#pragma once
// The sound service: one looping music player, two one-shot effect players, the named
// clips, and the music and effect switches kept in the store (`sound`, `fx`). Every screen
// plays its clicks through it; the title screens and mini-games choose the music; the ad
// service pauses the music while a video plays. One sound button turns both off or on.
//
// Index: fields and settings; lifecycle; music; effects; delayed effects; the toggle;
// indicators; helpers.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Service.hpp"

namespace eng {
class Audio;
class AudioPlayer;
}  // namespace eng

namespace game {

class SoundManager : public eng::Service<SoundManager> {
 public:
  // Clips are named sounds of the build's sound folder; a scene may rename any of them.
  std::string clickAC = "clickAC", soundSelect = "soundSelect", soundReset = "soundReset",
              soundShutter = "soundShutter", PopupOpenAC = "PopupOpenAC", PopupCloseAC = "PopupCloseAC",
              soundPop = "soundPop", CorrectAC = "CorrectAC", WrongAC = "WrongAC", HintAC = "HintAC",
              clearAC = "clearAC", clearAC2 = "clearAC2", failAC = "failAC", PurchaseGetMoney = "PurchaseGetMoney",
              PurchaseGetItem = "PurchaseGetItem", GetItem = "GetItem", soundFlip = "soundFlip",
              soundCorrect = "soundCorrect", soundWrong = "soundWrong", soundWrong2 = "soundWrong2",
              soundTimeUp = "soundTimeUp", soundLevelUp = "soundLevelUp", soundGameOver = "soundGameOver",
              soundVictory = "soundVictory", soundRoulette1 = "soundRoulette1", soundRoulette2 = "soundRoulette2",
              soundRoulette3 = "soundRoulette3", soundRewardJingle1 = "soundRewardJingle1",
              soundRewardJingle2 = "soundRewardJingle2", soundRewardJingle3 = "soundRewardJingle3";
  std::string tmpClip, tmpClip2;  // the two delayed-effect slots
  std::vector<std::string> MainBGM{"MainBGM_0"};
  // 0 hint stage game, 1 two-of-a-kind, 2 memory quiz.
  std::vector<std::string> GameBGM{"GameBGM_0", "GameBGM_1", "GameBGM_2"};

  float volume = 0.6f;
  int soundIsOn = 1;
  int fxIsOn = 1;

  // Indicators of a settings panel (may be absent) and the switch button's pictures.
  eng::Ref<eng::GameObject> musicOnImage, fxOnImage, musicOffImage, fxOffImage;
  std::string imgMusicOn, imgFxOn, imgMusicOff, imgFxOff;

  // The title screens show the music switch on their own button; they register here.
  static inline std::function<void(const std::string& sprite)> titleMusicSwitch;

  static void Describe(eng::TypeBuilder<SoundManager>& t);

  // --- operations
  void SetSoundSettings();
  void PlayMusic(const std::string& ac, float vol);
  void PlayMainBGM(int num);
  void PlayGameBGM(int num);
  void DivideVolume(float div);
  void StopMusic();
  void PlayOneTime(const std::string& ac);
  void PlayOneTime2(const std::string& ac);
  void PlayClick();
  void PlayDelay(const std::string& ac, float time);
  void PlayDelay2(const std::string& ac, float time);
  void PlayStop();
  void ChangeSoundOptions();
  void ChangeFxOptions();
  void SaveSoundFxSettings();
  int RandomMusic(int Max);

  // Pause and resume of the music around a full-screen video.
  void PauseMusic();
  void ResumeMusic();

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  eng::Audio* audio() const;
  eng::AudioPlayer* player(int which) const;  // 0 music, 1 effects, 2 second effects
  void oneShot(int which, const std::string& ac);
  eng::Routine delayed(int slot, float time);
  void refreshMusicIndicator();
  void refreshFxIndicator();
};

}  // namespace game
