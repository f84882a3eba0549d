#include "game/jobs/JobTimers.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/platform/Store.hpp"
#include "game/foundation/BinaryDate.hpp"
#include "game/foundation/Util.hpp"

namespace game {

namespace {
constexpr const char* kLog = "TimeJobManager";
// The years a binary date can name, 0001 to 9999, in microseconds since the epoch.
constexpr int64_t kFirstMoment = -62135596800000000LL;
constexpr int64_t kLastMoment = 253402300799999999LL;

constexpr int64_t kMicrosPerSecond = 1000000;

std::string key(const char* stem, int n) { return stem + std::to_string(n); }
std::string countKey(int n) { return "Work" + std::to_string(n) + "Count"; }
int64_t ceilDiv(int64_t v, int64_t d) { return v > 0 ? (v + d - 1) / d : 0; }
int32_t toInt32(int64_t v) { return static_cast<int32_t>(std::min<int64_t>(v, INT32_MAX)); }
int64_t secondsToMicros(int s) { return static_cast<int64_t>(std::max(1, s)) * kMicrosPerSecond; }
}  // namespace

// ---------------------------------------------------------------- state

int JobTimers::remain(int n) const { return toInt32(ceilDiv(job(n).remainMicros, kMicrosPerSecond)); }

int64_t JobTimers::remainMillis(int n) const { return ceilDiv(job(n).remainMicros, 1000); }

bool JobTimers::isWorking1timeJob() const { return firstSlotJob() != 0; }

// Job numbers start at 1, which leaves 0 free to mean that none works.
int JobTimers::firstSlotJob() const {
  for (int n = 1; n <= 3; ++n)
    if (phase(n) == JobPhase::Working) return n;
  return 0;
}

int JobTimers::workLength(int n) const { return settings.workTime[static_cast<size_t>(n - 1)]; }
int JobTimers::restLength(int n) const { return n == 4 ? settings.restInterval2nd : settings.restInterval; }

// The comparison is strict, so a cap of 0, the default, leaves no shifts at all.
bool JobTimers::CheckWorkableState1() const {
  for (int n = 1; n <= 3; ++n)
    if (todayCount(n) < settings.maxCount[static_cast<size_t>(n - 1)]) return true;
  return false;
}

bool JobTimers::CheckWorkableState2() const { return todayCount(4) < settings.maxCount[3]; }

// ---------------------------------------------------------------- the player

bool JobTimers::Start(int n) {
  if (n < 1 || n > kJobs || phase(n) != JobPhase::Ready) return false;
  if (n == 4 ? isWorking2timeJob() : isWorking1timeJob()) return false;
  Job& j = job(n);
  j.phase = JobPhase::Working;
  j.remainMicros = secondsToMicros(workLength(n));
  store_.SetString(key("isWorkingJob", n), "true");
  store_.SetInt("currentJobNum", n);
  // The new countdown and the moment it starts from are stored together.
  return SaveAppQuitTime();
}

bool JobTimers::Collect(int n) {
  if (n < 1 || n > kJobs || phase(n) != JobPhase::PayWaiting) return false;
  Job& j = job(n);
  j.phase = JobPhase::Resting;
  j.remainMicros = secondsToMicros(restLength(n));
  store_.SetInt(countKey(n), store_.GetInt(countKey(n), 0));
  writePhase(n);
  return SaveAppQuitTime();
}

// ---------------------------------------------------------------- game time

JobEvent JobTimers::Advance(int n, int64_t micros) {
  if (n < 1 || n > kJobs) return JobEvent::None;
  Job& j = job(n);
  if (j.phase != JobPhase::Working && j.phase != JobPhase::Resting) return JobEvent::None;
  j.remainMicros -= std::max<int64_t>(0, micros);
  if (j.remainMicros > 0) return JobEvent::Ticked;
  if (j.phase == JobPhase::Working) {
    endWork(n);
    return JobEvent::WorkEnded;
  }
  endRest(n);
  return JobEvent::RestEnded;
}

// A shift is over: the pay waits, whether or not the job board is open to show it.
void JobTimers::endWork(int n) {
  Job& j = job(n);
  j.phase = JobPhase::PayWaiting;
  j.remainMicros = 0;
  if (j.todayCount < settings.maxCount[static_cast<size_t>(n - 1)]) AddWorkCount(n, 1);
  writePhase(n);
  save("endWork");
}

// The rest is over: the job may be started again, and its shift count starts afresh.
void JobTimers::endRest(int n) {
  Job& j = job(n);
  j.phase = JobPhase::Ready;
  j.remainMicros = 0;
  j.todayCount = 0;
  store_.SetInt(countKey(n), 0);
  writePhase(n);
  save("endRest");
}

void JobTimers::AddWorkCount(int n, int amount) {
  job(n).todayCount = AddSaturating(store_.GetInt(countKey(n), 0), amount);
  SaveWorkInfo();
}

void JobTimers::writePhase(int n) {
  store_.SetString(key("isRewardedtimeJob", n), job(n).phase == JobPhase::PayWaiting ? "false" : "true");
  writeCountdowns(n);
}

// The whole seconds stay what they always were, so older data and older builds read them;
// the milliseconds beside them keep the part of a second that the seconds round up.
void JobTimers::writeCountdowns(int n) {
  const JobPhase p = job(n).phase;
  const int32_t seconds = remain(n);
  const int64_t millis = remainMillis(n);
  const int32_t storedMillis = millis <= INT32_MAX ? static_cast<int32_t>(millis) : 0;  // too long: the seconds alone
  store_.SetInt(key("WorkingTime", n), p == JobPhase::Working ? seconds : 0);
  store_.SetInt(key("WorkingTimeMs", n), p == JobPhase::Working ? storedMillis : 0);
  store_.SetInt(key("RemainTime", n), p == JobPhase::Resting ? seconds : 0);
  store_.SetInt(key("RemainTimeMs", n), p == JobPhase::Resting ? storedMillis : 0);
}

int64_t JobTimers::storedMicros(const char* secondsStem, int n) const {
  const std::string stem = secondsStem;
  const int32_t seconds = store_.GetInt(stem + std::to_string(n), 0);
  const int32_t millis = store_.GetInt(stem + "Ms" + std::to_string(n), 0);
  if (seconds > 0 && millis > 0 && ceilDiv(millis, 1000) == seconds) return static_cast<int64_t>(millis) * 1000;
  return static_cast<int64_t>(std::max(0, seconds)) * kMicrosPerSecond;
}

// ---------------------------------------------------------------- the store

bool JobTimers::LoadAppQuitTime() {
  const int64_t now = now_();
  quitTimeKnown_ = false;
  appQuitTime_ = now;
  // No stored moment is not a failure, but quitTimeKnown_ stays false, so running phases restart
  // at full length.
  if (!store_.HasKey("AppQuitTime")) return true;
  const std::string text = store_.GetString("AppQuitTime", "");
  std::optional<int64_t> binary = ParseBinaryDateText(text);
  int64_t micros = binary ? FromBinaryDate(*binary) : 0;
  if (!binary || micros < kFirstMoment || micros > kLastMoment) {
    eng::log::error(kLog, "LoadAppQuitTime: AppQuitTime '", text, "' is not a moment; the time away is unknown");
    return false;
  }
  appQuitTime_ = micros;
  quitTimeKnown_ = true;
  return true;
}

int64_t JobTimers::elapsedMicros() const {
  // Real time between two instants: a change of time zone or daylight saving moves neither.
  return now_() - appQuitTime_;
}

bool JobTimers::LoadWorkInfo() {
  int64_t e = quitTimeKnown_ ? elapsedMicros() : 0;
  // A clock set back by a second or more; less than that is a clock's jitter and credits nothing.
  const bool clockBack = e <= -kMicrosPerSecond;
  if (e < 0 && !clockBack) e = 0;
  if (clockBack) eng::log::warn(kLog, "선생님? 시간여행자이십니까?");

  for (int n = 1; n <= kJobs; ++n) {
    const std::string k = countKey(n);
    job(n).todayCount = store_.HasKey(k) ? std::max(0, store_.GetInt(k, 0)) : 0;
  }

  // Only one first-slot job can work: when the store names several, the last one started wins.
  const int current = store_.GetInt("currentJobNum", 0);
  int working1 = 0;
  for (int n = 1; n <= 3; ++n) {
    bool claims = store_.GetString(key("isRewardedtimeJob", n), "true") != "false" && store_.GetInt(key("WorkingTime", n), 0) > 0;
    if (claims && (working1 == 0 || n == current)) working1 = n;
  }

  for (int n = 1; n <= kJobs; ++n) {
    Job& j = job(n);
    const int64_t w = storedMicros("WorkingTime", n);
    const int64_t r = storedMicros("RemainTime", n);
    j.remainMicros = 0;
    if (store_.GetString(key("isRewardedtimeJob", n), "true") == "false") {
      j.phase = JobPhase::PayWaiting;
      continue;
    }
    if (n == 4 ? w > 0 : n == working1) {
      j.phase = JobPhase::Working;
      j.remainMicros = w;
    } else if (r > 0) {
      j.phase = JobPhase::Resting;
      j.remainMicros = r;
    } else {
      j.phase = JobPhase::Ready;
      continue;
    }
    if (!quitTimeKnown_ || clockBack) {
      // How long the app was away is unknown, or the clock went back: the phase starts over.
      j.remainMicros = secondsToMicros(j.phase == JobPhase::Working ? workLength(n) : restLength(n));
    } else if (e > 0) {
      j.remainMicros -= e;
      if (j.remainMicros > 0) continue;
      if (j.phase == JobPhase::Working) endWork(n);
      else endRest(n);
    }
  }
  return true;
}

bool JobTimers::SaveAppQuitTime() {
  const int64_t now = now_();
  store_.SetString("AppQuitTime", BinaryDateText(now));
  for (int n = 1; n <= kJobs; ++n) writeCountdowns(n);
  appQuitTime_ = now;
  quitTimeKnown_ = true;
  return save("SaveAppQuitTime");
}

bool JobTimers::SaveWorkInfo() {
  for (int n = 1; n <= kJobs; ++n) store_.SetInt(countKey(n), job(n).todayCount);
  return save("SaveWorkInfo");
}

bool JobTimers::LoadWorkState() {
  // The result can be ignored, since LoadWorkInfo consults quitTimeKnown_ itself.
  LoadAppQuitTime();
  return LoadWorkInfo();
}

bool JobTimers::save(const char* op) {
  if (eng::Prefs::Save(store_)) return true;  // (or with the action it is part of)
  eng::log::error(kLog, op, ": the store could not save (it keeps the values and tries again)");
  return false;
}

}  // namespace game
