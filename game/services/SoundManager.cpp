/*
 * Plays music through one looping player and effects through two others, and keeps a switch for
 * each kind that is loaded from the preferences at Start. Music requests end in PlayMusic and
 * immediate effects in oneShot, which check the switch, the clip name and the audio module, so
 * callers need no checks of their own. The toggle runs from ChangeSoundOptions through
 * ChangeFxOptions to SaveSoundFxSettings, which stores both switches at once. The indicator
 * methods then show the switches on whichever screen objects exist.
 */
#include "game/services/SoundManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Audio.hpp"
#include "engine/platform/Host.hpp"
#include "engine/platform/Prefs.hpp"

namespace game {

void SoundManager::Describe(eng::TypeBuilder<SoundManager>& t) {
  t.field("clickAC", &SoundManager::clickAC).field("soundSelect", &SoundManager::soundSelect);
  t.field("soundReset", &SoundManager::soundReset).field("soundShutter", &SoundManager::soundShutter);
  t.field("PopupOpenAC", &SoundManager::PopupOpenAC).field("PopupCloseAC", &SoundManager::PopupCloseAC);
  t.field("MainBGM", &SoundManager::MainBGM).field("GameBGM", &SoundManager::GameBGM);
  t.field("musicOnImage", &SoundManager::musicOnImage).field("fxOnImage", &SoundManager::fxOnImage);
  t.field("musicOffImage", &SoundManager::musicOffImage).field("fxOffImage", &SoundManager::fxOffImage);
  t.field("imgMusicOn", &SoundManager::imgMusicOn).field("imgMusicOff", &SoundManager::imgMusicOff);
  t.field("imgFxOn", &SoundManager::imgFxOn).field("imgFxOff", &SoundManager::imgFxOff);
  t.op("PlayClick", &SoundManager::PlayClick);
  t.op("PlayOneTime", &SoundManager::PlayOneTime);
  t.op("PlayOneTime2", &SoundManager::PlayOneTime2);
  t.op("PlayMainBGM", &SoundManager::PlayMainBGM);
  t.op("PlayGameBGM", &SoundManager::PlayGameBGM);
  t.op("DivideVolume", &SoundManager::DivideVolume);
  t.op("StopMusic", &SoundManager::StopMusic);
  t.op("PlayStop", &SoundManager::PlayStop);
  t.op("ChangeSoundOptions", &SoundManager::ChangeSoundOptions);
  t.op("SetSoundSettings", &SoundManager::SetSoundSettings);
}

// ---------------------------------------------------------------- lifecycle

void SoundManager::OnEnable() {
  if (auto* m = player(0)) m->unpause();
}

void SoundManager::OnDisable() {
  if (auto* m = player(0)) m->pause();
}

void SoundManager::Start() { SetSoundSettings(); }

void SoundManager::SetSoundSettings() {
  // A key that was never stored counts as on. Each call with the music on also starts the first
  // main track again.
  soundIsOn = eng::Prefs::GetInt("sound", 1);
  fxIsOn = eng::Prefs::GetInt("fx", 1);
  refreshMusicIndicator();
  refreshFxIndicator();
  if (soundIsOn == 1) PlayMainBGM(0);
}

// ---------------------------------------------------------------- music

void SoundManager::PlayMusic(const std::string& ac, float vol) {
  // All checks come before the player is touched, so an unknown clip leaves the current track and
  // the stored volume as they were.
  if (soundIsOn != 1 || ac.empty()) return;
  eng::Audio* a = audio();
  if (!a) return;
  auto clip = a->loadClip(ac);
  if (!clip) return;
  // Kept as the undivided level from which DivideVolume works.
  volume = vol;
  auto& m = a->music();
  m.setLoop(true);
  m.setVolume(volume);
  m.setClip(clip);
  m.play();
}

void SoundManager::PlayMainBGM(int num) {
  // A number outside the list is ignored without a log entry. The list is a reflected field, so
  // its length is not fixed here.
  if (num >= 0 && num < static_cast<int>(MainBGM.size())) PlayMusic(MainBGM[num], 0.6f);
}

void SoundManager::PlayGameBGM(int num) {
  if (num >= 0 && num < static_cast<int>(GameBGM.size())) PlayMusic(GameBGM[num], 0.6f);
}

void SoundManager::DivideVolume(float div) {
  if (soundIsOn != 1 || div == 0) return;
  // Divides the stored volume, not the player's current one, so repeated calls do not add up: 0.6
  // with div 3 gives 0.2 each time, and div 1 brings back 0.6.
  if (auto* m = player(0)) m->setVolume(volume / div);
}

void SoundManager::StopMusic() {
  if (soundIsOn != 1) return;
  if (auto* m = player(0)) m->stop();
}

void SoundManager::PauseMusic() {
  // Unlike StopMusic, pausing and resuming ignore the switch, so the pair still matches if the
  // switch changes in between.
  if (auto* m = player(0)) m->pause();
}

void SoundManager::ResumeMusic() {
  if (auto* m = player(0)) m->unpause();
}

// ---------------------------------------------------------------- effects

void SoundManager::oneShot(int which, const std::string& ac) {
  if (fxIsOn != 1 || ac.empty()) return;
  eng::Audio* a = audio();
  if (!a) return;
  // player(which) needs no null check here: it goes through the same audio() lookup that has just
  // succeeded.
  if (auto clip = a->loadClip(ac)) player(which)->playOneShot(clip);
}

void SoundManager::PlayOneTime(const std::string& ac) { oneShot(1, ac); }
void SoundManager::PlayOneTime2(const std::string& ac) { oneShot(2, ac); }
void SoundManager::PlayClick() { oneShot(1, clickAC); }

void SoundManager::PlayStop() {
  if (fxIsOn != 1) return;
  // Stops the first effect player only; a sound started by PlayOneTime2 plays on.
  if (auto* fx = player(1)) fx->stop();
}

// Each waiting routine plays whatever its slot holds when its own time is up.
eng::Routine SoundManager::delayed(int slot, float time) {
  co_await eng::Seconds{time};
  // The slot is read after the wait: PlayDelay of "a" for 1 second, followed at once by "b" for 2
  // seconds, plays "b" at both times. Both slots use the first effect player.
  const std::string& clip = slot == 1 ? tmpClip : tmpClip2;
  if (fxIsOn == 1 && !clip.empty()) oneShot(1, clip);
}

void SoundManager::PlayDelay(const std::string& ac, float time) {
  tmpClip = ac;
  StartCoroutine(delayed(1, time));
}

void SoundManager::PlayDelay2(const std::string& ac, float time) {
  tmpClip2 = ac;
  StartCoroutine(delayed(2, time));
}

int SoundManager::RandomMusic(int Max) { return eng::Random::Range(0, Max); }

// ---------------------------------------------------------------- the toggle

void SoundManager::ChangeSoundOptions() {
  eng::log::info("SoundManager", "ChangeSoundOptions");
  soundIsOn = soundIsOn == 1 ? 0 : 1;
  if (auto* m = player(0)) m->setMute(soundIsOn == 0);
  eng::log::info("SoundManager", "sound : ", soundIsOn);
  // soundIsOn must be flipped before this call, because ChangeFxOptions saves both switches.
  ChangeFxOptions();
  refreshMusicIndicator();
}

void SoundManager::ChangeFxOptions() {
  eng::log::info("SoundManager", "ChangeFxOptions");
  fxIsOn = fxIsOn == 1 ? 0 : 1;
  eng::log::info("SoundManager", "fx : ", fxIsOn);
  SaveSoundFxSettings();
  refreshFxIndicator();
}

void SoundManager::SaveSoundFxSettings() {
  eng::Prefs::SetInt("sound", soundIsOn);
  eng::Prefs::SetInt("fx", fxIsOn);
  eng::Prefs::Save();
}

// ---------------------------------------------------------------- indicators

void SoundManager::refreshMusicIndicator() {
  // A settings panel takes precedence: when its image exists, the title button is not told.
  if (musicOnImage) {
    musicOnImage->SetActive(soundIsOn != 0);
    if (musicOffImage) musicOffImage->SetActive(soundIsOn == 0);
    return;
  }
  const std::string& scene = world().scenes().activeSceneName();
  // The callback is tested first because calling an empty std::function throws.
  if ((scene == "Intro" || scene == "Home") && titleMusicSwitch) titleMusicSwitch(soundIsOn != 0 ? imgMusicOn : imgMusicOff);
}

void SoundManager::refreshFxIndicator() {
  if (!fxOnImage) return;
  fxOnImage->SetActive(fxIsOn != 0);
  if (fxOffImage) fxOffImage->SetActive(fxIsOn == 0);
}

// ---------------------------------------------------------------- helpers

eng::Audio* SoundManager::audio() const {
  eng::Host* host = world().findModule<eng::Host>();
  return host ? host->audio.get() : nullptr;
}

eng::AudioPlayer* SoundManager::player(int which) const {
  eng::Audio* a = audio();
  if (!a) return nullptr;
  // Any number other than 0 and 1 selects the second effect player. The result is null only when
  // there is no audio.
  return which == 0 ? &a->music() : which == 1 ? &a->effects() : &a->effects2();
}

}  // namespace game

ENG_COMPONENT_NAMED(game::SoundManager, SoundManager)
