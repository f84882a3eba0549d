// The stage game as a player meets it: a clear with its reward once and then without, a
// failure by time and by three wrong touches, the moment between the last find and its panel,
// hints from the wallet and from a video, a moved prop's two places, the pause, and the ways
// back to the feed.
#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "game/foundation/Util.hpp"
#include "game/minigames/GameController.hpp"
#include "game/minigames/StagePicture.hpp"
#include "game/minigames/StageWorld.hpp"
#include "game/wardrobe/ClothesDB.hpp"
#include "support/CommitWatch.hpp"
#include "support/LogCapture.hpp"

using test_support::StageWorld;

namespace {

// Only a prefix: heartSprite appends the heart's number, counted from 1, which gives Heart1,
// Heart2 and Heart3.
constexpr const char* kHearts = "Canvas/SafeArea/TopBar/Hearts/Heart";
constexpr const char* kHintLabel = "Canvas/SafeArea/BottomBar/HintButton/Badge/Amount";

// Asks the clothes database instead of reading the store's keys. False stands both for a locked
// item and for an index the category does not list, so a mistyped index would satisfy an
// EXPECT_FALSE.
bool owned(int category, const std::string& index) {
  for (const auto& item : game::ClothesDB::instance()->List(category))
    if (item.index == index) return !item.isLock;
  return false;
}

// i must name a heart present in the loaded scene, from 1 up, since neither the object nor its
// Image is checked before use.
std::string heartSprite(StageWorld& w, int i) {
  auto* img = w.world.Find(kHearts + std::to_string(i))->GetComponent<eng::ui::Image>();
  return img->sprite.name();
}

// Matches the end of a recorded line, which reads like "fx one-shot soundCorrect". The space put
// before the clip makes only a whole name count. The length test comes first because the
// subtraction is unsigned and would wrap on a line shorter than the clip.
bool played(const std::vector<std::string>& effects, const std::string& clip) {
  for (auto& e : effects)
    if (e.size() >= clip.size() + 1 && e.compare(e.size() - clip.size() - 1, std::string::npos, " " + clip) == 0) return true;
  return false;
}

}  // namespace

// Store keys end in the post's category and number, so stage 1 on post 1-0 writes
// MiniGameClear_1-0. The round is won twice in one world: the itemReward_1-0 left by the first win
// makes the second one show the plain panel.
TEST(StageGame, AFirstClearUnlocksThePostsItemsAndAReplayClearsWithoutReward) {
  StageWorld w;
  game::GameController* game = w.enter(1, 1, 0);
  ASSERT_TRUE(game);
  EXPECT_FALSE(owned(3, "117_1"));
  // Reading the effects also empties the record, so this drops what entering the stage played and
  // the later check hears only the clear.
  w.effects();
  // Has to exist before the finds to see the commits they cause. Two states mean a single step
  // from locked to cleared and rewarded; a reward written separately would show as one more state.
  test_support::CommitWatch commits(w.store, {"MiniGameClear_1-0", "itemReward_1-0", "NextMiniGame", "unlockedItemInfo_3-117_1",
                                              "unlockedItemInfo_6-110_1"});
  w.findAll();
  EXPECT_FALSE(w.active("Canvas/RewardClearUI"));  // the last find shows first
  w.seconds(1);
  ASSERT_TRUE(w.active("Canvas/RewardClearUI"));
  EXPECT_EQ(commits.states.size(), 2u) << "the clear and its reward in one commit\n" << commits.describe();
  EXPECT_TRUE(w.active("Canvas/RewardClearUI/Panel/Items/itemButton0"));
  EXPECT_TRUE(w.active("Canvas/RewardClearUI/Panel/Items/itemButton1"));
  EXPECT_FALSE(w.active("Canvas/RewardClearUI/Panel/Items/itemButton2"));
  EXPECT_TRUE(played(w.effects(), "clearAC"));
  EXPECT_EQ(w.store.GetInt("MiniGameClear_1-0", 0), 1);
  EXPECT_EQ(w.store.GetInt("itemReward_1-0", 0), 1);
  EXPECT_EQ(w.store.GetInt("NextMiniGame", 0), 1);
  // Here 0 means unlocked. The default of 1 makes a key that was never written fail the check.
  EXPECT_EQ(w.store.GetInt("unlockedItemInfo_3-117_1", 1), 0);
  EXPECT_EQ(w.store.GetInt("unlockedItemInfo_6-110_1", 1), 0);
  EXPECT_TRUE(owned(3, "117_1"));
  EXPECT_TRUE(owned(6, "110_1"));

  // Replay restarts the round under the same controller, so the game pointer is still used below:
  // the clock is back at 60 and point 1 counts as not found.
  ASSERT_TRUE(w.click("Canvas/RewardClearUI/Panel/Replay"));
  EXPECT_FALSE(w.active("Canvas/RewardClearUI"));
  EXPECT_EQ(w.text("Canvas/SafeArea/TopBar/Timer/Text"), "60");
  EXPECT_FALSE(game->Point(false, 1)->isComplete);
  w.effects();
  w.findAll();
  w.seconds(1);
  EXPECT_TRUE(w.active("Canvas/ClearUI"));
  EXPECT_FALSE(w.active("Canvas/RewardClearUI"));
  const auto effects = w.effects();
  EXPECT_FALSE(played(effects, "clearAC"));
  EXPECT_TRUE(played(effects, "clearAC2"));
  // Still 1: a second win of the same stage does not move the feed on to 2.
  EXPECT_EQ(w.store.GetInt("NextMiniGame", 0), 1);
}

