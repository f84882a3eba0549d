// The timers service with the real job screen: countdowns on game time, the time away
// credited once when the app comes back, and a shift that outlives the program.
#include "game/jobs/TimeJobManager.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/core/WallClock.hpp"
#include "game/foundation/BinaryDate.hpp"
#include "engine/ui/Text.hpp"
#include "game/jobs/JobTimers.hpp"
#include "game/jobs/WorkManager.hpp"
#include "support/ScreenWorld.hpp"
#include "support/CommitWatch.hpp"
#include "support/RunProgram.hpp"
#include "support/TempFolder.hpp"
#include "support/TzScope.hpp"

namespace {

constexpr const char* kBoard = "Canvas/SafeArea/Pages/Board/";

struct JobsWorld : test_support::ScreenWorld {
  test_support::TzScope tz{"UTC"};
  eng::FakeClock* clock = nullptr;
  JobsWorld() : ScreenWorld("en", false) {
    auto fake = std::make_unique<eng::FakeClock>(eng::WallClock::fromLocal(*eng::WallClock::parseLocal("2025-03-14T09:30:00")));
    clock = fake.get();
    world.setWallClock(std::move(fake));
    game::GameServices::Start(world);
    frames(1);
    load("Work 1");
    click("Canvas/SafeArea/TabBoard");
  }
  std::string text(const std::string& path) {
    eng::GameObject* go = world.Find(path);
    auto* t = go ? go->GetComponentInChildren<eng::ui::Text>(true) : nullptr;
    return t ? t->text : "(no text at " + path + ")";
  }
  game::JobTimers& timers() { return *game::TimeJobManager::instance()->timers(); }
};

}  // namespace

TEST(TimeJobManager, CountdownsRunOnGameTimeAndStandStillWhileItIsPaused) {
  JobsWorld w;
  ASSERT_TRUE(w.click(std::string(kBoard) + "CafeCard/Work"));
  EXPECT_EQ(w.text(std::string(kBoard) + "CafeCard/RemainingTime"), "00:06");
  w.seconds(2);
  EXPECT_EQ(w.text(std::string(kBoard) + "CafeCard/RemainingTime"), "00:04");

  w.world.time.timeScale = 0;  // a mini-game's pause
  w.seconds(10);
  EXPECT_EQ(w.text(std::string(kBoard) + "CafeCard/RemainingTime"), "00:04");
  w.world.time.timeScale = 1;
  w.seconds(4);
  EXPECT_TRUE(w.active(std::string(kBoard) + "CafeCard/Reward"));
  EXPECT_FALSE(w.active(std::string(kBoard) + "BakeryCard/LockCover"));  // the slot is free again
}

// A job's pay and the job moving on to its rest are one commit: a crash finds the pay still
// waiting, or paid and the job resting, never the rest without the pay.
TEST(TimeJobManager, CollectingThePayIsOneCommit) {
  JobsWorld w;
  ASSERT_TRUE(w.click(std::string(kBoard) + "CafeCard/Work"));
  w.seconds(7);
  ASSERT_TRUE(w.active(std::string(kBoard) + "CafeCard/Reward"));
  w.store.Save();
  test_support::CommitWatch commits(w.store, {"CoinAmount", "isRewardedtimeJob1", "RemainTime1", "Work1Count"});
  ASSERT_TRUE(w.click(std::string(kBoard) + "CafeCard/Reward"));
  EXPECT_EQ(commits.states.size(), 2u) << commits.describe();
  EXPECT_EQ(w.store.SavedValue("CoinAmount"), eng::StoreValue(int32_t(100)));
}

TEST(TimeJobManager, TimeAwayIsCreditedOnceWhenTheAppComesBack) {
  JobsWorld w;
  game::WorkManager::instance()->Start2Job(3);  // as its video's reward does
  w.seconds(2);
  EXPECT_EQ(w.timers().remain(4), 70);

  w.world.SendApplicationFocus(false);
  w.world.SendApplicationPause(true);
  w.clock->jump(30);
  w.world.SendApplicationPause(false);
  w.world.SendApplicationFocus(true);  // the second report of the same return
  w.frames(1);
  EXPECT_EQ(w.timers().remain(4), 40);
  EXPECT_EQ(w.text(std::string(kBoard) + "ModelCard/RemainingTime"), "00:40");

  // A focus that comes without a leave before it credits nothing.
  w.clock->jump(20);
  w.world.SendApplicationFocus(true);
  EXPECT_EQ(w.timers().remain(4), 40);
}

