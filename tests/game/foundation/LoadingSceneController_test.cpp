/*
 * Drives the loading overlay through whole scene loads and checks, frame by frame, what a player
 * would see. The fixture makes background loads advance in small known steps; watch() advances the
 * world and records the overlay's text, opacity, visibility and the current scene after each
 * frame, and the tests then read that record. Each test loads Home first and starts the next load
 * from the overlay that Instance() then returns. Timings count 60 frames as a second.
 */
#include "game/foundation/LoadingSceneController.hpp"

#include <gtest/gtest.h>

#include "support/LogCapture.hpp"
#include "support/ScreenWorld.hpp"

using game::LoadingSceneController;

namespace {

// The overlay as a player sees it, one entry a frame.
struct Frame {
  std::string text;
  float alpha;
  bool shown;
  std::string scene;
};

struct Loading : test_support::ScreenWorld {
  std::vector<Frame> seen;
  // Background loads prepare four pieces, one a frame, so the progress shows steps.
  explicit Loading(int pieces = 4) {
    world.scenes().prepareBudgetSeconds = 0;
    world.scenes().addPreparer([pieces](const nlohmann::json&, std::vector<std::function<void()>>& tasks) {
      for (int i = 0; i < pieces; ++i) tasks.push_back([] {});
    });
  }
  // Appends to seen without clearing it, so the record holds only the frames a test runs through
  // watch().
  void watch(int frameCount) {
    for (int i = 0; i < frameCount; ++i) {
      frames(1);
      auto* l = LoadingSceneController::Instance();
      seen.push_back({l->progressTxt->text, l->canvasGroup->alpha, l->gameObject()->activeInHierarchy(), scene()});
    }
  }
  // The texts in the order they were shown, each once.
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    // Only neighbouring repeats are merged: a percentage that jumped back would be listed again
    // and fail the comparison.
    for (auto& f : seen)
      if (f.shown && (out.empty() || out.back() != f.text)) out.push_back(f.text);
    return out;
  }
};

TEST(LoadingScreen, FadesInAtZeroShowsTheProgressThenFadesOutOnTheNewScene) {
  Loading w;
  ASSERT_TRUE(w.load("Home"));
  // Scaled time stands still from here on, so the fades can only finish if the overlay counts
  // unscaled time.
  w.world.time.timeScale = 0;  // a paused game still gets its loading screen
  LoadingSceneController::Instance()->LoadScnee("Story");
  w.watch(90);

  // The steps between lie 18 apart, and the load that waits at 0.9 is shown as 99%, not 90%.
  EXPECT_EQ(w.texts(), (std::vector<std::string>{"Loading...\n0%", "Loading...\n36%", "Loading...\n54%", "Loading...\n72%",
                                                 "Loading...\n99%"}));
  // Fade in: the opacity climbs to 1 while the old screen still shows "0%".
  size_t i = 0;
  for (float last = -1; w.seen[i].text == "Loading...\n0%"; ++i) {
    EXPECT_GE(w.seen[i].alpha, last);
    last = w.seen[i].alpha;
    EXPECT_EQ(w.seen[i].scene, "Home");
  }
  // i now points at the first frame with another text, so the opacity was full before the progress
  // moved.
  EXPECT_EQ(w.seen[i - 1].alpha, 1.0f);
  // A third of a second is 20 frames; the tolerance of 0.04 s admits 18 to 22.
  EXPECT_NEAR(i / 60.0, 1 / 3.0, 0.04) << "the fade takes about a third of a second";

  // The new scene comes with "99%" on the overlay, which then fades out and hides.
  size_t arrived = 0;
  while (w.seen[arrived].scene != "Story") ++arrived;
  EXPECT_EQ(w.seen[arrived].text, "Loading...\n99%");
  EXPECT_TRUE(w.seen[arrived].shown);
  size_t hidden = arrived;
  while (hidden < w.seen.size() && w.seen[hidden].shown) ++hidden;
  ASSERT_LT(hidden, w.seen.size()) << "the overlay hides after its fade-out";
  EXPECT_NEAR((hidden - arrived) / 60.0, 1 / 3.0, 0.04);
  EXPECT_LT(w.seen[hidden - 1].alpha, 0.1f);
  EXPECT_FALSE(LoadingSceneController::Busy());
}

TEST(LoadingScreen, OneOverlaySurvivesAndServesEveryLoad) {
  Loading w(0);
  ASSERT_TRUE(w.load("Home"));
  LoadingSceneController* first = LoadingSceneController::Instance();
  first->LoadScnee("Story");
  // These frames are not recorded, so texts() below holds the second load alone.
  w.seconds(1);
  ASSERT_EQ(w.scene(), "Story");
  EXPECT_EQ(LoadingSceneController::Instance(), first);
  first->LoadScnee("Home");
  w.watch(60);
  EXPECT_EQ(w.scene(), "Home");
  EXPECT_EQ(w.texts(), (std::vector<std::string>{"Loading...\n0%", "Loading...\n99%"}))
      << "a load with nothing to prepare holds at 0.9 at once";
  EXPECT_EQ(w.world.FindObjectsOfType<LoadingSceneController>(true).size(), 1u);
}

TEST(LoadingScreen, SpeaksThePlayersLanguage) {
  Loading w(0);
  w.store.SetString("Language", "kr");
  ASSERT_TRUE(w.load("Home"));
  LoadingSceneController::Instance()->LoadScnee("Story");
  w.watch(60);
  EXPECT_EQ(w.texts(), (std::vector<std::string>{"로딩 중...\n0%", "로딩 중...\n99%"}));
}

TEST(LoadingScreen, AMissingSceneLeavesTheScreenUncovered) {
  Loading w;
  test_support::LogCapture log;
  ASSERT_TRUE(w.load("Home"));
  LoadingSceneController::Instance()->LoadScnee("Nowhere");
  w.watch(60);
  EXPECT_EQ(w.scene(), "Home");
  EXPECT_FALSE(w.seen.back().shown);
  EXPECT_TRUE(log.has("LoadingSceneController: error: ", "the scene 'Nowhere' did not load"));
  // A click that works shows that the failed load gave the input back, not only that the overlay
  // went out of sight.
  EXPECT_TRUE(w.click("Canvas/SafeArea/Panel/ShopButton"));
  EXPECT_EQ(w.scene(), "Shop") << "the screen answers again";
}

}  // namespace
