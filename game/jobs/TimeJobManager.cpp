#include "game/jobs/TimeJobManager.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "game/jobs/WorkManager.hpp"

namespace game {

void TimeJobManager::Describe(eng::TypeBuilder<TimeJobManager>& t) {
  t.field("Work1Time", &TimeJobManager::Work1Time).field("Work2Time", &TimeJobManager::Work2Time);
  t.field("Work3Time", &TimeJobManager::Work3Time).field("Work4Time", &TimeJobManager::Work4Time);
  t.field("RestInterval_Work", &TimeJobManager::RestInterval_Work);
  t.field("RestInterval_Work_2nd", &TimeJobManager::RestInterval_Work_2nd);
  t.field("WORK1_MAX_COUNT", &TimeJobManager::WORK1_MAX_COUNT).field("WORK2_MAX_COUNT", &TimeJobManager::WORK2_MAX_COUNT);
  t.field("WORK3_MAX_COUNT", &TimeJobManager::WORK3_MAX_COUNT).field("WORK4_MAX_COUNT", &TimeJobManager::WORK4_MAX_COUNT);
  t.op("OnClickWorkStart", &TimeJobManager::OnClickWorkStart);
}

// ---------------------------------------------------------------- lifecycle and app events

void TimeJobManager::Awake() {
  if (!world().store) {
    eng::log::error("TimeJobManager", "no store: the jobs cannot keep their time");
    return;
  }
  // The clock is asked each time: a test or the command line may set another one later.
  eng::World* w = &world();
  timers_.emplace(*w->store, [w] { return w->wallClock().nowMicros(); });
  applySettings();
}

// A fresh launch: the time since the app last left is credited before anything shows.
void TimeJobManager::Start() {
  if (!timers_) return;
  applySettings();  // the scene's values are in by now
  LoadWorkState();
}

void TimeJobManager::applySettings() {
  if (!timers_) return;
  JobSettings& s = timers_->settings;
  s.workTime = {Work1Time, Work2Time, Work3Time, Work4Time};
  s.restInterval = RestInterval_Work;
  s.restInterval2nd = RestInterval_Work_2nd;
  s.maxCount = {WORK1_MAX_COUNT, WORK2_MAX_COUNT, WORK3_MAX_COUNT, WORK4_MAX_COUNT};
}

// Phones report leaving as a pause, desktops as a lost focus; either one, once.
void TimeJobManager::OnApplicationPause(bool paused) {
  if (paused) leave();
  else comeBack();
}

void TimeJobManager::OnApplicationFocus(bool focused) {
  if (focused) comeBack();
  else leave();
}

void TimeJobManager::OnApplicationQuit() {
  away_ = false;  // quitting saves even right after a pause
  leave();
}

void TimeJobManager::leave() {
  if (away_ || !timers_) return;
  away_ = true;
  SaveWorkInfo();
  SaveAppQuitTime();
}

// A return without a leave before it (the focus a window gets when it opens) credits nothing.
void TimeJobManager::comeBack() {
  if (!away_ || !timers_) return;
  away_ = false;
  LoadWorkState();
}

// ---------------------------------------------------------------- starting and collecting

bool TimeJobManager::OnClickWorkStart(int num) {
  if (!timers_ || num < 1 || num > JobTimers::kJobs) return false;
  if (timers_->phase(num) != JobPhase::Ready) return false;
  if (!timers_->Start(num) && timers_->phase(num) != JobPhase::Working) return false;
  schedule(num);
  for (int n = 1; n <= JobTimers::kJobs; ++n) showOnBoard(n);  // the other first-slot cards lock
  return true;
}

bool TimeJobManager::Collect(int n) {
  if (!timers_ || n < 1 || n > JobTimers::kJobs || timers_->phase(n) != JobPhase::PayWaiting) return false;
  timers_->Collect(n);
  schedule(n);
  showOnBoard(n);
  return true;
}

// ---------------------------------------------------------------- the store and the board

bool TimeJobManager::LoadWorkInfo() {
  for (int n = 1; n <= JobTimers::kJobs; ++n) showOnBoard(n);
  return true;
}

bool TimeJobManager::SaveWorkInfo() { return timers_ && timers_->SaveWorkInfo(); }

bool TimeJobManager::SaveAppQuitTime() { return timers_ && timers_->SaveAppQuitTime(); }

bool TimeJobManager::LoadWorkState() {
  if (!timers_) return false;
  bool ok = timers_->LoadWorkState();
  for (int n = 1; n <= JobTimers::kJobs; ++n) {
    schedule(n);
    showOnBoard(n);
  }
  return ok;
}

// ---------------------------------------------------------------- countdowns

void TimeJobManager::schedule(int n) {
  eng::RoutineId& running = m_RechargeTimerCoroutine[static_cast<size_t>(n - 1)];
  if (running) StopCoroutine(running);
  running = {};
  JobPhase p = timers_->phase(n);
  if (p == JobPhase::Working || p == JobPhase::Resting) running = StartCoroutine(DoRechargeTimer(n));
}

// One job's countdown on game time, every frame's worth of it (a wait of whole seconds would
// drop the part of a second it had counted whenever the countdown restarts, as each return to
// the foreground does); the board shows each new second and the phase's end.
eng::Routine TimeJobManager::DoRechargeTimer(int n) {
  for (;;) {
    co_await eng::NextFrame{};
    const int shown = timers_->remain(n);
    JobEvent ev = timers_->Advance(n, std::llround(static_cast<double>(eng::Time::deltaTime()) * 1e6));
    if (ev == JobEvent::None) break;
    if (ev == JobEvent::Ticked && timers_->remain(n) == shown) continue;
    showOnBoard(n);
    if (ev == JobEvent::WorkEnded) {
      for (int other = 1; other <= 3; ++other) showOnBoard(other);  // the slot is free again
    }
    if (ev != JobEvent::Ticked) break;
  }
  m_RechargeTimerCoroutine[static_cast<size_t>(n - 1)] = {};
}

void TimeJobManager::showOnBoard(int n) {
  if (WorkManager* board = WorkManager::instance()) board->ShowJob(n);
}

}  // namespace game

ENG_COMPONENT_NAMED(game::TimeJobManager, TimeJobManager)
