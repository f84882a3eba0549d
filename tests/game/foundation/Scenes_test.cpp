// Every scene and prefab of the game builds (types, fields, references, bindings and sprites
// all resolve), every screen name of the game has its scene, and a run started in any scene
// has the process-wide services.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/content/SceneFile.hpp"
#include "game/foundation/GameServices.hpp"
#include "game/foundation/ScreenRules.hpp"
#include "game/services/AdManager.hpp"
#include "game/services/SoundManager.hpp"
#include "game/foundation/Util.hpp"
#include "game/wardrobe/ClothesDB.hpp"
#include "support/LogCapture.hpp"
#include "support/ScreenWorld.hpp"

namespace fs = std::filesystem;

namespace {

// Scenes are found by listing the content folder, so a newly added file is tested without touching
// this code.
TEST(GameScenes, EverySceneAndPrefabBuildsWithoutAnError) {
  test_support::ScreenWorld w;
  size_t scenes = 0;
  for (auto& e : fs::directory_iterator(w.world.contentDir / "scenes")) {
    std::string name = e.path().stem().string();
    SCOPED_TRACE(name);
    // A new capture for each scene, so an error line is reported under the scene that caused it.
    test_support::LogCapture log;
    EXPECT_TRUE(w.load(name));
    EXPECT_EQ(w.scene(), name);
    for (auto& line : log.lines()) EXPECT_EQ(line.find("error: "), std::string::npos) << line;
    ++scenes;
  }
  // The loop above would pass on an almost empty folder; this lower bound makes missing scene
  // files fail the test.
  EXPECT_GE(scenes, 12u);
  for (auto& e : fs::directory_iterator(w.world.contentDir / "prefabs")) {
    SCOPED_TRACE(e.path().filename().string());
    EXPECT_NE(eng::LoadPrefab(w.world, e.path().stem().string()), nullptr);
  }
}

TEST(GameScenes, EveryScreenOfTheGameHasItsScene) {
  using game::ScreenKind;
  // No scene is loaded here: the world only turns scene names into file paths.
  eng::World world;
  for (ScreenKind k : {ScreenKind::Title, ScreenKind::Home, ScreenKind::DressingRoom, ScreenKind::Slots, ScreenKind::Shop,
                       ScreenKind::LuckyDraw, ScreenKind::Story, ScreenKind::Jobs, ScreenKind::HintGame,
                       ScreenKind::MemoryQuiz, ScreenKind::CardGame}) {
    std::string scene = game::RulesOf(k).scene;
    EXPECT_TRUE(fs::exists(world.scenes().scenePath(scene))) << scene;
    ScreenKind back;
    // Checks the mapping both ways, from kind to scene name and back to the same kind. The &&
    // matters: back has no initial value and is compared only when the lookup reports success.
    EXPECT_TRUE(game::ScreenOfScene(scene, back) && back == k) << scene;
  }
  // The splash scene has no entry in the list above, so its file is checked separately.
  EXPECT_TRUE(fs::exists(world.scenes().scenePath(game::kSceneSplash)));
}

// Start is called twice on purpose: the second call must succeed too, and loading Home afterwards
// must not add another set. The count of one AdManager would become two if either step built the
// services again.
TEST(GameScenes, ARunStartedInAnotherSceneHasTheServicesOnce) {
  test_support::GameWorld w;
  ASSERT_TRUE(game::GameServices::Start(w.world));
  ASSERT_TRUE(game::GameServices::Start(w.world));
  ASSERT_TRUE(w.world.scenes().LoadSceneNow("Home"));
  w.frames(2);
  EXPECT_EQ(w.world.FindObjectsOfType<game::AdManager>(true).size(), 1u);
  EXPECT_NE(game::SoundManager::instance(), nullptr);
  EXPECT_NE(game::Util::instance(), nullptr);
  EXPECT_NE(game::ClothesDB::instance(), nullptr);
  EXPECT_NE(game::AdManager::instance()->PopupCantShowAD.get(), nullptr) << "with its popup";
}

}  // namespace
