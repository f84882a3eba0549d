#pragma once
// The real title and home scenes on a fixed day: 14 March 2025, 09:30 in UTC, with a wall
// clock the test can move, and a way to watch a rewarded video to its end.
#include <memory>
#include <string>

#include "engine/core/WallClock.hpp"
#include "engine/platform/RewardedAds.hpp"
#include "support/ScreenWorld.hpp"
#include "support/TzScope.hpp"

namespace test_support {

struct HubWorld : ScreenWorld {
  TzScope tz{"UTC"};
  eng::FakeClock* clock = nullptr;

  explicit HubWorld(const std::string& deviceLocale = "en") : ScreenWorld(deviceLocale, false) {
    // The offline videos need a unit to load for; the services read it when they wake.
    host->services.rewardedUnitTest = host->services.rewardedUnitProduction = "offline-rewarded-test";
    game::GameServices::Start(world);
    frames(1);
    auto fake = std::make_unique<eng::FakeClock>(eng::WallClock::fromLocal(*eng::WallClock::parseLocal("2025-03-14T09:30:00")));
    clock = fake.get();
    world.setWallClock(std::move(fake));
  }
  std::string text(const std::string& path) {
    eng::GameObject* go = world.Find(path);
    auto* t = go ? go->GetComponent<eng::ui::Text>() : nullptr;
    return t ? t->text : "(no text at " + path + ")";
  }
  std::string key(const std::string& k) { return store.GetString(k, "(absent)"); }
  // Plays the video that is showing to its end, and closes it.
  bool watchVideo() {
    frames(30);
    if (!host->ads->overlay().visible) return false;
    seconds(5.2);
    bool earned = host->ads->overlay().rewardEarned;
    host->ads->pressClose();
    frames(2);
    return earned;
  }
};

}  // namespace test_support