// Stage 3 is won while the feed still stands at 0, so the clear is stored but NextMiniGame must
// not jump. The default of -1 tells a kept 0 from a missing key.
TEST(StageGame, ClearingAStageOutOfOrderLeavesTheFeedWhereItWas) {
  StageWorld w;
  w.store.SetInt("NextMiniGame", 0);
  ASSERT_TRUE(w.enter(3, 3, 0));
  w.findAll();
  w.seconds(1);
  EXPECT_TRUE(w.active("Canvas/RewardClearUI"));
  EXPECT_EQ(w.store.GetInt("NextMiniGame", -1), 0);
  EXPECT_EQ(w.store.GetInt("MiniGameClear_3-0", 0), 1);
}

TEST(StageGame, TheStageFailsWhenTheTimeRunsOutAndAReplayStartsAFullMinute) {
  StageWorld w;
  game::GameController* game = w.enter(2, 2, 0);
  ASSERT_TRUE(game);
  w.seconds(30);
  EXPECT_EQ(w.text("Canvas/SafeArea/TopBar/Timer/Text"), "30");
  w.effects();
  // 30 and 31 seconds make 61, one past the 60 the round starts with, so the last tick is
  // certainly over.
  w.seconds(31);
  EXPECT_TRUE(w.active("Canvas/FailedUI"));
  EXPECT_TRUE(played(w.effects(), "failAC"));
  EXPECT_FALSE(game->playable);
  EXPECT_EQ(w.store.GetInt("MiniGameClear_2-0", 0), 0);

  ASSERT_TRUE(w.click("Canvas/FailedUI/Panel/Replay"));
  EXPECT_FALSE(w.active("Canvas/FailedUI"));
  // Two seconds off a fresh 60 leave 58; an old chain counting alongside would have brought it to
  // 56.
  w.seconds(2);
  // One timer, not two: the old chain ended with the round.
  EXPECT_EQ(w.text("Canvas/SafeArea/TopBar/Timer/Text"), "58");
}

// Hearts empty from the highest number down: the first mistake takes Heart3, the second Heart2,
// the third Heart1. Only the third one starts the delayed failure.
TEST(StageGame, TheThirdWrongTouchEmptiesTheLastHeartAndFailsASecondLater) {
  StageWorld w;
  game::GameController* game = w.enter(1);
  ASSERT_TRUE(game);
  w.pressNothing();
  EXPECT_EQ(heartSprite(w, 3), "ui/icons/heart_empty");
  EXPECT_EQ(heartSprite(w, 2), "ui/icons/heart_full");
  // A difference pressed again once found is no mistake.
  w.press(3);
  w.press(3);
  // One mistake from three hearts leaves 2; the repeated press on point 3 took none.
  EXPECT_EQ(game->heartCnt, 2);
  w.pressNothing();
  // Emptied between the second and third mistake, so the time-up sound can only come from the
  // third.
  w.effects();
  w.pressNothing();
  EXPECT_EQ(game->heartCnt, 0);
  EXPECT_EQ(heartSprite(w, 1), "ui/icons/heart_empty");
  EXPECT_TRUE(played(w.effects(), "soundTimeUp"));
  EXPECT_FALSE(w.active("Canvas/FailedUI"));
  w.seconds(1.1);
  EXPECT_TRUE(w.active("Canvas/FailedUI"));
  // Nothing is left to lose, and the pictures take no more presses.
  w.pressNothing();
  // Stays at 0 instead of going to -1.
  EXPECT_EQ(game->heartCnt, 0);
}

