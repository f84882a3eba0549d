/*
 * Plays clips on SDL_mixer channels split into fixed blocks, one block per player: the main voice
 * first, then its one-shot voices. createSdlAudio() opens the device and hands Audio a
 * MixerOutput, or a silent Audio when that is impossible. MixerOutput's destructor closes what the
 * factory opened and clears g_open, so a later call can open the device again.
 */
#include "engine/backends/sdl2/SdlAudio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>

#include "engine/backends/headless/SilentAudio.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/internal/AudioOutput.hpp"

namespace eng {
namespace {

constexpr int kShotVoices = 8;                 // overlapping one-shots per player
// A block is 9 channels, 27 in total. Player 1, for example, has its main voice on channel 9 and
// one-shots on 10 to 17.
constexpr int kVoicesPerPlayer = 1 + kShotVoices;
constexpr int kPlayers = 3;
// Set once the device is open and cleared by ~MixerOutput().
bool g_open = false;  // the mixer is process-wide: one device-backed Audio at a time

struct MixClip : audio_internal::ClipData {
  explicit MixClip(Mix_Chunk* c) : chunk(c) {}
  ~MixClip() override { Mix_FreeChunk(chunk); }  // also halts any voice still playing it
  Mix_Chunk* chunk;
};

// Clamps, then rounds to the nearest mixer step of 0 to 128: 0.7 gives 89.6 + 0.5, cut to 90.
int toMix(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

class MixerOutput final : public audio_internal::Output {
 public:
  MixerOutput() {
    Mix_AllocateChannels(kPlayers * kVoicesPerPlayer);
    // Reserved voices are never picked by "any free channel" plays from elsewhere.
    Mix_ReserveChannels(kPlayers * kVoicesPerPlayer);
    // Groups hold the one-shot voices and leave out the main voice, so a shot can never take over
    // a player's own clip.
    for (int p = 0; p < kPlayers; ++p)
      Mix_GroupChannels(mainVoice(p) + 1, mainVoice(p) + kShotVoices, groupTag(p));
    shotScale_.fill(1.0f);
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    // Uses the format the mixer reports rather than the one requested. Stereo 16-bit at 44100 Hz
    // gives 44100 * 2 * 2 = 176400 bytes per second.
    bytesPerSecond_ = static_cast<double>(freq) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
  }
  ~MixerOutput() override {
    // Voices stop before the mixer closes, and the audio subsystem reference taken in
    // createSdlAudio() is given back after that.
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
  }

  bool hasSound() const override { return true; }

  std::shared_ptr<audio_internal::ClipData> load(const std::string& path, float& seconds,
                                                 std::string& error) override {
    // We close the file ourselves: the mixer's own freeing skips it when the header is bad.
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
      error = SDL_GetError();
      return nullptr;
    }
    // The 0 leaves the file open on success and on failure, so the close below runs exactly once.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
    SDL_RWclose(rw);
    if (!chunk) {
      error = Mix_GetError();
      return nullptr;
    }
    // The mixer has already converted the samples to the device format, so the byte count divides
    // by the device rate: 352800 bytes at 176400 per second is 2 seconds.
    seconds = bytesPerSecond_ > 0 ? static_cast<float>(chunk->alen / bytesPerSecond_) : 0.0f;
    return std::make_shared<MixClip>(chunk);
  }

  void playMain(PlayerId p, const AudioClip& clip, bool loop, float volume) override {
    int ch = mainVoice(idx(p));
    Mix_HaltChannel(ch);
    // Set before playback starts, so the clip does not begin at the level of the previous one. In
    // the next call -1 loops forever and 0 plays once.
    Mix_Volume(ch, toMix(volume));
    if (Mix_PlayChannel(ch, chunkOf(clip), loop ? -1 : 0) < 0)
      log::warn("audio", "cannot play ", clip.name(), ": ", Mix_GetError());
  }
  void pauseMain(PlayerId p) override { Mix_Pause(mainVoice(idx(p))); }
  void resumeMain(PlayerId p) override { Mix_Resume(mainVoice(idx(p))); }
  void stopMain(PlayerId p) override { Mix_HaltChannel(mainVoice(idx(p))); }
  // A paused channel still counts as playing in SDL_mixer, so this stays true between pauseMain()
  // and resumeMain().
  bool mainSounding(PlayerId p) const override { return Mix_Playing(mainVoice(idx(p))) != 0; }

  void playOneShot(PlayerId p, const AudioClip& clip, float playerVolume, float scale) override {
    int tag = groupTag(idx(p));
    int ch = Mix_GroupAvailable(tag);
    if (ch < 0) {  // all voices busy: the oldest one-shot gives way
      ch = Mix_GroupOldest(tag);
      Mix_HaltChannel(ch);
    }
    if (ch < 0) return;
    // Remembered so that setVolume() can rescale a shot already playing: scale 0.5 at player
    // volume 0.8 gives 0.4, and lowering the player to 0.4 gives 0.2.
    shotScale_[ch] = scale;
    Mix_Volume(ch, toMix(playerVolume * scale));
    if (Mix_PlayChannel(ch, chunkOf(clip), 0) < 0)
      log::warn("audio", "cannot play ", clip.name(), ": ", Mix_GetError());
  }
  void stopOneShots(PlayerId p) override { Mix_HaltGroup(groupTag(idx(p))); }

  void setVolume(PlayerId p, float volume) override {
    int i = idx(p);
    Mix_Volume(mainVoice(i), toMix(volume));
    // Idle voices are updated too, which does no harm: playOneShot() sets scale and volume afresh.
    for (int ch = mainVoice(i) + 1; ch <= mainVoice(i) + kShotVoices; ++ch)
      Mix_Volume(ch, toMix(volume * shotScale_[ch]));
  }

 private:
  static int idx(PlayerId p) { return static_cast<int>(p); }
  static int mainVoice(int player) { return player * kVoicesPerPlayer; }
  static int groupTag(int player) { return player + 1; }
  // A clip whose file could not be read has no samples: the mixer refuses it with a warning.
  static Mix_Chunk* chunkOf(const AudioClip& clip) { return clip.data() ? static_cast<MixClip*>(clip.data().get())->chunk : nullptr; }

  double bytesPerSecond_ = 0;
  // Indexed by mixer channel, so the main voices have entries that stay unused.
  std::array<float, kPlayers * kVoicesPerPlayer> shotScale_{};
};

}  // namespace

std::unique_ptr<Audio> createSdlAudio(std::string soundDir) {
  if (g_open) {
    log::warn("audio", "a sound device is already open; this one stays silent");
    return createSilentAudio(std::move(soundDir));
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::warn("audio", "no sound: ", SDL_GetError());
    return createSilentAudio(std::move(soundDir));
  }
  Mix_Init(MIX_INIT_OGG);
  // On failure the mixer and the subsystem reference are released here, since no MixerOutput
  // exists yet to do it.
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    log::warn("audio", "no sound: ", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return createSilentAudio(std::move(soundDir));
  }
  g_open = true;
  log::info("audio", "opened ", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?", " driver");
  return std::make_unique<Audio>(std::make_unique<MixerOutput>(), std::move(soundDir));
}

}  // namespace eng
