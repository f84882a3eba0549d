#pragma once
// What an audio backend implements under eng::Audio: it turns the players' bookkeeping
// into sound. The SDL2_mixer backend plays it; the silent one keeps only the state.
#include <memory>
#include <string>

#include "engine/platform/Audio.hpp"

namespace eng::audio_internal {

// Backend-owned samples of a clip (a mixer chunk, or nothing for the silent output).
struct ClipData {
  virtual ~ClipData() = default;
};

// A clip read a slice at a time (see Audio::setReadSlice).
class PendingLoad {
 public:
  virtual ~PendingLoad() = default;
  // Decodes for about `seconds`; true once every sample is read, or the reading failed.
  virtual bool step(double seconds) = 0;
  // After the last step: the clip, or null with error set.
  virtual std::shared_ptr<ClipData> finish(float& seconds, std::string& error) = 0;
};

class Output {
 public:
  virtual ~Output() = default;
  virtual bool hasSound() const = 0;
  // False when a clip without a file is fine (a test output that only keeps the record).
  virtual bool requiresFiles() const { return true; }

  // Reads the file; null with error set when it cannot be decoded.
  virtual std::shared_ptr<ClipData> load(const std::string& path, float& seconds, std::string& error) = 0;
  // The file read a slice at a time; null when this output reads it in one go (load).
  virtual std::unique_ptr<PendingLoad> beginLoad(const std::string&) { return nullptr; }

  // The player's own clip (one voice per player).
  virtual void playMain(PlayerId player, const AudioClip& clip, bool loop, float volume) = 0;
  virtual void pauseMain(PlayerId player) = 0;
  virtual void resumeMain(PlayerId player) = 0;
  virtual void stopMain(PlayerId player) = 0;
  virtual bool mainSounding(PlayerId player) const = 0;  // playing or paused, not finished

  // A one-shot sounds at playerVolume * scale, and follows later player volume changes.
  virtual void playOneShot(PlayerId player, const AudioClip& clip, float playerVolume, float scale) = 0;
  virtual void stopOneShots(PlayerId player) = 0;

  // The player's volume (0 while muted) for its own clip and every one-shot it plays.
  virtual void setVolume(PlayerId player, float volume) = 0;
};

}  // namespace eng::audio_internal
