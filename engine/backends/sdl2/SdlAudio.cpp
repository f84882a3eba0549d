/*
 * Plays the game's sounds through SDL_mixer and falls back to silent audio when no device can be
 * used. createSdlAudio opens the device and hands it to a MixerOutput, which gives each player one
 * main voice and a group of one-shot voices, and closes the device when destroyed. Clips end up as
 * mixer chunks in the device's format, either in one call through load, or through beginLoad,
 * repeated step calls and then finish for Ogg files. The process-wide g_open flag keeps a second
 * device-backed output from being made while the first lives.
 */
#include "engine/backends/sdl2/SdlAudio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/backends/headless/SilentAudio.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/ImageCodec.hpp"
#include "engine/platform/internal/AudioOutput.hpp"

namespace eng {
namespace {

constexpr int kShotVoices = 8;                 // overlapping one-shots per player
// Voices lie in blocks of nine: player 0 has main voice 0 and one-shots 1 to 8, player 1 starts at
// 9, player 2 at 18, which makes 27 mixer channels.
constexpr int kVoicesPerPlayer = 1 + kShotVoices;
constexpr int kPlayers = 3;
bool g_open = false;  // the mixer is process-wide: one device-backed Audio at a time

// Owns its chunk: the chunk is freed when the last shared pointer to the clip goes.
struct MixClip : audio_internal::ClipData {
  explicit MixClip(Mix_Chunk* c) : chunk(c) {}
  ~MixClip() override { Mix_FreeChunk(chunk); }  // also halts any voice still playing it
  Mix_Chunk* chunk;
};

// Maps 0..1 to the mixer's 0..128, rounded to nearest: 0.7 gives 89.6 and so 90. The clamp matters
// below zero too, because Mix_Volume takes a negative value as a query and changes nothing.
int toMix(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

// An Ogg Vorbis clip decoded a slice at a time from its bytes in memory, then made a mixer
// chunk in the device's format (what Mix_LoadWAV gives, in many short steps instead of one).
class OggSlices final : public audio_internal::PendingLoad {
 public:
  OggSlices(std::vector<uint8_t> bytes, SDL_AudioFormat format, int channels, int rate)
      : bytes_(std::move(bytes)), format_(format), channels_(channels), rate_(rate) {
    // The decoder keeps this object's address as its data source, so the object must stay where it
    // was built. There is no close callback, as the bytes belong to bytes_.
    ov_callbacks io{&OggSlices::readBytes, &OggSlices::seekBytes, nullptr, &OggSlices::tellBytes};
    if (ov_open_callbacks(this, &file_, nullptr, 0, io) != 0) {
      error_ = "not an Ogg Vorbis file";
      return;
    }
    // Set before the format is checked, so the destructor clears the decoder even when the format
    // turns out unusable; after a failed open there is nothing to clear.
    open_ = true;
    if (const vorbis_info* info = ov_info(&file_, -1)) {
      fileChannels_ = info->channels;
      fileRate_ = static_cast<int>(info->rate);
      // Room for the whole clip at two bytes a sample: 44100 stereo frames take 176400 bytes. It
      // only saves regrowing, since step appends whatever really comes.
      if (ogg_int64_t total = ov_pcm_total(&file_, -1); total > 0 && fileChannels_ > 0)
        pcm_.reserve(static_cast<size_t>(total) * 2 * static_cast<size_t>(fileChannels_));
    }
    if (fileChannels_ <= 0 || fileRate_ <= 0) error_ = "an Ogg Vorbis file without its format";
  }
  ~OggSlices() override {
    if (open_) ov_clear(&file_);
  }

  // Returns true when no work is left, after an error as well as at the end of the stream; finish
  // tells the two apart.
  bool step(double seconds) override {
    if (done_ || !error_.empty()) return true;
    using clock = std::chrono::steady_clock;
    const auto until = clock::now() + std::chrono::duration<double>(seconds);
    char buffer[8192];
    // The clock is read after each batch of eight reads, so even a budget of zero makes progress,
    // and a step can overrun its time by up to one batch.
    do {
      for (int i = 0; i < 8; ++i) {
        int section = 0;
        // Asks for signed 16-bit samples in the machine's byte order, which is the AUDIO_S16SYS
        // that finish names as the source format.
        long got = ov_read(&file_, buffer, sizeof buffer, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
        if (got == 0) {
          done_ = true;
          return true;
        }
        if (got == OV_HOLE) continue;  // a gap in the stream: the samples go on after it
        if (got < 0) {
          error_ = "a broken Ogg Vorbis stream";
          return true;
        }
        pcm_.insert(pcm_.end(), buffer, buffer + got);
      }
    } while (clock::now() < until);
    return false;
  }

  // Gives a clip only after step has reached the end of the stream; otherwise it returns null with
  // the reason in error. The decoded samples are used up, so it works once.
  std::shared_ptr<audio_internal::ClipData> finish(float& seconds, std::string& error) override {
    if (!error_.empty() || !done_) {
      error = error_.empty() ? "not read to its end" : error_;
      return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(fileChannels_), fileRate_, format_,
                          static_cast<Uint8>(channels_), rate_) < 0) {
      error = std::string("cannot convert its samples: ") + SDL_GetError();
      return nullptr;
    }
    cvt.len = static_cast<int>(pcm_.size());
    // SDL converts in place, so the buffer must hold the largest intermediate size, not just the
    // input: 22050 Hz mono made 44100 Hz stereo grows to four times its bytes. Both blocks come
    // from SDL_malloc because Mix_FreeChunk releases them with SDL's own free.
    auto* samples = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(cvt.len) * static_cast<size_t>(std::max(1, cvt.len_mult))));
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!samples || !chunk) {
      SDL_free(samples);
      SDL_free(chunk);
      error = "out of memory";
      return nullptr;
    }
    std::memcpy(samples, pcm_.data(), pcm_.size());
    pcm_ = {};
    Uint32 length = static_cast<Uint32>(cvt.len);
    if (cvt.needed) {
      cvt.buf = samples;
      if (SDL_ConvertAudio(&cvt) < 0) {
        SDL_free(samples);
        SDL_free(chunk);
        error = std::string("cannot convert its samples: ") + SDL_GetError();
        return nullptr;
      }
      // The converted length differs from the input's; without a conversion the input length
      // stands.
      length = static_cast<Uint32>(cvt.len_cvt);
    }
    chunk->allocated = 1;  // the mixer frees the samples with the chunk
    chunk->abuf = samples;
    chunk->alen = length;
    chunk->volume = MIX_MAX_VOLUME;
    const int frame = channels_ * static_cast<int>(SDL_AUDIO_BITSIZE(format_) / 8);
    // For 16-bit stereo at 44100 Hz a frame is 4 bytes and a second 176400, so 352800 bytes last 2
    // seconds.
    seconds = frame > 0 && rate_ > 0 ? static_cast<float>(length) / static_cast<float>(frame * rate_) : 0.0f;
    return std::make_shared<MixClip>(chunk);
  }

