#include "game/jobs/JobTimers.hpp"

#include <algorithm>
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

std::string key(const char* stem, int n) { return stem + std::to_string(n); }
std::string countKey(int n) { return "Work" + std::to_string(n) + "Count"; }
}  // namespace

// ---------------------------------------------------------------- state

bool JobTimers::isWorking1timeJob() const { return firstSlotJob() != 0; }

int JobTimers::firstSlotJob() const {
  for (int n = 1; n <= 3; ++n)
    if (phase(n) == JobPhase::Working) return n;
  return 0;
}

int JobTimers::workLength(int n) const { return settings.workTime[static_cast<size_t>(n - 1)]; }
int JobTimers::restLength(int n) const { return n == 4 ? settings.restInterval2nd : settings.restInterval; }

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
  j.remain = std::max(1, workLength(n));
  store_.SetString(key("isWorkingJob", n), "true");
  store_.SetInt("currentJobNum", n);
  // The new countdown and the moment it starts from are stored together.
  return SaveAppQuitTime();
}

bool JobTimers::Collect(int n) {
  if (n < 1 || n > kJobs || phase(n) != JobPhase::PayWaiting) return false;
  Job& j = job(n);
  j.phase = JobPhase::Resting;
  j.remain = std::max(1, restLength(n));
  store_.SetInt(countKey(n), store_.GetInt(countKey(n), 0));
  writePhase(n);
  return SaveAppQuitTime();
}

// ---------------------------------------------------------------- one second

JobEvent JobTimers::Tick(int n) {
  if (n < 1 || n > kJobs) return JobEvent::None;
  Job& j = job(n);
  if (j.phase != JobPhase::Working && j.phase != JobPhase::Resting) return JobEvent::None;
  if (--j.remain > 0) return JobEvent::Ticked;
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
  j.remain = 0;
  if (j.todayCount < settings.maxCount[static_cast<size_t>(n - 1)]) AddWorkCount(n, 1);
  writePhase(n);
  save("endWork");
}

// The rest is over: the job may be started again, and its shift count starts afresh.
void JobTimers::endRest(int n) {
  Job& j = job(n);
  j.phase = JobPhase::Ready;
  j.remain = 0;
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
  const Job& j = job(n);
  store_.SetString(key("isRewardedtimeJob", n), j.phase == JobPhase::PayWaiting ? "false" : "true");
  store_.SetInt(key("WorkingTime", n), j.phase == JobPhase::Working ? j.remain : 0);
  store_.SetInt(key("RemainTime", n), j.phase == JobPhase::Resting ? j.remain : 0);
}

// ---------------------------------------------------------------- the store

bool JobTimers::LoadAppQuitTime() {
  const int64_t now = now_();
  quitTimeKnown_ = false;
  appQuitTime_ = now;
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

int64_t JobTimers::elapsedSeconds() const {
  // Real seconds between two instants: a change of time zone or daylight saving moves neither.
  return (now_() - appQuitTime_) / 1000000;
}

bool JobTimers::LoadWorkInfo() {
  const int64_t e = quitTimeKnown_ ? elapsedSeconds() : 0;
  if (quitTimeKnown_ && e < 0) eng::log::warn(kLog, "선생님? 시간여행자이십니까?");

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
    const int w = store_.GetInt(key("WorkingTime", n), 0);
    const int r = store_.GetInt(key("RemainTime", n), 0);
    j.remain = 0;
    if (store_.GetString(key("isRewardedtimeJob", n), "true") == "false") {
      j.phase = JobPhase::PayWaiting;
      continue;
    }
    if (n == 4 ? w > 0 : n == working1) {
      j.phase = JobPhase::Working;
      j.remain = w;
    } else if (r > 0) {
      j.phase = JobPhase::Resting;
      j.remain = r;
    } else {
      j.phase = JobPhase::Ready;
      continue;
    }
    const int full = std::max(1, j.phase == JobPhase::Working ? workLength(n) : restLength(n));
    if (!quitTimeKnown_ || e < 0) {
      // How long the app was away is unknown, or the clock went back: the phase starts over.
      j.remain = full;
    } else if (e > 0) {
      const int64_t left = static_cast<int64_t>(j.remain) - e;
      if (left > 0) j.remain = static_cast<int>(left);
      else if (j.phase == JobPhase::Working) endWork(n);
      else endRest(n);
    }
  }
  return true;
}

bool JobTimers::SaveAppQuitTime() {
  const int64_t now = now_();
  store_.SetString("AppQuitTime", BinaryDateText(now));
  for (int n = 1; n <= kJobs; ++n) {
    const Job& j = job(n);
    store_.SetInt(key("WorkingTime", n), j.phase == JobPhase::Working ? j.remain : 0);
    store_.SetInt(key("RemainTime", n), j.phase == JobPhase::Resting ? j.remain : 0);
  }
  appQuitTime_ = now;
  quitTimeKnown_ = true;
  return save("SaveAppQuitTime");
}

bool JobTimers::SaveWorkInfo() {
  for (int n = 1; n <= kJobs; ++n) store_.SetInt(countKey(n), job(n).todayCount);
  return save("SaveWorkInfo");
}

bool JobTimers::LoadWorkState() {
  LoadAppQuitTime();
  return LoadWorkInfo();
}

bool JobTimers::save(const char* op) {
  if (eng::Prefs::Save(store_)) return true;  // (or with the action it is part of)
  eng::log::error(kLog, op, ": the store could not save (it keeps the values and tries again)");
  return false;
}

}  // namespace game
