// The back key on every screen that exists, through the real scene files: with a popup open it
// closes it, otherwise it does the screen's row of the table; popups make the screen's sounds.
#include "game/foundation/Screen.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "game/hub/HubWorld.hpp"
#include "support/ScreenWorld.hpp"

namespace {

using Effects = std::vector<std::string>;
// Entries as effects() returns them. The tests compare whole lists, so an extra, missing or
// reordered sound fails as well.
const std::string kClick = "fx one-shot clickAC";
const std::string kOpen = "fx one-shot PopupOpenAC";

// Each row gets its own world and one back press. A row without a popup ends after the scene
// check; a row with one presses again and expects the popup gone, the scene unchanged and the
// closing sounds. For example, Shop returns to "Work 1" when that is stored, but goes to Home when
// "Story" is stored.
TEST(BackKey, EachScreenFollowsItsRow) {
  struct Case {
    const char* scene;
    // nullopt writes nothing, so the key stays as loading the scene left it.
    std::optional<std::string> before;  // BeforeScene when the back key is pressed
    const char* arrives;                // the scene after the back key
    const char* popup;                  // or the popup it opens (then the scene stays)
    Effects openSounds, closeSounds;
  } cases[] = {
      {"Intro", std::nullopt, "Intro", "Canvas/PopupExit", {kOpen}, {kClick}},
      {"Home", std::nullopt, "Home", "Canvas/PopupExit", {kOpen}, {kClick}},
      {"Shop", std::nullopt, "Home", nullptr, {}, {}},
      {"Shop", "Work 1", "Work 1", nullptr, {}, {}},
      {"Shop", "LuckyDraw", "LuckyDraw", nullptr, {}, {}},
      {"Shop", "Story", "Home", nullptr, {}, {}},
      {"LuckyDraw", std::nullopt, "LuckyDraw", "Canvas/PopupBack", {}, {kClick}},
      {"Story", std::nullopt, "Home", nullptr, {}, {}},
      {"Work 1", std::nullopt, "Home", nullptr, {}, {}},
      {"MiniGame1", std::nullopt, "MiniGame1", "Canvas/PopupQuit", {}, {}},
      {"MatchingGame", std::nullopt, "MatchingGame", "Canvas/PopupQuit", {}, {}},
      {"MemoryTest", std::nullopt, "MemoryTest", "Canvas/PopupQuit", {}, {}},
      {"Slots", "Home", "Home", nullptr, {}, {}},
      {"Slots", "Shop", "Slots", nullptr, {}, {}},
      {"Slots", "", "Slots", nullptr, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " with BeforeScene " + (c.before ? "'" + *c.before + "'" : "absent"));
    test_support::ScreenWorld w;
    ASSERT_TRUE(w.load(c.scene));
    // Written after the load because some scenes, such as Home, store their own name while loading
    // and would replace the row's value.
    if (c.before) w.store.SetString("BeforeScene", *c.before);
    // Reading the effects also empties the list, so this drops the sounds of loading and the next
    // read holds only those of the back press.
    w.effects();
    w.back();
    EXPECT_EQ(w.scene(), c.arrives);
    if (!c.popup) {
      // Slots can stay where it is with no popup, as with "Shop" stored; the click is expected
      // only when the scene really changed.
      if (w.scene() != c.scene) EXPECT_EQ(w.effects(), Effects{kClick}) << "navigation clicks";
      continue;
    }
    EXPECT_TRUE(w.active(c.popup));
    EXPECT_EQ(w.effects(), c.openSounds);
    w.back();
    EXPECT_FALSE(w.active(c.popup)) << "the second press closes the popup";
    EXPECT_EQ(w.scene(), c.scene);
    EXPECT_EQ(w.effects(), c.closeSounds);
  }
}

// One world is kept for the whole test, because the stored BeforeScene has to survive from one
// load to the next.
TEST(BackKey, TheHomeAndJobScreensRecordThemselvesForTheShop) {
  test_support::ScreenWorld w;
  for (const char* scene : {"Home", "LuckyDraw", "Work 1"}) {
    ASSERT_TRUE(w.load(scene));
    // Looks at the saved value, so a name that was set but not yet saved would fail here.
    EXPECT_EQ(w.store.SavedValue("BeforeScene"), eng::StoreValue(std::string(scene)));
    ASSERT_TRUE(w.load("Shop"));
    w.back();
    EXPECT_EQ(w.scene(), scene) << "the shop goes back where it was entered from";
  }
  // The loop ended with "Work 1", and that value must still be there after Story has been loaded.
  ASSERT_TRUE(w.load("Story"));
  ASSERT_TRUE(w.load("Shop"));
  w.back();
  EXPECT_EQ(w.scene(), "Work 1") << "the story feed does not record itself";
}

TEST(BackKey, TheConfirmButtonsOfTheBackRowPopupsLeaveOrQuit) {
  struct Case {
    const char* scene;
    const char* popup;
    // Also decides which check runs at the end: a scene name means the app must not have asked to
    // quit.
    const char* arrives;  // null: the app quits
    bool byKey = false;   // the games' back buttons leave at once: their popup comes with the key
  } cases[] = {
      {"Intro", "Canvas/PopupExit", nullptr},      {"Home", "Canvas/PopupExit", nullptr},
      {"MiniGame1", "Canvas/PopupQuit", "Story", true},
      {"MemoryTest", "Canvas/PopupQuit", "Work 1", true}, {"MatchingGame", "Canvas/PopupQuit", "Work 1", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    test_support::ScreenWorld w;
    ASSERT_TRUE(w.load(c.scene));
    if (c.byKey) w.back();
    else ASSERT_TRUE(w.click("Canvas/SafeArea/BottomBar/BackButton"));
    ASSERT_TRUE(w.active(c.popup)) << "the back key, or the title's and home's back button, opens the popup";
    ASSERT_TRUE(w.click(std::string(c.popup) + "/Panel/OK"));
    if (c.arrives) {
      EXPECT_EQ(w.scene(), c.arrives);
      EXPECT_FALSE(w.world.quitRequested());
    } else {
      EXPECT_TRUE(w.world.quitRequested());
    }
  }
}

// The back press follows the click with no frame in between, so it falls while the overlay is up.
// One second is then enough for Home to load and the overlay to go.
TEST(BackKey, IsIgnoredWhileTheLoadingScreenCoversTheScreen) {
  test_support::ScreenWorld w;
  ASSERT_TRUE(w.load("Intro"));
  ASSERT_TRUE(w.click("Canvas/SafeArea/StartButton"));
  w.back();
  EXPECT_FALSE(w.active("Canvas/PopupExit"));
  w.seconds(1);
  EXPECT_EQ(w.scene(), "Home");
  w.back();
  EXPECT_TRUE(w.active("Canvas/PopupExit")) << "once the overlay is gone the key answers again";
}

// Walks down the layers that can take the key: the notice, then the video, then the screen itself.
// After each press PopupExit must still be closed, which shows that one press is used by one layer
// and does not fall through to the next.
TEST(BackKey, TheVideoAndTheAdNoticeOverTheScreenTakeItFirst) {
  test_support::HubWorld w;
  ASSERT_TRUE(w.load("Home"));
  const std::string reward = "Canvas/SafeArea/Panel/AttendanceButton", confirm = "Canvas/PopupDailyReward/Panel/OK";
  // The first request finds no video loaded yet: the ad service's notice is on top.
  ASSERT_TRUE(w.click(reward));
  ASSERT_TRUE(w.click(confirm));
  ASSERT_TRUE(w.active("Services/PopupCantShowAD"));
  w.back();
  EXPECT_FALSE(w.active("Services/PopupCantShowAD")) << "the back key closes the notice";
  EXPECT_FALSE(w.active("Canvas/PopupExit")) << "and nothing beneath it";

  // Gives the video time to load, so the same two clicks now start it instead of raising the
  // notice.
  w.seconds(1);
  ASSERT_TRUE(w.click(reward));
  ASSERT_TRUE(w.click(confirm));
  // The overlay is not expected at once; these frames let the video come up.
  w.frames(30);
  ASSERT_TRUE(w.host->ads->overlay().visible);
  w.back();
  EXPECT_TRUE(w.host->ads->overlay().visible) << "a video that cannot be closed yet stays";
  EXPECT_FALSE(w.active("Canvas/PopupExit"));
  // Carries the video past the point from which it may be closed; the same key press was refused
  // just before.
  w.seconds(5.2);
  w.back();
  EXPECT_FALSE(w.host->ads->overlay().visible) << "once it may be closed, the back key closes it";
  EXPECT_FALSE(w.active("Canvas/PopupExit"));
  w.frames(2);
  w.back();
  EXPECT_TRUE(w.active("Canvas/PopupExit")) << "with nothing over it the screen answers again";
}

}  // namespace
