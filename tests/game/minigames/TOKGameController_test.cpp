/*
 * Plays the card-matching scene through its buttons and reads back the labels, the stored keys and
 * the controller's rules. The Cards fixture drives it all: enter() loads the scene and sets the
 * controller pointer that the pair and round helpers use, so it comes first. start() then
 * dismisses the rule popup, under which the time scale is 0 and no round can run. From there a
 * test turns cards by name and moves time on with seconds(), and the waits matter because taps are
 * ignored while two cards are being compared.
 */
#include "game/minigames/TOKGameController.hpp"

#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "engine/ui/Animator.hpp"
#include "game/hub/HubWorld.hpp"

using game::TwoOfAKindGame::TOKGameController;

namespace {

// Cards sit under this path as "Card", the pair number from 0 and the letter A or B, so Card0A and
// Card0B match.
const std::string kGrid = "Canvas/SafeArea/Board/CardArea/CardsGrid";

struct Cards : test_support::HubWorld {
  TOKGameController* game = nullptr;
  // The helpers that assert return void because a gtest ASSERT leaves its function with a bare
  // return.
  void enter() {
    ASSERT_TRUE(load("MatchingGame"));
    game = TOKGameController::instance();
    ASSERT_NE(game, nullptr);
  }
  void start() { ASSERT_TRUE(click("Canvas/Rule/Panel/StartButton")); }
  eng::ui::Button* card(const std::string& name) {
    eng::GameObject* go = world.Find(kGrid + "/Card" + name);
    return go ? go->GetComponent<eng::ui::Button>() : nullptr;
  }
  bool faceUp(const std::string& name) { return !active(kGrid + "/Card" + name + "/CardFront/CardBack"); }
  // Both cards of every pair of the round, one try after another: the round is then being
  // cleared away for the next one.
  void findPairs() {
    // Half the cards is the number of pairs: the 8 cards of round 1 give k from 0 to 3.
    const int pairs = static_cast<int>(game->cards().size() / 2);
    for (int k = 0; k < pairs; ++k) {
      ASSERT_TRUE(click(kGrid + "/Card" + std::to_string(k) + "A"));
      ASSERT_TRUE(click(kGrid + "/Card" + std::to_string(k) + "B"));
      // The pair has to be settled before the next tap, or that tap would be dropped as a third
      // card.
      seconds(0.75);
    }
  }
  void clearRound() {
    findPairs();
    // Together with the 0.75 seconds after the last pair, this is long enough for the next round
    // to be dealt.
    seconds(1.1);
    ASSERT_EQ(scene(), "MatchingGame");
  }
  std::string round() { return text("Canvas/SafeArea/TopBar/Ribbon/LevelText"); }
};

}  // namespace

TEST(CardGameScreen, FiveRoundsClearedWinAndPay) {
  Cards c;
  c.store.SetInt("CoinAmount", 0);
  c.enter();
  c.start();
  for (int round = 1; round <= 5; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(c.text("Canvas/SafeArea/TopBar/Ribbon/LevelText"), "ROUND " + std::to_string(round));
    // The rounds deal 8, 12, 16, 20 and 24 cards, which makes 4 + 6 + 8 + 10 + 12 = 40 pairs. At
    // 100 points a pair that is the 4000 expected below.
    EXPECT_EQ(c.game->cards().size(), static_cast<size_t>(2 * (2 + 2 * round)));
    c.clearRound();
  }
  c.seconds(0.6);
  ASSERT_TRUE(c.active("Canvas/Result/Panel/Victory"));
  EXPECT_FALSE(c.active("Canvas/Result/Panel/GameOver"));
  EXPECT_EQ(c.text("Canvas/Result/Panel/Score"), "4000");
  EXPECT_EQ(c.text("Canvas/Result/Panel/Reward/Amount"), "X1600");
  // The balance was set to 0 before the game, so it equals the reward; the same check after
  // leaving shows that going back does not pay again.
  EXPECT_EQ(c.store.GetInt("CoinAmount"), 1600);
  EXPECT_EQ(c.store.GetFloat("MatchingGame_HighScore"), 4000);
  EXPECT_EQ(c.store.SavedValue("20250314Work1Count"), eng::StoreValue(int32_t(1)));
  EXPECT_EQ(c.store.SavedValue("lastWorkDayTime"), eng::StoreValue(std::string("2025031409")));
  c.seconds(2);
  EXPECT_EQ(c.text("Canvas/SafeArea/Board/Hud/ScoreText"), "4000") << "the label catches up with the score";
  c.back();
  EXPECT_EQ(c.scene(), "Work 1");
  EXPECT_EQ(c.store.GetInt("CoinAmount"), 1600);
}