 private:
  // Follows fread: returns whole items read, fewer near the end and 0 once the bytes run out. A
  // size of zero is answered with 0 rather than divided by.
  static size_t readBytes(void* out, size_t size, size_t count, void* self) {
    auto* s = static_cast<OggSlices*>(self);
    size_t n = std::min(size * count, s->bytes_.size() - s->at_);
    std::memcpy(out, s->bytes_.data() + s->at_, n);
    s->at_ += n;
    return size ? n / size : 0;
  }
  // Follows fseek: a target outside the bytes returns -1 and leaves the position alone. The
  // position just past the last byte is allowed, which lets the decoder find the length.
  static int seekBytes(void* self, ogg_int64_t offset, int whence) {
    auto* s = static_cast<OggSlices*>(self);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s->at_) : static_cast<ogg_int64_t>(s->bytes_.size());
    ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(s->bytes_.size())) return -1;
    s->at_ = static_cast<size_t>(to);
    return 0;
  }
  static long tellBytes(void* self) { return static_cast<long>(static_cast<OggSlices*>(self)->at_); }

  std::vector<uint8_t> bytes_;
  size_t at_ = 0;
  OggVorbis_File file_{};
  bool open_ = false, done_ = false;
  std::string error_;
  int fileChannels_ = 0, fileRate_ = 0;
  std::vector<uint8_t> pcm_;
  SDL_AudioFormat format_;
  int channels_, rate_;
};

class MixerOutput final : public audio_internal::Output {
 public:
  // Needs the device already open, since it asks the mixer for the format in use.
  MixerOutput() {
    Mix_AllocateChannels(kPlayers * kVoicesPerPlayer);
    // Reserved voices are never picked by "any free channel" plays from elsewhere.
    Mix_ReserveChannels(kPlayers * kVoicesPerPlayer);
    // Main voices stay out of the groups, so halting a group or replacing its oldest voice cannot
    // cut a player's main clip.
    for (int p = 0; p < kPlayers; ++p)
      Mix_GroupChannels(mainVoice(p) + 1, mainVoice(p) + kShotVoices, groupTag(p));
    shotScale_.fill(1.0f);
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    bytesPerSecond_ = static_cast<double>(freq) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
  }
  // Undoes createSdlAudio in reverse: voices stop before the device closes, and the flag drops
  // last, when another device may be opened.
  ~MixerOutput() override {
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
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
    SDL_RWclose(rw);
    if (!chunk) {
      error = Mix_GetError();
      return nullptr;
    }
    // The mixer has already converted the chunk to the device's format, so its byte length divided
    // by the device's byte rate is its duration.
    seconds = bytesPerSecond_ > 0 ? static_cast<float>(chunk->alen / bytesPerSecond_) : 0.0f;
    return std::make_shared<MixClip>(chunk);
  }

