// The timed jobs' rules on an in-memory store and a fake clock: shifts and slots, the pay and
// the rest, and what a fresh launch makes of what the store kept (time away, the clock set
// back, an unknown moment of leaving).
#include "game/jobs/JobTimers.hpp"

#include <gtest/gtest.h>

#include "engine/backends/headless/MemoryStore.hpp"
#include "engine/core/WallClock.hpp"
#include "game/foundation/BinaryDate.hpp"
#include "support/LogCapture.hpp"

using game::JobEvent;
using game::JobPhase;
using game::JobTimers;

namespace {

constexpr int64_t kT0 = 1741944600LL * 1000000;  // 2025-03-14 09:30 UTC

struct Jobs {
  eng::MemoryStore store;
  eng::FakeClock clock{kT0};
  JobTimers timers{store, now()};
  JobTimers::Clock now() {
    return [this] { return clock.nowMicros(); };
  }
  Jobs() { timers.settings.maxCount = {1, 1, 1, 1}; }
  // Game seconds: every working or resting job counts one down per second.
  void seconds(int s) {
    for (int i = 0; i < s; ++i) {
      clock.jump(1);
      for (int n = 1; n <= 4; ++n) timers.Tick(n);
    }
  }
  // The app starts again on this store, `away` seconds after it last left.
  JobTimers relaunch(int64_t away) {
    clock.jump(static_cast<double>(away));
    JobTimers again(store, now());
    again.settings = timers.settings;
    again.LoadWorkState();
    return again;
  }
};

}  // namespace

TEST(JobTimers, AShiftCountsItsLengthDownAndLeavesThePayWaiting) {
  Jobs j;
  ASSERT_TRUE(j.timers.Start(1));
  EXPECT_EQ(j.timers.remain(1), 6);
  EXPECT_EQ(j.store.GetString("isWorkingJob1", ""), "true");
  EXPECT_EQ(j.store.GetInt("WorkingTime1", 0), 6);
  EXPECT_EQ(j.store.GetInt("currentJobNum", 0), 1);
  for (int s = 1; s <= 5; ++s) EXPECT_EQ(j.timers.Tick(1), JobEvent::Ticked) << s;
  EXPECT_EQ(j.timers.remain(1), 1);  // "00:01" is the last countdown shown
  EXPECT_EQ(j.timers.Tick(1), JobEvent::WorkEnded);  // six seconds after the start
  EXPECT_EQ(j.timers.phase(1), JobPhase::PayWaiting);
  // The pay waits in the store too, though no screen was open to show it.
  EXPECT_EQ(j.store.GetString("isRewardedtimeJob1", ""), "false");
  EXPECT_EQ(j.store.GetInt("WorkingTime1", -1), 0);
  EXPECT_EQ(j.store.GetInt("Work1Count", 0), 1);
  EXPECT_EQ(j.timers.Tick(1), JobEvent::None);
}

TEST(JobTimers, FirstSlotJobsTakeTurnsWhileTheModelHasItsOwnSlot) {
  Jobs j;
  ASSERT_TRUE(j.timers.Start(3));
  EXPECT_EQ(j.timers.remain(3), 16);
  EXPECT_FALSE(j.timers.Start(1));
  EXPECT_FALSE(j.timers.Start(3));  // already working: nothing restarts
  EXPECT_EQ(j.timers.remain(3), 16);
  ASSERT_TRUE(j.timers.Start(4));
  j.seconds(16);
  EXPECT_EQ(j.timers.phase(3), JobPhase::PayWaiting);
  EXPECT_EQ(j.timers.phase(4), JobPhase::Working);  // the end of job 3 leaves the second slot alone
  j.seconds(40);
  EXPECT_TRUE(j.timers.Start(2));  // the first slot is free again
  j.seconds(16);
  EXPECT_EQ(j.timers.phase(4), JobPhase::PayWaiting);
  EXPECT_EQ(j.timers.phase(2), JobPhase::Working);  // and the Model's end leaves the first slot alone
  EXPECT_TRUE(j.timers.isWorking1timeJob());
}

