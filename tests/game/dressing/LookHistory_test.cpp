/*
 * Checks the undo and redo history of looks, then the function that writes a look to the store.
 * The caller holds the current look and passes it to each undo or redo, which hands back the look
 * to wear next, or nothing when no step is left.
 */
#include "game/dressing/LookHistory.hpp"

#include <gtest/gtest.h>

#include "engine/backends/headless/MemoryStore.hpp"
#include "support/GameWorld.hpp"

using game::LookHistory;
using game::LookSnapshot;

namespace {
LookSnapshot look(const std::string& hair) { return {{"Temp_Hair", hair}, {"Temp_Top", "101_1"}}; }
}  // namespace

TEST(LookHistory, UndoAndRedoWalkTheStepsAndANewChangeDropsTheRedo) {
  LookHistory h;
  EXPECT_FALSE(h.Undo(look("a")).has_value()) << "nothing to undo";
  h.Record(look("a"), look("b"));
  h.Record(look("b"), look("b"));  // no change, no step
  h.Record(look("b"), look("c"));
  EXPECT_EQ(h.Undo(look("c")), look("b"));
  // Had the unchanged record above become a step, this undo would give b again instead of a.
  EXPECT_EQ(h.Undo(look("b")), look("a"));
  EXPECT_FALSE(h.CanUndo());
  EXPECT_EQ(h.Redo(look("a")), look("b"));
  EXPECT_TRUE(h.CanRedo());
  // At this point the redo to c is still waiting, and recording b to d discards it while the older
  // step from a to b survives.
  h.Record(look("b"), look("d"));
  EXPECT_FALSE(h.CanRedo()) << "a new change forgets what was undone";
  EXPECT_EQ(h.Undo(look("d")), look("b"));
  EXPECT_EQ(h.Undo(look("b")), look("a"));
}

TEST(LookHistory, KeepsTheLatestStepsUpToItsDepth) {
  LookHistory h(50);
  // The 60 steps run from 0→1 to 59→60. A depth of 50 keeps 10→11 onwards, so undoing everything
  // ends at look 10.
  for (int i = 0; i < 60; ++i) h.Record(look(std::to_string(i)), look(std::to_string(i + 1)));
  LookSnapshot now = look("60");
  int undone = 0;
  while (auto back = h.Undo(now)) {
    now = *back;
    ++undone;
  }
  EXPECT_EQ(undone, 50);
  EXPECT_EQ(now, look("10")) << "the oldest steps go first";
  for (int i = 0; i < 50; ++i) now = *h.Redo(now);
  EXPECT_EQ(now, look("60"));
}

TEST(LookHistory, WriteLookStoresOnlyWhatChangedAndSaves) {
  eng::MemoryStore store;
  store.SetString("Temp_Hair", "101_1");
  store.Save();
  const int saves = store.SaveCount();
  EXPECT_FALSE(game::WriteLook(store, {{"Temp_Hair", "101_1"}}));
  EXPECT_EQ(store.SaveCount(), saves) << "nothing changed, nothing saved";
  EXPECT_TRUE(game::WriteLook(store, {{"Temp_Hair", "105_2"}, {"Temp_Onepiece", "-1"}}));
  EXPECT_EQ(store.GetString("Temp_Hair", ""), "105_2");
  EXPECT_TRUE(store.HasKey("Temp_Onepiece")) << "an absent key is written even with its fallback value";
  EXPECT_FALSE(store.HasUnsavedChanges());
}
