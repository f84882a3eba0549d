/*
 * Checks which scene a back button leads to, given the scene name stored under "BeforeScene". Each
 * reader accepts its own set of names and has its own answer for the rest.
 */
#include "game/foundation/BeforeScene.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "engine/backends/headless/MemoryStore.hpp"
#include "engine/core/World.hpp"

using game::BeforeScene;

TEST(BeforeScene, TheReadersOfTheShopAndTheSaveSlots) {
  struct Case {
    std::optional<std::string> stored;
    // A name the shop does not accept, or none at all, gives "Home".
    std::string shop;
    // The save slots accept fewer names and give nullopt for others: "Work 1" is good for the shop
    // but not here.
    std::optional<std::string> slots;
  } cases[] = {
      {std::nullopt, "Home", std::nullopt},
      {"Coordi", "Coordi", "Coordi"},
      {"Work 1", "Work 1", std::nullopt},
      {"LuckyDraw", "LuckyDraw", std::nullopt},
      {"Home", "Home", "Home"},
      {"Shop", "Home", std::nullopt},
      {"", "Home", std::nullopt},
      {"coordi", "Home", std::nullopt},  // names are exact
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? "'" + *c.stored + "'" : "absent");
    eng::World world;
    eng::MemoryStore store;
    world.store = &store;
    if (c.stored) store.SetString("BeforeScene", *c.stored);
    EXPECT_EQ(BeforeScene::ShopBack(), c.shop);
    EXPECT_EQ(BeforeScene::SlotBack(), c.slots);
    // Lucky draw leads home whatever is stored.
    EXPECT_EQ(BeforeScene::LuckyDrawBack(), "Home");
  }
}

TEST(BeforeScene, ARecordIsSavedAtOnce) {
  eng::World world;
  eng::MemoryStore store;
  world.store = &store;
  BeforeScene::Record("Work 1");
  EXPECT_EQ(store.SavedValue("BeforeScene"), eng::StoreValue(std::string("Work 1")));
}