TEST(JobTimers, CollectingRestsTheJobOnceAndTheRestEndFreesIt) {
  struct Case {
    int job;
    int rest;
  } cases[] = {{1, 30}, {4, 50}};
  for (const Case& c : cases) {
    Jobs j;
    j.timers.settings.restInterval = 30;
    j.timers.settings.restInterval2nd = 50;
    ASSERT_TRUE(j.timers.Start(c.job));
    j.seconds(j.timers.workLength(c.job));
    ASSERT_TRUE(j.timers.Collect(c.job)) << c.job;
    EXPECT_FALSE(j.timers.Collect(c.job)) << "paid twice, job " << c.job;
    const std::string n = std::to_string(c.job);
    EXPECT_EQ(j.store.GetInt("RemainTime" + n, 0), c.rest);
    EXPECT_EQ(j.store.GetString("isRewardedtimeJob" + n, ""), "true");
    EXPECT_FALSE(j.timers.Start(c.job));  // resting
    j.seconds(c.rest);
    EXPECT_EQ(j.timers.phase(c.job), JobPhase::Ready) << c.job;
    EXPECT_EQ(j.store.GetInt("Work" + n + "Count", -1), 0);
    EXPECT_EQ(j.timers.todayCount(c.job), 0);  // memory follows the stored reset
    EXPECT_TRUE(j.timers.Start(c.job));
  }
}

TEST(JobTimers, AResumedShiftKeepsItsPhaseAndRemainingTime) {
  Jobs j;
  j.timers.settings.restInterval = 40;
  ASSERT_TRUE(j.timers.Start(1));
  j.seconds(6);
  ASSERT_TRUE(j.timers.Collect(1));
  ASSERT_TRUE(j.timers.Start(2));  // job 1 rests while job 2 works
  j.seconds(8);
  j.timers.SaveWorkInfo();
  j.timers.SaveAppQuitTime();  // the app quits: job 2 has 10 s of work left, job 1 32 s of rest
  EXPECT_EQ(j.store.GetInt("WorkingTime2", 0), 10);
  EXPECT_EQ(j.store.GetInt("RemainTime1", 0), 32);

  JobTimers later = j.relaunch(4);
  EXPECT_EQ(later.phase(2), JobPhase::Working);
  EXPECT_EQ(later.remain(2), 6);
  EXPECT_EQ(later.phase(1), JobPhase::Resting);  // never counted as work
  EXPECT_EQ(later.remain(1), 28);
  // Launch, then the same time credited again by a second restore: still the same.
  later.LoadWorkState();
  EXPECT_EQ(later.remain(2), 6);
}

TEST(JobTimers, AFreshLaunchMakesTheStoredStateCurrent) {
  test_support::LogCapture log;
  const std::string quit = game::BinaryDateText(kT0);
  struct Case {
    const char* name;
    const char* quitTime;  // null: no AppQuitTime key
    int64_t away;
    int working2, remain3;  // stored WorkingTime2 (job 2 working) and RemainTime3 (job 3 resting)
    JobPhase phase2;
    int left2;
    JobPhase phase3;
    int left3;
  } cases[] = {
      {"a few seconds", quit.c_str(), 5, 10, 40, JobPhase::Working, 5, JobPhase::Resting, 35},
      {"as long as the countdowns", quit.c_str(), 40, 10, 40, JobPhase::PayWaiting, 0, JobPhase::Ready, 0},
      {"months away", quit.c_str(), 200LL * 86400, 10, 40, JobPhase::PayWaiting, 0, JobPhase::Ready, 0},
      {"within the second", quit.c_str(), 0, 10, 40, JobPhase::Working, 10, JobPhase::Resting, 40},
      {"no moment of leaving", nullptr, 600, 10, 40, JobPhase::Working, 18, JobPhase::Resting, 86},
      {"an unreadable moment", "yesterday", 600, 10, 40, JobPhase::Working, 18, JobPhase::Resting, 86},
      {"the clock set back", quit.c_str(), -3600, 10, 40, JobPhase::Working, 18, JobPhase::Resting, 86},
  };
  for (const Case& c : cases) {
    Jobs j;
    if (c.quitTime) j.store.SetString("AppQuitTime", c.quitTime);
    j.store.SetInt("currentJobNum", 2);
    j.store.SetInt("WorkingTime2", c.working2);
    j.store.SetInt("RemainTime3", c.remain3);
    j.store.SetInt("Work3Count", 1);
    JobTimers t = j.relaunch(c.away);
    EXPECT_EQ(t.phase(2), c.phase2) << c.name;
    EXPECT_EQ(t.remain(2), c.left2) << c.name;
    EXPECT_EQ(t.phase(3), c.phase3) << c.name;
    EXPECT_EQ(t.remain(3), c.left3) << c.name;
    EXPECT_EQ(t.phase(1), JobPhase::Ready) << c.name;  // the pay flag is absent: nothing owed
    if (c.phase2 == JobPhase::PayWaiting) EXPECT_EQ(j.store.GetString("isRewardedtimeJob2", ""), "false") << c.name;
  }
  EXPECT_TRUE(log.has("TimeJobManager", "시간여행자"));
  EXPECT_TRUE(log.has("TimeJobManager", "LoadAppQuitTime"));
}

