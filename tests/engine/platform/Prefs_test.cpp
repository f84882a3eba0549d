// A player's action is one commit: saves made inside it, through the world's store or the
// store held directly, wait for the outermost action's end; a failed commit is reported and
// its changes stay for the next save.
#include "engine/platform/Prefs.hpp"

#include <gtest/gtest.h>

#include "engine/backends/headless/MemoryStore.hpp"
#include "engine/core/World.hpp"
#include "support/LogCapture.hpp"

namespace {

struct StoreWorld {
  eng::World world;
  eng::MemoryStore store;
  int commits = 0;
  StoreWorld() {
    world.store = &store;
    store.OnCommit([this] { ++commits; });
  }
};

}  // namespace

TEST(PrefsAction, SavesInsideNestedActionsWaitForTheOutermostEnd) {
  StoreWorld w;
  {
    eng::Prefs::Action outer("a purchase");
    eng::Prefs::SetInt("CoinAmount", 500);
    EXPECT_TRUE(eng::Prefs::Save());
    {
      eng::Prefs::Action inner("its credit");
      eng::Prefs::SetInt("HintCount", 6);
      EXPECT_TRUE(eng::Prefs::Save(w.store));
      EXPECT_TRUE(inner.commit());
      EXPECT_TRUE(eng::Prefs::InAction());
    }
    EXPECT_EQ(w.commits, 0);
    EXPECT_FALSE(w.store.SavedValue("CoinAmount"));
  }
  EXPECT_FALSE(eng::Prefs::InAction());
  EXPECT_EQ(w.commits, 1);
  EXPECT_EQ(w.store.SavedValue("CoinAmount"), eng::StoreValue(int32_t(500)));
  EXPECT_EQ(w.store.SavedValue("HintCount"), eng::StoreValue(int32_t(6)));
  eng::Prefs::SetInt("CoinAmount", 400);
  EXPECT_TRUE(eng::Prefs::Save()) << "outside an action a save commits at once";
  EXPECT_EQ(w.commits, 2);
}

TEST(PrefsAction, AFailedCommitIsReportedAndKeptForTheNextSave) {
  StoreWorld w;
  test_support::LogCapture log;
  w.store.FailNextSave();
  {
    eng::Prefs::Action action("a lucky draw");
    eng::Prefs::SetInt("CoinAmount", 700);
    eng::Prefs::SetInt("20250314_DrawCount", 2);
    EXPECT_FALSE(action.commit());
  }
  EXPECT_TRUE(log.has("store: ", "a lucky draw: could not be saved"));
  EXPECT_FALSE(w.store.SavedValue("CoinAmount"));
  EXPECT_TRUE(eng::Prefs::Save());
  EXPECT_EQ(w.store.SavedValue("20250314_DrawCount"), eng::StoreValue(int32_t(2)));
}
