#pragma once
// The rules of the four timed part-time jobs, on the store and the wall clock: each job's
// phase (ready, working, pay waiting, resting) with its countdown (shown in whole seconds,
// counted to the microsecond, so time away and back loses nothing of a second), the two
// slots (Cafe, Bakery and Restaurant share the first; Model has the second), the shift
// counts, and the time away credited from the stored moment of leaving. No scene: the
// service that owns it advances it by every frame's game time and shows what it reports.
//
// Stored form (every writer saves at once):
//   AppQuitTime            text  binary date of the last checkpoint (the moment of leaving)
//   WorkingTime<n>         int   seconds of work left while job n works, else 0 (as shown: rounded up)
//   RemainTime<n>          int   seconds of rest left while job n rests, else 0
//   WorkingTimeMs<n>       int   the same countdowns in milliseconds; they count only while they
//   RemainTimeMs<n>        int   round up to the seconds beside them (older data has seconds alone)
//   isRewardedtimeJob<n>   text  "false" while its pay waits; anything else: not owed
//   isWorkingJob<n>        text  "true" from its first start on (kept, never read)
//   Work<n>Count           int   finished shifts since its last rest ended
//   currentJobNum          int   the job last started (written by the screens)
// The countdowns and AppQuitTime are written together, so they always describe one moment.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace eng {
class Store;
}  // namespace eng

namespace game {

enum class JobPhase { Ready, Working, PayWaiting, Resting };

// Numbers the scene may override; the built-in lengths are the ones the game shipped with.
struct JobSettings {
  std::array<int, 4> workTime{6, 18, 16, 72};  // Work1Time ... Work4Time
  int restInterval = 86;                       // RestInterval_Work (jobs 1-3)
  int restInterval2nd = 86;                    // RestInterval_Work_2nd (job 4)
  std::array<int, 4> maxCount{0, 0, 0, 0};     // WORK1_MAX_COUNT ... WORK4_MAX_COUNT
};

// What one second, or a restore, did to a job.
enum class JobEvent { None, Ticked, WorkEnded, RestEnded };

class JobTimers {
 public:
  static constexpr int kJobs = 4;

  // nowMicros: the wall clock, microseconds since the epoch (UTC).
  using Clock = std::function<int64_t()>;
  JobTimers(eng::Store& store, Clock nowMicros) : store_(store), now_(std::move(nowMicros)) {}

  JobSettings settings;

  // --- state (n = 1..4)
  JobPhase phase(int n) const { return job(n).phase; }
  // m_RechargeRemainTime<n>: the countdown in whole seconds as shown, rounded up (00:01 is the last).
  int remain(int n) const;
  int64_t remainMillis(int n) const;  // rounded up
  int todayCount(int n) const { return job(n).todayCount; }  // TodayCount_Work<n>
  bool rewarded(int n) const { return job(n).phase != JobPhase::PayWaiting; }  // isRewardedtimeJob<n>
  // The first slot (jobs 1-3) or the second (job 4) is busy.
  bool isWorking1timeJob() const;
  bool isWorking2timeJob() const { return phase(4) == JobPhase::Working; }
  // The first-slot job that works, 0 when none does.
  int firstSlotJob() const;
  int64_t appQuitTime() const { return appQuitTime_; }  // microseconds since the epoch, UTC
  int workLength(int n) const;
  int restLength(int n) const;
  // Job n's slot: 1 for jobs 1-3, 2 for job 4.
  static int slotOf(int n) { return n == 4 ? 2 : 1; }

  // --- the player
  // Ready -> working, when its slot is free; false (nothing changes) otherwise.
  bool Start(int n);
  // Pay waiting -> resting at the full rest length; false when no pay waits.
  bool Collect(int n);
  // CheckWorkableState1/2: a job of the slot still has shifts left under its cap.
  bool CheckWorkableState1() const;
  bool CheckWorkableState2() const;

  // --- game time for job n (only working and resting jobs count): Ticked while it goes on
  JobEvent Advance(int n, int64_t micros);
  JobEvent Tick(int n) { return Advance(n, 1000000); }  // one second

  // --- the store
  // The moment of leaving; absent or unreadable means "unknown" (logged when unreadable).
  bool LoadAppQuitTime();
  // Every job's phase from the store, with the time since the moment of leaving credited.
  bool LoadWorkInfo();
  // A checkpoint: now under AppQuitTime and every countdown beside it.
  bool SaveAppQuitTime();
  bool SaveWorkInfo();
  // LoadAppQuitTime then LoadWorkInfo: a fresh launch, or the return to the foreground.
  bool LoadWorkState();

 private:
  struct Job {
    JobPhase phase = JobPhase::Ready;
    int64_t remainMicros = 0;
    int todayCount = 0;
  };
  Job& job(int n) { return jobs_[static_cast<std::size_t>(n - 1)]; }
  const Job& job(int n) const { return jobs_[static_cast<std::size_t>(n - 1)]; }

  void endWork(int n);
  void endRest(int n);
  // AddWork<n>Count: the stored count plus amount, kept in memory and stored.
  void AddWorkCount(int n, int amount);
  void writePhase(int n);
  // The countdown keys of job n, seconds and milliseconds, from its phase and countdown.
  void writeCountdowns(int n);
  // A stored countdown: the milliseconds when they agree with the seconds, else the seconds.
  int64_t storedMicros(const char* secondsStem, int n) const;
  bool save(const char* op);
  int64_t elapsedMicros() const;

  eng::Store& store_;
  Clock now_;
  std::array<Job, kJobs> jobs_{};
  int64_t appQuitTime_ = 0;
  bool quitTimeKnown_ = false;
};

}  // namespace game
