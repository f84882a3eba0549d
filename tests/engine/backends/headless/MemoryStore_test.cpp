/*
 * Checks the in-memory store's save bookkeeping: what counts as an unsaved change, and what stays
 * pending when a save is made to fail.
 */
#include "engine/backends/headless/MemoryStore.hpp"

#include <gtest/gtest.h>

#include "tests/support/LogCapture.hpp"

namespace {

TEST(MemoryStore, AFailedSaveKeepsTheChangesForTheNextOne) {
  eng::MemoryStore store;
  store.SetInt("CoinAmount", 5);
  ASSERT_TRUE(store.Save());

  test_support::LogCapture log;
  store.FailNextSave();
  store.SetInt("CoinAmount", 7);
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(log.has("store: error:"));
  EXPECT_TRUE(store.HasUnsavedChanges());
  EXPECT_EQ(store.GetInt("CoinAmount"), 7);
  // The live value is already 7 while the saved one is still 5, so the two copies are separate.
  EXPECT_EQ(store.SavedValue("CoinAmount"), eng::StoreValue{5}) << "a restart now would read the old value";

  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_EQ(store.SavedValue("CoinAmount"), eng::StoreValue{7});
  // Three calls to Save() were made, so the failed one is counted too.
  EXPECT_EQ(store.SaveCount(), 3);
}

TEST(MemoryStore, WritingTheSameValueAgainIsNoChange) {
  eng::MemoryStore store;
  store.SetFloat("Score", -0.0f);
  ASSERT_TRUE(store.Save());
  store.SetFloat("Score", -0.0f);
  EXPECT_FALSE(store.HasUnsavedChanges());
  // -0.0f == 0.0f is true, so a plain float comparison would miss this write.
  store.SetFloat("Score", 0.0f);  // equal as numbers, not the same bits
  EXPECT_TRUE(store.HasUnsavedChanges());
  ASSERT_TRUE(store.Save());
  store.SetString("Score", "0");
  EXPECT_TRUE(store.HasUnsavedChanges()) << "another kind is a change";
}

}  // namespace
