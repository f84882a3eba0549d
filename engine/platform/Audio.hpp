#pragma once
// Sound: clips loaded by name from the build's sound folder and three players, one for
// music and two for effects. A player owns one clip it plays from the start (looped or
// once) and fires any number of overlapping one-shots on top. Every change a player makes
// is written to the audio record, so tests and headless runs can check what was heard.
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

namespace audio_internal {
class Output;
struct ClipData;
class PendingLoad;
}  // namespace audio_internal

// A loaded sound. Players share it; its samples are freed when the last holder lets go.
class AudioClip {
 public:
  AudioClip(std::string name, float seconds, std::shared_ptr<audio_internal::ClipData> data);
  const std::string& name() const { return name_; }
  float seconds() const { return seconds_; }
  const std::shared_ptr<audio_internal::ClipData>& data() const { return data_; }

 private:
  friend class Audio;
  friend class AudioPlayer;
  std::string name_;
  // A clip asked for while loads were held is read when they are let go (see Audio::holdLoads).
  mutable float seconds_;
  mutable std::shared_ptr<audio_internal::ClipData> data_;
  std::string unreadPath_;
  mutable bool unread_ = false;
  mutable std::shared_ptr<audio_internal::PendingLoad> loading_;  // read a slice a frame
};
using ClipRef = std::shared_ptr<const AudioClip>;

enum class PlayerId { Music = 0, Effects = 1, Effects2 = 2 };
const char* playerName(PlayerId id);  // "music", "fx", "fx2"

class Audio;

class AudioPlayer {
 public:
  AudioPlayer(PlayerId id, audio_internal::Output& output, std::deque<std::string>& record, Audio& owner);

  PlayerId id() const { return id_; }

  // The player's own clip. Changing it stops what the old clip was playing.
  void setClip(ClipRef clip);
  const ClipRef& clip() const { return clip_; }
  void setLoop(bool loop);
  bool loop() const { return loop_; }
  // 0 to 1; applies to the own clip and to one-shots, also while they play.
  void setVolume(float volume);
  float volume() const { return volume_; }
  // Muted players keep running silently; unmuting brings them back where they are.
  void setMute(bool mute);
  bool mute() const { return mute_; }

  void play();     // the own clip from its start; nothing without a clip
  void pause();    // the own clip holds its place
  void unpause();  // resumes a paused clip
  void stop();     // the own clip and every one-shot on this player
  // A one-shot on top of whatever plays; one-shots overlap freely. volumeScale multiplies volume().
  void playOneShot(const ClipRef& clip, float volumeScale = 1.0f);

  bool isPlaying() const;  // the own clip sounds (not paused, not finished)
  bool isPaused() const { return paused_; }

 private:
  void note(std::string line);
  float effectiveVolume() const { return mute_ ? 0.0f : volume_; }
  void startMain();  // reads the own clip if it is not yet, and starts it

  PlayerId id_;
  audio_internal::Output& output_;
  std::deque<std::string>& record_;
  ClipRef clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  bool mute_ = false;
  bool started_ = false;
  bool paused_ = false;
  Audio& owner_;
  bool startWhenRead_ = false;  // played while its clip's file was not read yet

  friend class Audio;
};

class Audio {
 public:
  // Clips are looked up as <soundDir>/<name>.wav, then .ogg.
  Audio(std::unique_ptr<audio_internal::Output> output, std::string soundDir);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // The clip of that name, shared with earlier loads. A missing or broken clip logs a line
  // and gives null; players ignore null clips, so a missing sound is silence.
  ClipRef loadClip(const std::string& name);

  AudioPlayer& music() { return *players_[0]; }
  AudioPlayer& effects() { return *players_[1]; }
  AudioPlayer& effects2() { return *players_[2]; }
  AudioPlayer& player(PlayerId id) { return *players_[static_cast<int>(id)]; }

  // What the players did, oldest first, e.g. "music play bgm_main loop volume 0.60",
  // "fx one-shot clickAC", "fx stop". Keeps the latest kRecordLimit lines.
  std::vector<std::string> record() const { return {record_.begin(), record_.end()}; }
  void clearRecord() { record_.clear(); }
  static constexpr size_t kRecordLimit = 2000;

  bool hasSound() const;  // false when the device could not be opened: everything still records
  const std::string& soundDir() const { return soundDir_; }

  // While held, clips are named but their files not read; a player started meanwhile records its
  // start as usual and sounds once they are let go (the start-up draws its first frame before it
  // reads the music). Effects played while held are read at once.
  void holdLoads(bool hold);
  // Reads a held clip's file now (nothing for a clip that was read). A file the host is still
  // fetching (a browser page's sounds) is read once it is here: false until then. With a read
  // slice, a long clip is decoded that many seconds per call: false until the last one.
  bool read(const AudioClip& clip);
  bool holdingLoads() const { return holding_; }
  // Where frames must stay short and there is no thread to read on (a browser page): each
  // call of read decodes at most about this long (0, the default: a clip is read at once).
  void setReadSlice(double seconds) { readSlice_ = seconds; }
  // Once a frame: players whose clip's file was still on its way start once it is here.
  void update();

 private:
  bool holding_ = false;
  double readSlice_ = 0;
  std::unique_ptr<audio_internal::Output> output_;
  std::string soundDir_;
  std::deque<std::string> record_;
  std::vector<std::unique_ptr<AudioPlayer>> players_;
  std::unordered_map<std::string, std::weak_ptr<const AudioClip>> cache_;
};

// sounds/ of the program's own content folder.
std::string defaultSoundDir();

}  // namespace eng
