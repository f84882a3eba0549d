// The timers service with the real job screen: countdowns on game time, and the time away
// credited once when the app comes back.
#include "game/jobs/TimeJobManager.hpp"

#include <gtest/gtest.h>

#include "engine/core/WallClock.hpp"
#include "engine/ui/Text.hpp"
#include "game/jobs/JobTimers.hpp"
#include "support/ScreenWorld.hpp"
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

TEST(TimeJobManager, TimeAwayIsCreditedOnceWhenTheAppComesBack) {
  JobsWorld w;
  ASSERT_TRUE(w.click(std::string(kBoard) + "ModelCard/Work"));
  ASSERT_TRUE(w.click("Canvas/PopupModel/Panel/OK"));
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