// The wallet goes 2, 1, 0 over two hints. Each hint picks the lowest point neither found nor
// hinted, and marks it in both pictures at once.
TEST(StageGame, HintsComeFromTheWalletThenFromAVideo) {
  StageWorld w;
  w.store.SetInt("HintCount", 2);
  game::GameController* game = w.enter(1);
  ASSERT_TRUE(game);
  EXPECT_EQ(w.text(kHintLabel), "2");
  ASSERT_TRUE(w.click("Canvas/SafeArea/BottomBar/HintButton"));
  EXPECT_TRUE(w.active("Stage/Image A/Point (1)/hint"));
  EXPECT_TRUE(w.active("Stage/Image B/Point (1)/hint"));
  EXPECT_EQ(w.store.GetInt("HintCount", -1), 1);
  w.press(2);
  ASSERT_TRUE(w.click("Canvas/SafeArea/BottomBar/HintButton"));
  EXPECT_TRUE(w.active("Stage/Image A/Point (3)/hint"));  // 1 hinted, 2 found
  EXPECT_EQ(w.text(kHintLabel), "AD");

  // At 0 the button offers a video and charges nothing.
  ASSERT_TRUE(w.click("Canvas/SafeArea/BottomBar/HintButton"));
  EXPECT_TRUE(w.active("Canvas/PopupHint"));
  EXPECT_EQ(w.store.GetInt("HintCount", -1), 0);
  ASSERT_TRUE(w.click("Canvas/PopupHint/Panel/OK"));
  EXPECT_FALSE(w.active("Canvas/PopupHint"));
  // Both outcomes of the first request are accepted. After the notice the offer has been closed,
  // so the hint button and OK have to be clicked again before a video can be watched.
  if (w.active("Services/PopupCantShowAD")) {  // the first request finds no video yet
    w.click("Services/PopupCantShowAD/Panel/OK");
    w.seconds(1);
    ASSERT_TRUE(w.click("Canvas/SafeArea/BottomBar/HintButton"));
    ASSERT_TRUE(w.click("Canvas/PopupHint/Panel/OK"));
  }
  // Taken just before the video, to compare with the clock right after it and again once play
  // resumes.
  const std::string seconds = w.text("Canvas/SafeArea/TopBar/Timer/Text");
  ASSERT_TRUE(w.watchVideo());
  EXPECT_EQ(w.text("Canvas/SafeArea/TopBar/Timer/Text"), seconds) << "the round waits for the video";
  // A little over a second, so that at least one whole tick falls inside it.
  w.seconds(1.05);
  EXPECT_NE(w.text("Canvas/SafeArea/TopBar/Timer/Text"), seconds) << "and goes on after it";
  // The wallet was at 0, so after the video it holds exactly the bonus.
  EXPECT_EQ(w.store.GetInt("HintCount", -1), game->BonusHintCount);
  EXPECT_EQ(w.text(kHintLabel), std::to_string(game->BonusHintCount));
}

// The stage number and the badge's offer of a video follow the stored language.
TEST(StageGame, SpeaksTheStoredLanguage) {
  StageWorld w;
  // The language and the empty wallet are stored before entering, because the labels are checked
  // right after the scene has loaded. With 0 hints the badge shows the offer in place of a number.
  w.store.SetString("Language", "de");
  w.store.SetInt("HintCount", 0);
  ASSERT_TRUE(w.enter(1));
  EXPECT_EQ(w.text("Canvas/SafeArea/TopBar/StageNumber"), "LEVEL 1");
  EXPECT_EQ(w.text(kHintLabel), "VIDEO");
  EXPECT_EQ(w.text("Canvas/PopupHint/Panel/Title/Text"), "TIPP");
  // Entering the stage reads the language but must leave the stored code unchanged.
  EXPECT_EQ(w.key("Language"), "de");
}

TEST(StageGame, AHintWithNoPointLeftToShowCostsNothing) {
  StageWorld w;
  w.store.SetInt("HintCount", 150);
  game::GameController* game = w.enter(1);
  ASSERT_TRUE(game);
  EXPECT_EQ(w.text(kHintLabel), "99+");
  // Called directly, without the button. Five hints use up the five points and take the wallet
  // from 150 to 145; the sixth finds no point to show and must not bring it to 144.
  for (int i = 0; i < 5; ++i) game->showHint();
  EXPECT_EQ(w.store.GetInt("HintCount", -1), 145);
  game->showHint();
  EXPECT_EQ(w.store.GetInt("HintCount", -1), 145);
}

