/*
 * Finds sound clips by name and plays them through three players that share one output and one
 * record of what they did. A clip found on disk starts out unread, and its samples are loaded on
 * first need, in one go or in slices over several calls. A play() that comes before the samples
 * are there is remembered in startWhenRead_, and a later update() starts it. While loads are held
 * update() does nothing; letting them go runs it at once.
 */
#include "engine/platform/Audio.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/core/ContentDirs.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/ContentFiles.hpp"
#include "engine/platform/internal/AudioOutput.hpp"

namespace eng {

AudioClip::AudioClip(std::string name, float seconds, std::shared_ptr<audio_internal::ClipData> data)
    : name_(std::move(name)), seconds_(seconds), data_(std::move(data)) {}

const char* playerName(PlayerId id) {
  switch (id) {
    case PlayerId::Music: return "music";
    case PlayerId::Effects: return "fx";
    case PlayerId::Effects2: return "fx2";
  }
  return "?";
}

namespace {
std::string volumeText(float v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  return buf;
}
}  // namespace

AudioPlayer::AudioPlayer(PlayerId id, audio_internal::Output& output, std::deque<std::string>& record, Audio& owner)
    : id_(id), output_(output), record_(record), owner_(owner) {}

void AudioPlayer::note(std::string line) {
  record_.push_back(std::string(playerName(id_)) + " " + line);
  log::info("audio", record_.back());  // scripts check what was heard with `expect log`
  while (record_.size() > Audio::kRecordLimit) record_.pop_front();
}

// Setting the clip already in place leaves it sounding; a different one stops the main sound and
// needs a new play().
void AudioPlayer::setClip(ClipRef clip) {
  if (clip == clip_) return;
  if (started_ && !startWhenRead_) output_.stopMain(id_);
  started_ = paused_ = startWhenRead_ = false;
  clip_ = std::move(clip);
  note("clip " + (clip_ ? clip_->name() : std::string("none")));
}

// Takes effect at the next start, since the output is given the loop flag only in startMain().
void AudioPlayer::setLoop(bool loop) { loop_ = loop; }

void AudioPlayer::setVolume(float volume) {
  volume = std::clamp(volume, 0.0f, 1.0f);
  if (volume == volume_) return;
  volume_ = volume;
  note("volume " + volumeText(volume_));
  output_.setVolume(id_, effectiveVolume());
}

// volume_ keeps its value while muted, so unmuting needs no new setVolume().
void AudioPlayer::setMute(bool mute) {
  if (mute == mute_) return;
  mute_ = mute;
  note(mute_ ? "mute" : "unmute");
  output_.setVolume(id_, effectiveVolume());
}

void AudioPlayer::play() {
  if (!clip_) {
    note("play nothing");
    return;
  }
  startWhenRead_ = false;
  // While loads are held the check stops before read(), so the file is not touched.
  if (clip_->unread_ && (owner_.holdingLoads() || !owner_.read(*clip_))) {
    startWhenRead_ = true;  // sounds when the loads are let go, or its file is here and read
  } else {
    startMain();
  }
  // Set for a waiting play too, so pause(), unpause() and stop() act on it before it sounds.
  started_ = true;
  paused_ = false;
  note("play " + clip_->name() + (loop_ ? " loop" : " once") + " volume " + volumeText(volume_) +
       (mute_ ? " muted" : ""));
}

void AudioPlayer::pause() {
  if (!started_ || paused_) return;
  // A waiting play has nothing in the output to pause; update() applies paused_ once it starts.
  if (!startWhenRead_) output_.pauseMain(id_);
  paused_ = true;
  note("pause");
}

void AudioPlayer::unpause() {
  if (!started_ || !paused_) return;
  if (!startWhenRead_) output_.resumeMain(id_);
  paused_ = false;
  note("unpause");
}

void AudioPlayer::stop() {
  if (started_ && !startWhenRead_) output_.stopMain(id_);
  output_.stopOneShots(id_);
  // Clearing startWhenRead_ also keeps a later update() from starting a play that was stopped
  // while waiting.
  started_ = paused_ = startWhenRead_ = false;
  note("stop");
}

void AudioPlayer::playOneShot(const ClipRef& clip, float volumeScale) {
  if (!clip) {
    note("one-shot nothing");
    return;
  }
  // An effect whose file is still on its way is skipped: late, it would answer nothing.
  if (owner_.read(*clip)) output_.playOneShot(id_, *clip, effectiveVolume(), std::clamp(volumeScale, 0.0f, 1.0f));
  note("one-shot " + clip->name() + (mute_ ? " muted" : ""));
}

void AudioPlayer::startMain() {
  owner_.read(*clip_);
  output_.playMain(id_, *clip_, loop_, effectiveVolume());
}

// started_ stays true when a clip runs out, so the output is asked whether it still sounds.
bool AudioPlayer::isPlaying() const { return started_ && !paused_ && !startWhenRead_ && output_.mainSounding(id_); }

Audio::Audio(std::unique_ptr<audio_internal::Output> output, std::string soundDir)
    : output_(std::move(output)), soundDir_(std::move(soundDir)) {
  for (PlayerId id : {PlayerId::Music, PlayerId::Effects, PlayerId::Effects2})
    players_.push_back(std::make_unique<AudioPlayer>(id, *output_, record_, *this));
}

void Audio::holdLoads(bool hold) {
  if (hold == holding_) return;
  holding_ = hold;
  if (!hold) update();
}

void Audio::update() {
  if (holding_) return;
  for (auto& p : players_) {
    if (!p->startWhenRead_ || !p->clip_ || !read(*p->clip_)) continue;
    p->startWhenRead_ = false;
    p->startMain();
    // Paused while it waited: the sound is started and paused right away, so unpause() has
    // something to resume.
    if (p->paused_) output_->pauseMain(p->id_);
  }
}

// True means the clip is settled, not that it has samples: a failed load also returns true, with
// data_ null. False means the file is not here or not fully read yet, and the caller should ask
// again later.
bool Audio::read(const AudioClip& clip) {
  if (!clip.unread_) return true;
  if (!ContentReady(clip.unreadPath_)) return false;
  float seconds = 0;
  std::string error;
  // With a slice set, the load is kept in the clip and each call takes it one step further;
  // without one, the file is read in a single call.
  if (readSlice_ > 0 && !clip.loading_) clip.loading_ = output_->beginLoad(clip.unreadPath_);
  if (clip.loading_) {
    if (!clip.loading_->step(readSlice_)) return false;  // the rest in the next frames
    clip.data_ = clip.loading_->finish(seconds, error);
    clip.loading_.reset();
  } else {
    clip.data_ = output_->load(clip.unreadPath_, seconds, error);
  }
  // Cleared before the result is checked, so a file that cannot be read is not tried again for
  // this clip.
  clip.unread_ = false;
  if (!clip.data_) {
    log::warn("audio", "cannot read clip ", clip.unreadPath_, ": ", error);
    return true;
  }
  clip.seconds_ = seconds;
  return true;
}

Audio::~Audio() {
  // Players stop before the output goes, so no voice outlives its samples.
  for (auto& p : players_) p->stop();
  // Players hold references to the output and the record, so they are destroyed while both still
  // exist.
  players_.clear();
}

ClipRef Audio::loadClip(const std::string& name) {
  // The cache does not keep clips alive: once the last user lets go, lock() gives null and the
  // clip is looked up anew.
  if (auto it = cache_.find(name); it != cache_.end()) {
    if (auto clip = it->second.lock()) return clip;
  }
  // Clip names are plain names inside the sound folder, never paths.
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name == "." || name == "..") {
    log::warn("audio", "bad clip name '", name, "'");
    return nullptr;
  }
  // When both files exist, the .wav is taken.
  for (const char* ext : {".wav", ".ogg"}) {
    std::string path = soundDir_ + "/" + name + ext;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    // While loads are held the clip is read when they are let go.
    auto clip = std::make_shared<AudioClip>(name, 0.0f, nullptr);
    clip->unreadPath_ = path;
    clip->unread_ = true;
    // Only a failed read gives null, and it is not cached, so the next call tries the file again.
    // A clip still on its way is returned unread.
    if (!holding_ && read(*clip) && !clip->data_) return nullptr;
    cache_[name] = clip;
    return clip;
  }
  // The silent test output can stand in for clips the build has not made.
  if (!output_->requiresFiles()) {
    auto clip = std::make_shared<const AudioClip>(name, 1.0f, nullptr);
    cache_[name] = clip;
    return clip;
  }
  log::warn("audio", "no clip '", name, "' in ", soundDir_);
  return nullptr;
}

bool Audio::hasSound() const { return output_->hasSound(); }

std::string defaultSoundDir() { return (DefaultContentDir() / "sounds").string(); }

}  // namespace eng