  // Reads the file whole here and leaves the decoding to step. Null means there is no stepwise
  // load: the name does not end in lower-case .ogg, or the file or the device format could not be
  // read.
  std::unique_ptr<audio_internal::PendingLoad> beginLoad(const std::string& path) override {
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".ogg") != 0) return nullptr;  // short effects: at once
    std::vector<uint8_t> bytes;
    std::string error;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!readWholeFile(path, bytes, &error) || !Mix_QuerySpec(&freq, &format, &channels)) return nullptr;
    return std::make_unique<OggSlices>(std::move(bytes), format, channels, freq);
  }

  void playMain(PlayerId p, const AudioClip& clip, bool loop, float volume) override {
    int ch = mainVoice(idx(p));
    // The old clip stops before the volume changes, so its tail is not heard at the new level, and
    // the new clip starts at the right one.
    Mix_HaltChannel(ch);
    Mix_Volume(ch, toMix(volume));
    if (Mix_PlayChannel(ch, chunkOf(clip), loop ? -1 : 0) < 0)
      log::warn("audio", "cannot play ", clip.name(), ": ", Mix_GetError());
  }
  void pauseMain(PlayerId p) override { Mix_Pause(mainVoice(idx(p))); }
  void resumeMain(PlayerId p) override { Mix_Resume(mainVoice(idx(p))); }
  void stopMain(PlayerId p) override { Mix_HaltChannel(mainVoice(idx(p))); }
  // A paused clip still counts, as Mix_Playing does not look at pausing.
  bool mainSounding(PlayerId p) const override { return Mix_Playing(mainVoice(idx(p))) != 0; }

  void playOneShot(PlayerId p, const AudioClip& clip, float playerVolume, float scale) override {
    int tag = groupTag(idx(p));
    int ch = Mix_GroupAvailable(tag);
    if (ch < 0) {  // all voices busy: the oldest one-shot gives way
      ch = Mix_GroupOldest(tag);
      Mix_HaltChannel(ch);
    }
    if (ch < 0) return;
    // Remembered so that setVolume can rescale a shot while it plays: scale 0.5 at player volume
    // 0.8 gives level 51, and lowering the player to 0.4 gives 26.
    shotScale_[ch] = scale;
    Mix_Volume(ch, toMix(playerVolume * scale));
    if (Mix_PlayChannel(ch, chunkOf(clip), 0) < 0)
      log::warn("audio", "cannot play ", clip.name(), ": ", Mix_GetError());
  }
  void stopOneShots(PlayerId p) override { Mix_HaltGroup(groupTag(idx(p))); }

  void setVolume(PlayerId p, float volume) override {
    int i = idx(p);
    Mix_Volume(mainVoice(i), toMix(volume));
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
  std::array<float, kPlayers * kVoicesPerPlayer> shotScale_{};
};

}  // namespace

// Looks only for signs of a sound output, so true is no promise that a device will open. File and
// environment lookups are passed in, which lets the answer be worked out without the real machine.
bool SoundOutputMayExist(const std::function<bool(const std::string&)>& exists,
                         const std::function<const char*(const char*)>& env) {
  // A variable set to an empty string counts as unset.
  auto set = [&](const char* name) {
    const char* v = env(name);
    return v && *v;
  };
  if (set("SDL_AUDIODRIVER") || set("PULSE_SERVER") || set("JACK_DEFAULT_SERVER")) return true;
  if (exists("/dev/snd") || exists("/dev/dsp")) return true;
  if (set("XDG_RUNTIME_DIR")) {
    const std::string run = env("XDG_RUNTIME_DIR");
    for (const char* socket : {"/pulse/native", "/pipewire-0"})
      if (exists(run + socket)) return true;
  }
  return false;
}

// Each failure on the way logs a warning and returns silent audio, so the caller gets a working
// Audio either way.
std::unique_ptr<Audio> createSdlAudio(std::string soundDir) {
#if defined(__linux__) && !defined(__ANDROID__)
  const bool mayExist = SoundOutputMayExist(
      [](const std::string& path) {
        std::error_code ec;
        return std::filesystem::exists(path, ec);
      },
      [](const char* name) { return std::getenv(name); });
  if (!mayExist) {
    log::warn("audio", "no sound: no sound card or sound server on this machine");
    return createSilentAudio(std::move(soundDir));
  }
#endif
  if (g_open) {
    log::warn("audio", "a sound device is already open; this one stays silent");
    return createSilentAudio(std::move(soundDir));
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::warn("audio", "no sound: ", SDL_GetError());
    return createSilentAudio(std::move(soundDir));
  }
  Mix_Init(MIX_INIT_OGG);
  // A buffer of 1024 frames at 44100 Hz is about 23 ms of sound.
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    log::warn("audio", "no sound: ", Mix_GetError());
    // No MixerOutput exists yet to clean up, so what was started above is shut down here.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return createSilentAudio(std::move(soundDir));
  }
  g_open = true;
  log::info("audio", "opened ", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?", " driver");
  return std::make_unique<Audio>(std::make_unique<MixerOutput>(), std::move(soundDir));
}

}  // namespace eng