// The time scale belongs to the engine, not to the scene, so a way out that left it at 0 would
// freeze whatever screen comes next. Both the back key and the exit button are checked for that.
TEST(StageGame, PauseStopsTheClockAndEveryWayOutRunsItAgain) {
  StageWorld w;
  game::GameController* game = w.enter(1);
  ASSERT_TRUE(game);
  ASSERT_TRUE(w.click("Canvas/SafeArea/TopBar/PauseButton"));
  EXPECT_TRUE(w.active("Canvas/PausePanel"));
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);
  const std::string before = w.text("Canvas/SafeArea/TopBar/Timer/Text");
  w.seconds(3);
  EXPECT_EQ(w.text("Canvas/SafeArea/TopBar/Timer/Text"), before);
  w.back();  // the back key closes the pause panel: the game goes on
  EXPECT_FALSE(w.active("Canvas/PausePanel"));
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);

  // Leaving from the pause panel does not carry a stopped clock into the feed.
  ASSERT_TRUE(w.click("Canvas/SafeArea/TopBar/PauseButton"));
  ASSERT_TRUE(w.click("Canvas/PausePanel/Panel/Exit"));
  w.frames(2);
  EXPECT_EQ(w.scene(), "Story");
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST(StageGame, TheBackKeyAsksBeforeLeavingForTheFeed) {
  StageWorld w;
  ASSERT_TRUE(w.enter(1));
  // The key works as a toggle on the question: the first press opens it, the second closes it, and
  // the third opens it again for the OK that really leaves.
  w.back();
  EXPECT_TRUE(w.active("Canvas/PopupQuit"));
  w.back();
  EXPECT_FALSE(w.active("Canvas/PopupQuit"));
  w.back();
  ASSERT_TRUE(w.click("Canvas/PopupQuit/Panel/OK"));
  w.frames(1);
  EXPECT_EQ(w.scene(), "Story");
}

// Stages count from 1, so 0 is as unknown as 99. The third case has a valid stage but an unknown
// post, which shows that the two are looked up separately.
TEST(StageGame, AStageOrPostTheContentDoesNotHaveReturnsToTheFeed) {
  struct Case {
    int stage, category, num;
    const char* line;
  } cases[] = {{99, 1, 0, "stage 99 is not in the content"}, {0, 1, 0, "stage 0 is not in the content"},
               {2, 9, 4, "post 9-4 is not in the content"}};
  for (const Case& c : cases) {
    StageWorld w;
    test_support::LogCapture log;
    // The keys are written by hand and the scene loaded directly, since no playable round is
    // expected here.
    w.store.SetInt("Stage", c.stage);
    w.store.SetInt("miniGame_Category", c.category);
    w.store.SetInt("miniGame_Num", c.num);
    ASSERT_TRUE(w.load("MiniGame1"));
    w.frames(3);
    EXPECT_EQ(w.scene(), "Story") << c.line;
    EXPECT_TRUE(log.has("GameController", c.line)) << c.line;
    // A refused stage must not leave a clear behind for a post that does not exist.
    EXPECT_FALSE(w.store.HasKey("MiniGameClear_" + std::to_string(c.category) + "-" + std::to_string(c.num)));
  }
}

