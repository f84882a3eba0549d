#pragma once
// A world for the game's service and screen tests: the in-memory store and a host made of
// test doubles (silent audio that records, scripted HTTP, the offline videos, ...).
#include <memory>

#include "engine/backends/headless/MemoryStore.hpp"
#include "engine/backends/headless/TestHost.hpp"
#include "engine/core/World.hpp"

namespace test_support {

struct GameWorld {
  eng::MemoryStore store;  // outlives the world, whose objects may save on the way out
  eng::World world;
  std::shared_ptr<eng::Host> hostPtr;
  eng::TestHost* host;

  explicit GameWorld(const eng::DeviceProfile& profile = {}, const eng::OfflineAdsSettings& ads = {}) {
    world.store = &store;
    auto made = eng::createTestHost(profile, "test-data", ads);
    host = made.get();
    hostPtr = std::shared_ptr<eng::Host>(std::move(made));
    world.setModule<eng::Host>(hostPtr);
  }
  // Frames as the program runs them: the host's clock (video provider) moves with each.
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) {
      hostPtr->update(static_cast<float>(dt));
      world.Frame(dt);
    }
  }
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
};

}  // namespace test_support
