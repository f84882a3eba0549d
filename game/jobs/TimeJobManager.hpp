#pragma once
// The four timed part-time jobs for the whole run: one countdown routine per job on game
// time (so it stands still while a mini-game pauses the clock), the time away credited when
// the app comes back to the foreground and at a fresh launch, and the moment of leaving with
// every countdown (to the millisecond) stored when it goes to the background or quits. It
// draws nothing: while the job board is open it shows each job's phase and countdown there.
// The rules are the JobTimers model's.
//
// Index: settings; the model; lifecycle and app events; starting and collecting; countdowns;
// the store; helpers.
#include <array>
#include <optional>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Service.hpp"
#include "game/jobs/JobTimers.hpp"

namespace game {

class TimeJobManager : public eng::Service<TimeJobManager> {
 public:
  // --- settings (work and rest lengths in seconds, shift caps)
  int Work1Time = 6, Work2Time = 18, Work3Time = 16, Work4Time = 72;
  int RestInterval_Work = 86, RestInterval_Work_2nd = 86;
  int WORK1_MAX_COUNT = 0, WORK2_MAX_COUNT = 0, WORK3_MAX_COUNT = 0, WORK4_MAX_COUNT = 0;

  static void Describe(eng::TypeBuilder<TimeJobManager>& t);

  // The rules and state; null only in a world without a store.
  JobTimers* timers() { return timers_ ? &*timers_ : nullptr; }

  // --- starting and collecting (n = 1..4)
  // OnClickWorkStart(num): Work<num>Start; false when the job cannot start now.
  bool OnClickWorkStart(int num);
  // Pay waiting -> resting; false when no pay waits.
  bool Collect(int n);

  // --- the store and the board
  // Shows every job's phase and countdown on the job board, when it is open.
  bool LoadWorkInfo();
  bool SaveWorkInfo();
  bool SaveAppQuitTime();
  // The app comes back: the time away since the stored moment of leaving is credited.
  bool LoadWorkState();
  bool CheckWorkableState1() const { return timers_ && timers_->CheckWorkableState1(); }
  bool CheckWorkableState2() const { return timers_ && timers_->CheckWorkableState2(); }

 protected:
  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

 private:
  void applySettings();
  void leave();
  void comeBack();
  // (Re)starts job n's countdown when it works or rests; stops it otherwise.
  void schedule(int n);
  eng::Routine DoRechargeTimer(int n);
  void showOnBoard(int n);

  std::optional<JobTimers> timers_;
  std::array<eng::RoutineId, 4> m_RechargeTimerCoroutine{};
  bool away_ = false;  // left the foreground and not yet back
};

}  // namespace game