// While a cleared round makes way for the next, the pause button, the back key and the back
// button act as they do in the round: the pause and the question hold the next round back.
TEST(CardGameScreen, BetweenRoundsThePauseAndTheBackKeyAct) {
  enum class Press { PauseButton, BackKey, BackButton };
  for (Press press : {Press::PauseButton, Press::BackKey, Press::BackButton}) {
    SCOPED_TRACE(static_cast<int>(press));
    Cards c;
    c.enter();
    c.start();
    // findPairs() stops short of the next deal, so the label still reads ROUND 1 and the press
    // lands in the gap between rounds.
    c.findPairs();
    ASSERT_EQ(c.round(), "ROUND 1");
    if (press == Press::BackButton) {
      ASSERT_TRUE(c.click("Canvas/SafeArea/TopBar/BackButton"));
      c.frames(1);
      EXPECT_EQ(c.scene(), "Work 1");
      continue;
    }
    if (press == Press::PauseButton) {
      ASSERT_TRUE(c.click("Canvas/SafeArea/TopBar/PauseButton"));
      EXPECT_TRUE(c.active("Canvas/PauseCanvas"));
    } else {
      c.back();
      EXPECT_TRUE(c.active("Canvas/PopupQuit"));
    }
    const auto left = c.game->rules.timeLeft;
    // Three seconds is far more than the 1.1 that bring round 2 once play resumes, so an unchanged
    // label means the deal is really held.
    c.seconds(3);
    EXPECT_EQ(c.game->rules.timeLeft, left);
    EXPECT_EQ(c.round(), "ROUND 1") << "the next round waits";
    if (press == Press::PauseButton) ASSERT_TRUE(c.click("Canvas/PauseCanvas/Panel/Resume"));
    else c.back();
    c.seconds(1.1);
    EXPECT_EQ(c.round(), "ROUND 2");
    EXPECT_EQ(c.game->cards().size(), 12u);
  }
}

TEST(CardGameScreen, TheClockRunningOutEndsTheGameAndAPlayOfTheDayAddsUp) {
  Cards c;
  c.store.SetInt("CoinAmount", 0);
  // The stored count belongs to the same day as the game about to be played, so the play raises it
  // from 2 to 3 instead of starting again at 1.
  c.store.SetInt("20250314Work1Count", 2);
  c.store.SetString("lastWorkDayTime", "2025031408");
  c.enter();
  c.seconds(5);
  EXPECT_EQ(c.text("Canvas/SafeArea/Board/Hud/TimerIcon/Text"), "60") << "no time passes under the rule popup";
  c.start();
  ASSERT_TRUE(c.click(kGrid + "/Card0A"));
  ASSERT_TRUE(c.click(kGrid + "/Card0B"));
  c.seconds(57);
  EXPECT_FALSE(c.active("Canvas/Result"));
  // 57 + 3.8 = 60.8 seconds since the start, just past the 60 on the clock, with a little left for
  // the result to appear.
  c.seconds(3.8);
  ASSERT_TRUE(c.active("Canvas/Result/Panel/GameOver"));
  EXPECT_EQ(c.text("Canvas/SafeArea/Board/Hud/TimerIcon/Text"), "0");
  EXPECT_EQ(c.text("Canvas/Result/Panel/Score"), "100");
  EXPECT_EQ(c.text("Canvas/Result/Panel/Reward/Amount"), "X100");
  EXPECT_EQ(c.store.GetInt("CoinAmount"), 100);
  EXPECT_EQ(c.store.GetInt("20250314Work1Count"), 3);
  EXPECT_EQ(c.key("lastWorkDayTime"), "2025031409");
  // Either outcome passes: the button refuses the tap, or it takes the tap and the card stays face
  // down.
  EXPECT_FALSE(c.click(kGrid + "/Card1A") && c.faceUp("1A")) << "no card turns after the end";
}

