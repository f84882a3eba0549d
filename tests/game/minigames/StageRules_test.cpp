// The round's rules without a scene: the hint label, the in-order progress a clear writes, the
// reward given once, and the clock, hearts and hint order of one round.
#include <gtest/gtest.h>

#include "engine/backends/headless/MemoryStore.hpp"
#include "engine/core/World.hpp"
#include "game/minigames/StageRules.hpp"

namespace {

struct StoreWorld {
  eng::World world;
  eng::MemoryStore store;
  StoreWorld() { world.store = &store; }
};

}  // namespace

TEST(StageRules, TheHintLabelHasThreeForms) {
  struct Case {
    int balance;
    const char* text;
    int size;
  } cases[] = {{150, "99+", 22}, {99, "99+", 22}, {98, "98", 31}, {5, "5", 31}, {1, "1", 31}, {0, "AD", 24}, {-2, "AD", 24}};
  for (const Case& c : cases) {
    const game::HintLabel l = game::stage::HintLabelFor(c.balance);
    EXPECT_EQ(l.text, c.text) << c.balance;
    EXPECT_EQ(l.fontSize, c.size) << c.balance;
  }
  // Right after a video's bonus the plain number shows, even above 99.
  EXPECT_EQ(game::stage::PlainHintLabel(101).text, "101");
}

TEST(StageRules, OnlyTheNextStageInOrderMovesTheFeedOn) {
  struct Case {
    int next, stage, after;
  } cases[] = {{0, 1, 1}, {2, 3, 3}, {2, 5, 2}, {2, 2, 2}, {4, 1, 4},
               // the furthest stage at the top of the range: "the next one" does not wrap round
               {2147483647, -2147483647 - 1, 2147483647}, {2147483647, 1, 2147483647}};
  for (const Case& c : cases) {
    StoreWorld w;
    w.store.SetInt("NextMiniGame", c.next);
    const auto out = game::stage::RecordClear(c.stage, 2, 1);
    EXPECT_EQ(w.store.GetInt("NextMiniGame", -1), c.after) << c.next << " then stage " << c.stage;
    EXPECT_EQ(out.advanced, c.after != c.next);
    EXPECT_EQ(w.store.GetInt("MiniGameClear_2-1", 0), 1);
    EXPECT_TRUE(out.rewardDue);
  }
}

TEST(StageRules, APostsRewardIsGivenOnce) {
  StoreWorld w;
  EXPECT_TRUE(game::stage::MarkRewardGiven(5, 2));
  EXPECT_EQ(w.store.GetInt("itemReward_5-2", 0), 1);
  EXPECT_FALSE(game::stage::MarkRewardGiven(5, 2));
  EXPECT_FALSE(game::stage::RecordClear(1, 5, 2).rewardDue);
}

TEST(StageRules, TheRoundEndsAtZeroSecondsOrWithTheLastHeart) {
  game::StageRound r(5);
  for (int i = 0; i < 59; ++i) EXPECT_FALSE(r.Tick());
  EXPECT_TRUE(r.Tick());
  EXPECT_EQ(r.timeLeft(), 0);
  EXPECT_FALSE(r.Tick());

  EXPECT_FALSE(r.Wrong());
  EXPECT_FALSE(r.Wrong());
  EXPECT_TRUE(r.Wrong());
  EXPECT_FALSE(r.Wrong());  // no heart left: nothing changes
  EXPECT_EQ(r.heartsLeft(), 0);
}

TEST(StageRules, HintsShowTheLowestPointNeitherFoundNorHinted) {
  game::StageRound r(5);
  EXPECT_EQ(r.TakeHint(), 1);
  EXPECT_TRUE(r.Find(2));
  EXPECT_FALSE(r.Find(2));
  EXPECT_EQ(r.TakeHint(), 3);  // 1 stays hinted until found, 2 is found
  EXPECT_EQ((std::vector<int>{0, 2, 3, 4}), r.hintList());
  for (int p : {1, 3, 4, 5}) r.Find(p);
  EXPECT_TRUE(r.allFound());
  EXPECT_TRUE(r.hintList().empty());
  EXPECT_EQ(r.TakeHint(), 0);
}
