#include "game/minigames/WorkPlay.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/backends/headless/MemoryStore.hpp"
#include "engine/core/World.hpp"

using namespace game::minigames;

// A best score that is no number (a damaged or hand-edited store) reads as none, so the next
// game's score shows and beats it; a real best stays.
TEST(JobGameHighScore, ABestThatIsNoNumberReadsAsNoneAndIsBeaten) {
  struct Case {
    float stored, read;
  } cases[] = {{std::numeric_limits<float>::quiet_NaN(), 0},
               {std::numeric_limits<float>::infinity(), 0},
               {-std::numeric_limits<float>::infinity(), 0},
               {250, 250}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    eng::MemoryStore store;
    eng::World world;
    world.store = &store;
    store.SetFloat("MemoryTest_HighScore", c.stored);
    const float best = ReadHighScore("MemoryTest");
    EXPECT_EQ(best, c.read);
    EXPECT_EQ(KeepHighScore("MemoryTest", 300, best), 300);
    EXPECT_EQ(store.GetFloat("MemoryTest_HighScore"), 300);
  }
}