TEST(CardGameScreen, TapsWhileTwoCardsAreOpenAreIgnored) {
  Cards c;
  c.enter();
  c.start();
  // Reading the effects also empties the list, so the later checks see only the sounds made since
  // the previous read.
  c.effects();
  // Click() is called on the buttons directly so that no frame passes between the four taps. The
  // second tap on 0A neither flips it again nor counts as the second card, which is why two flip
  // sounds are expected.
  c.card("0A")->Click();
  c.card("0A")->Click();
  c.card("1A")->Click();
  c.card("2A")->Click();  // a third card in the same frame
  c.frames(15);
  EXPECT_EQ(c.effects(), (std::vector<std::string>{"fx one-shot soundFlip", "fx one-shot soundFlip"}));
  EXPECT_TRUE(c.faceUp("0A"));
  EXPECT_TRUE(c.faceUp("1A"));
  EXPECT_FALSE(c.faceUp("2A"));
  c.card("2A")->Click();  // while the two are compared
  c.seconds(0.8);
  EXPECT_FALSE(c.faceUp("0A")) << "not a pair: both turn back";
  EXPECT_FALSE(c.faceUp("2A"));
  EXPECT_EQ(c.game->rules.score, 0);
  EXPECT_EQ(c.effects(), std::vector<std::string>{"fx one-shot soundWrong"});
  ASSERT_TRUE(c.click(kGrid + "/Card2A"));
  c.frames(15);
  EXPECT_TRUE(c.faceUp("2A")) << "the next try takes taps again";
}

TEST(CardGameScreen, ThePauseStopsTheClockAndLeavingRestoresIt) {
  enum class Way { RuleClose, PauseLeave, QuitPopup };
  for (Way way : {Way::RuleClose, Way::PauseLeave, Way::QuitPopup}) {
    SCOPED_TRACE(static_cast<int>(way));
    Cards c;
    c.store.SetInt("CoinAmount", 0);
    c.enter();
    EXPECT_EQ(eng::Time::timeScale(), 0) << "nothing moves under the rule popup";
    if (way == Way::RuleClose) {
      ASSERT_TRUE(c.click("Canvas/Rule/Panel/Close"));
    } else {
      c.start();
      c.seconds(10);
      if (way == Way::PauseLeave) {
        ASSERT_TRUE(c.click("Canvas/SafeArea/TopBar/PauseButton"));
      } else {
        c.back();
        ASSERT_TRUE(c.active("Canvas/PopupQuit"));
      }
      const double left = c.game->rules.timeLeft;
      c.seconds(5);
      EXPECT_EQ(c.game->rules.timeLeft, left);
      if (way == Way::PauseLeave) {
        ASSERT_TRUE(c.click("Canvas/PauseCanvas/Panel/Leave"));
      } else {
        c.back();  // the key closes the question and the clock goes on
        EXPECT_EQ(eng::Time::timeScale(), 1);
        c.back();
        ASSERT_TRUE(c.click("Canvas/PopupQuit/Panel/OK"));
      }
    }
    c.frames(1);
    EXPECT_EQ(c.scene(), "Work 1");
    // The time scale is not tied to one scene, so leaving at 0 would freeze the scene that
    // follows.
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_EQ(c.store.GetInt("CoinAmount"), 0);
    EXPECT_EQ(c.store.GetInt("20250314Work1Count", 0), 0) << "a game left early adds no play";
  }
}