TEST(StageGame, TheBackKeyOnAResultPanelLeavesAsItsExitButtonDoes) {
  struct Case {
    const char* panel;
    bool rewardGiven;  // a clear shows CLEAR! instead of REWARD!
    bool fail;
  } cases[] = {{"Canvas/RewardClearUI", false, false}, {"Canvas/ClearUI", true, false}, {"Canvas/FailedUI", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    StageWorld w;
    // Has to be stored before entering: a reward already given is what turns the same win from the
    // reward panel into the plain one.
    if (c.rewardGiven) w.store.SetInt("itemReward_1-0", 1);
    ASSERT_TRUE(w.enter(1));
    if (c.fail)
      for (int i = 0; i < 3; ++i) w.pressNothing();
    else
      w.findAll();
    w.seconds(1.1);
    ASSERT_TRUE(w.active(c.panel));
    w.back();
    EXPECT_FALSE(w.active("Canvas/PopupQuit")) << "no question behind the panel";
    w.frames(2);
    EXPECT_EQ(w.scene(), "Story");
  }
}

// The win is stored at the last find, about a second before its panel. In that gap the round is
// already over, so mistakes, hints, the pause and the back key must all do nothing, or a won round
// could still be failed or stopped.
TEST(StageGame, TheLastFindEndsTheRoundBeforeItsPanelShows) {
  StageWorld w;
  w.store.SetInt("HintCount", 2);
  game::GameController* game = w.enter(1);
  ASSERT_TRUE(game);
  w.findAll();
  ASSERT_FALSE(w.active("Canvas/RewardClearUI"));
  // Kept even if the player leaves before the panel.
  EXPECT_EQ(w.store.GetInt("MiniGameClear_1-0", 0), 1);
  EXPECT_EQ(w.store.GetInt("itemReward_1-0", 0), 1);
  for (int i = 0; i < 3; ++i) w.pressNothing();
  EXPECT_EQ(game->heartCnt, 3);
  // The click itself lands, as the button is still there, but it must neither open the offer nor
  // spend a hint; the 2 at the end confirms it.
  ASSERT_TRUE(w.click("Canvas/SafeArea/BottomBar/HintButton"));
  EXPECT_FALSE(w.active("Canvas/PopupHint"));
  ASSERT_TRUE(w.click("Canvas/SafeArea/TopBar/PauseButton"));
  EXPECT_FALSE(w.active("Canvas/PausePanel"));
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  w.back();
  EXPECT_FALSE(w.active("Canvas/PopupQuit"));
  w.seconds(1.2);
  EXPECT_TRUE(w.active("Canvas/RewardClearUI"));
  EXPECT_FALSE(w.active("Canvas/FailedUI"));
  EXPECT_EQ(w.store.GetInt("HintCount", -1), 2);
}

// Stage 1 moves the flower from (380, 210) to (250, 80), in picture pixels from the centre.
TEST(StageGame, AMovedPropIsFoundAtItsOldOrNewPlaceButNotBetween) {
  StageWorld w;
  game::GameController* game = w.enter(1);
  ASSERT_TRUE(game);
  // Turns picture pixels into a world position at 100 pixels to the unit, scaled as the picture
  // is: (380, 210) at scale 1 lies 3.8 right of and 2.1 above its centre.
  auto worldAt = [&](bool twin, eng::Vec2 px) {
    eng::GameObject* pic = w.world.Find(twin ? "Stage/Image B" : "Stage/Image A");
    const eng::Vec3 o = pic->position();
    const float s = pic->lossyScale().x;
    return eng::Vec2{o.x + px.x / 100 * s, o.y + px.y / 100 * s};
  };
  // The last place, (315, 145), is the midpoint of the two: (380 + 250) / 2 and (210 + 80) / 2.
  // One area stretched over both places would wrongly accept it.
  struct Case {
    bool twin;
    eng::Vec2 px;
    bool finds;
  } cases[] = {{false, {380, 210}, true}, {false, {250, 80}, true}, {true, {380, 210}, true},
               {true, {250, 80}, true},   {false, {315, 145}, false}, {true, {315, 145}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.twin ? "B" : "A") + " at " + std::to_string(c.px.x) + " " + std::to_string(c.px.y));
    // Puts the flower back to not found, so that an earlier case cannot make this one pass.
    game->Replay();
    w.frames(1);
    w.ray()->PressAt(worldAt(c.twin, c.px));
    w.frames(1);
    // Picture A's point is read even when B was pressed: a find in either picture completes it.
    EXPECT_EQ(game->Point(false, 4)->isComplete, c.finds);
  }
}

TEST(StageGame, ThePausePanelHidesThePictures) {
  StageWorld w;
  ASSERT_TRUE(w.enter(1));
  // Found before the pause, so the last check can show that its mark comes back with the pictures.
  w.press(2);
  ASSERT_TRUE(w.click("Canvas/SafeArea/TopBar/PauseButton"));
  EXPECT_FALSE(w.active("Stage/Image A"));
  EXPECT_FALSE(w.active("Stage/Image B"));
  ASSERT_TRUE(w.click("Canvas/PausePanel/Panel/Resume"));
  EXPECT_TRUE(w.active("Stage/Image A"));
  EXPECT_TRUE(w.active("Stage/Image B/Point (2)/correct"));
}