TEST(JobTimers, StoredCountsAndPayFlagsLoadAsTheyMeanIt) {
  Jobs j;
  j.store.SetInt("Work1Count", -3);
  j.store.SetInt("Work2Count", 1);
  j.store.SetString("isRewardedtimeJob4", "false");
  j.store.SetInt("WorkingTime4", 30);  // a waiting pay wins over a stale countdown
  j.timers.LoadWorkState();
  EXPECT_EQ(j.timers.todayCount(1), 0);
  EXPECT_EQ(j.timers.todayCount(2), 1);
  EXPECT_EQ(j.timers.phase(4), JobPhase::PayWaiting);
  EXPECT_TRUE(j.timers.CheckWorkableState1());  // jobs 1 and 3 have a shift left
  EXPECT_TRUE(j.timers.Collect(4));
}

TEST(JobTimers, AFailedSaveIsLoggedAndTheShiftStillRuns) {
  test_support::LogCapture log;
  Jobs j;
  j.store.FailNextSave();
  EXPECT_FALSE(j.timers.Start(1));  // reported, not hidden
  EXPECT_TRUE(log.has("TimeJobManager", "SaveAppQuitTime"));
  EXPECT_EQ(j.timers.phase(1), JobPhase::Working);
  j.seconds(2);
  EXPECT_TRUE(j.timers.SaveAppQuitTime());  // the store kept the values and writes them now
  EXPECT_EQ(std::get<int32_t>(*j.store.SavedValue("WorkingTime1")), 4);
}

// The countdowns are stored in whole seconds, as ever, with the milliseconds beside them; the
// milliseconds count only while they agree with the seconds (an older build may have written
// the seconds alone).
TEST(JobTimers, StoredMillisecondsRefineTheWholeSecondsTheyAgreeWith) {
  struct Case {
    const char* name;
    int seconds;
    int millis;  // -1: no key
    int64_t left;
  } cases[] = {
      {"seconds and milliseconds", 10, 9500, 7500},
      {"seconds alone", 10, -1, 8000},
      {"milliseconds from another countdown", 10, 4200, 8000},
  };
  for (const Case& c : cases) {
    Jobs j;
    j.store.SetString("AppQuitTime", game::BinaryDateText(kT0));
    j.store.SetInt("currentJobNum", 2);
    j.store.SetInt("WorkingTime2", c.seconds);
    j.store.SetInt("RemainTime3", c.seconds);
    if (c.millis >= 0) {
      j.store.SetInt("WorkingTimeMs2", c.millis);
      j.store.SetInt("RemainTimeMs3", c.millis);
    }
    JobTimers t = j.relaunch(2);
    EXPECT_EQ(t.remainMillis(2), c.left) << c.name;
    EXPECT_EQ(t.remainMillis(3), c.left) << c.name;
  }
  // What a checkpoint writes: the seconds shown, and the milliseconds behind them.
  Jobs j;
  ASSERT_TRUE(j.timers.Start(4));
  j.timers.Advance(4, 2'250'000);
  ASSERT_TRUE(j.timers.SaveAppQuitTime());
  EXPECT_EQ(j.store.GetInt("WorkingTime4", 0), 70);
  EXPECT_EQ(j.store.GetInt("WorkingTimeMs4", 0), 69750);
}