// A shift's pay may wait while the next first-slot job works: its card stays open to collect,
// live and when the board opens again (as after a restart).
TEST(TimeJobManager, OwedPayStaysCollectableWhileAnotherFirstSlotJobWorks) {
  JobsWorld w;
  const std::string cafe = std::string(kBoard) + "CafeCard/";
  ASSERT_TRUE(w.click(cafe + "Work"));
  w.seconds(7);
  ASSERT_TRUE(w.click(std::string(kBoard) + "BakeryCard/Work"));
  for (const char* when : {"while the Bakery works", "on the board opened again"}) {
    if (std::string(when) != "while the Bakery works") {
      w.load("Work 1");
      w.click("Canvas/SafeArea/TabBoard");
    }
    EXPECT_TRUE(w.active(cafe + "Reward")) << when;
    EXPECT_FALSE(w.active(cafe + "LockCover")) << when;
    EXPECT_TRUE(w.active(std::string(kBoard) + "RestaurantCard/LockCover")) << when;  // a ready card still waits its turn
  }
  w.store.SetInt("CoinAmount", 0);
  ASSERT_TRUE(w.click(cafe + "Reward"));
  EXPECT_EQ(w.store.GetInt("CoinAmount", 0), 100);
  EXPECT_EQ(w.timers().phase(2), game::JobPhase::Working);
}

// Every switch away and back stores the countdowns and credits the time away: nothing of a
// second is lost, however often the player switches.
TEST(TimeJobManager, SwitchingAwayAndBackLosesNoJobTime) {
  JobsWorld w;
  game::WorkManager::instance()->Start2Job(3);
  const int64_t started = w.clock->nowMicros();
  for (int i = 0; i < 10; ++i) {
    w.frames(24);  // 0.4 s in front, 0.35 s away: more than one switch a second
    w.world.SendApplicationFocus(false);
    w.world.SendApplicationPause(true);
    w.clock->jump(0.35);
    w.world.SendApplicationPause(false);
    w.world.SendApplicationFocus(true);
  }
  w.frames(1);
  const double expected = 72000 - static_cast<double>(w.clock->nowMicros() - started) / 1000;
  EXPECT_NEAR(w.timers().remainMillis(4), expected, 100) << "milliseconds left of the Model's 72 s after 7.5 s";
  EXPECT_EQ(w.text(std::string(kBoard) + "ModelCard/RemainingTime"), "01:05");
}

// ---------------------------------------------------------------- the real program, relaunched

namespace {

using test_support::RunProgram;

void writeScript(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file) << text;
}

// The local time `seconds` after the moment the last run stored as its leaving, to the millisecond.
std::string nowAfterLeaving(const std::filesystem::path& data, double seconds) {
  std::string text;
  if (RunProgram("prefs --data-dir '" + data.string() + "' get AppQuitTime", &text) != 0) return "(no AppQuitTime)";
  auto binary = game::ParseBinaryDateText(text.substr(0, text.find_first_of("\r\n")));
  if (!binary) return "(unreadable AppQuitTime: " + text + ")";
  int64_t micros = game::FromBinaryDate(*binary) + static_cast<int64_t>(seconds * 1e6);
  micros = (micros + 999) / 1000 * 1000;  // whole milliseconds, never short of the gap
  test_support::TzScope utc("UTC");
  eng::LocalDateTime t = eng::WallClock::toLocal(micros);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond);
  return buf;
}

}  // namespace

TEST(TimeJobManager, AShiftClosedMidWorkResumesAsWorkAfterARelaunch) {
  test::TempFolder tmp;
  const std::filesystem::path data = tmp / "data";
  const std::string common = " --data-dir '" + data.string() + "' --shots '" + (tmp / "shots").string() + "'";
  const std::string card = "Canvas/SafeArea/Pages/Board/ModelCard/";

  // Five seconds into the Model's 72 and the app is closed.
  writeScript(tmp / "start.script", "#! --scene Home\nscene Work 1\nframes 2\ntap Canvas/SafeArea/TabBoard\ntap " + card +
                                        "Work\ntap Canvas/PopupModel/Panel/OK\ntap Services/PopupCantShowAD/Panel/OK\nwait 1\ntap " + card +
                                        "Work\ntap Canvas/PopupModel/Panel/OK\nwait 5.5\ntap AdOverlay/Video/Close\nwait 5\nexpect text " + card +
                                        "RemainingTime/Text \"01:07\"\n");
  std::string log;
  ASSERT_EQ(RunProgram("--headless --script '" + (tmp / "start.script").string() + "' --fresh --now 2025-03-14T09:30:00" + common, &log), 0) << log;

  // Ten seconds later it still works, ten seconds shorter; after ten hours its pay waits.
  writeScript(tmp / "later.script", "#! --scene Home\nscene Work 1\nframes 2\ntap Canvas/SafeArea/TabBoard\nexpect text " + card +
                                        "RemainingTime/Text \"00:57\"\nexpect inactive " + card + "WaitingTime\n");
  ASSERT_EQ(RunProgram("--headless --script '" + (tmp / "later.script").string() + "' --now " + nowAfterLeaving(data, 10) + common, &log), 0)
      << log;

  writeScript(tmp / "next_day.script", "#! --scene Home\nset CoinAmount int 0\nscene Work 1\nframes 2\ntap Canvas/SafeArea/TabBoard\nexpect active " +
                                           card + "Reward\ntap " + card + "Reward\nexpect key CoinAmount 1000\nshot collected.png\n");
  ASSERT_EQ(RunProgram("--headless --script '" + (tmp / "next_day.script").string() + "' --now " + nowAfterLeaving(data, 36000) + common, &log), 0)
      << log;
}
