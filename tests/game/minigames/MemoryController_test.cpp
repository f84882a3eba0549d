/*
 * Plays the memory quiz from its rule popup to its result and checks the score, the pay, the day's
 * play count and what each early way out leaves behind. The Quiz fixture loads the scene, keeps
 * its controller and works the screen by clicks, so enter comes first, then start, then the
 * answers. An answer opens a pause of about a second before the next piece or the result appears,
 * and the tests wait it out or probe it with touches. The last test also loads the card matching
 * screen to compare the titles in the stored language.
 */
#include "game/minigames/MemoryController.hpp"

#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "game/hub/HubWorld.hpp"

using game::MemoryController;

namespace {

const std::string kBoard = "Canvas/SafeArea/Board";
// Built from kBoard, so it has to stay below it: strings at this level are initialised in the
// order they are written.
const std::string kGrid = kBoard + "/QuestArea/QuestsGrid";

struct Quiz : test_support::HubWorld {
  MemoryController* quiz = nullptr;
  // A failed ASSERT in these helpers leaves only the helper; the test that called it goes on.
  void enter() {
    ASSERT_TRUE(load("MemoryTest"));
    quiz = MemoryController::instance();
    ASSERT_NE(quiz, nullptr);
  }
  // The rule popup's start, then the touch that ends the remembering phase.
  void start() {
    ASSERT_TRUE(click("Canvas/Rule/Panel/StartButton"));
    ASSERT_TRUE(active(kBoard + "/CardsGrid/Card1"));
    ASSERT_TRUE(click(kBoard + "/NextButton"));
    seconds(0.6);
    ASSERT_TRUE(active(kGrid));
  }
  // Tells whether the click landed, not whether the answer was right: touches the quiz ignores
  // return true as well. The position is also the name of the piece in the grid.
  bool answer(int position) { return click(kGrid + "/" + std::to_string(position)); }
  // Right answers in a row: after k of them the new piece is picture k + 2.
  void rightAnswers(int n) {
    // Must begin on a fresh quiz, because k counts from the first question: the picks are 2, 3, 4
    // and so on. Each wait outlasts the pause, without which the next touch would be ignored.
    for (int k = 0; k < n; ++k) {
      ASSERT_TRUE(answer(k + 2)) << k;
      seconds(1.05);
    }
  }
  int pieces() {
    int n = 0;
    for (const auto& c : world.Find(kGrid)->children()) n += c->activeSelf() ? 1 : 0;
    return n;
  }
};

}  // namespace

// Three right answers show 3 + 3 = 6 pieces, then a wrong one ends the quiz at 300 points and 200
// coins. The 46th right answer ends it by itself with 48 pieces, as no further one is added. The
// cases at 45 and 46 sit on either side of the full pay.
TEST(MemoryQuizScreen, TheRightAnswersInARowPayTheirBandAndCountOnePlay) {
  struct Case {
    int rights;  // then a wrong answer, unless all 46 were right
    const char* score;
    int coins;
  } cases[] = {{0, "0", 100}, {3, "300", 200}, {45, "4500", 2400}, {46, "4600", 3000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rights);
    Quiz q;
    // A starting sum other than 0 shows that the pay is added to the wallet and does not replace
    // it.
    q.store.SetInt("CoinAmount", 1000);
    q.enter();
    q.start();
    q.rightAnswers(c.rights);
    if (c.rights < 46) {
      EXPECT_EQ(q.pieces(), c.rights + 3);
      ASSERT_TRUE(q.answer(0)) << "picture 0 was shown from the start: never the new one";
      q.seconds(1.05);
    } else {
      EXPECT_EQ(q.pieces(), 48);
    }
    ASSERT_TRUE(q.active("Canvas/Result"));
    EXPECT_EQ(q.text("Canvas/Result/Panel/Score"), c.score);
    EXPECT_EQ(q.text("Canvas/Result/Panel/Reward/Amount"), "X" + std::to_string(c.coins));
    EXPECT_EQ(q.text("Canvas/Result/Panel/HighScore"), std::string("HIGH SCORE ") + c.score);
    EXPECT_EQ(q.store.GetInt("CoinAmount"), 1000 + c.coins);
    EXPECT_EQ(q.store.SavedValue("20250314Work2Count"), eng::StoreValue(int32_t(1)));
    EXPECT_EQ(q.store.SavedValue("lastWorkDayTime"), eng::StoreValue(std::string("2025031409")));
    EXPECT_EQ(q.store.HasKey("MemoryTest_HighScore"), c.rights > 0) << "a score of 0 does not beat the default best";
    if (c.rights > 0) EXPECT_EQ(q.store.GetFloat("MemoryTest_HighScore"), c.rights * 100.0f);

    // The result once more, then its button: one pay, one play.
    q.quiz->ShowResult();
    // Asks for the pay directly with the same score, after it has already been given; the wallet
    // must not grow again.
    q.quiz->SetReward(q.quiz->quiz.Score());
    ASSERT_TRUE(q.click("Canvas/Result/Panel/OK"));
    EXPECT_EQ(q.scene(), "Work 1");
    EXPECT_EQ(q.store.GetInt("CoinAmount"), 1000 + c.coins);
    EXPECT_EQ(q.store.GetInt("20250314Work2Count"), 1);
  }
}

TEST(MemoryQuizScreen, TouchesDuringThePauseAfterAnAnswerChangeNothing) {
  Quiz q;
  q.enter();
  q.start();
  q.effects();
  ASSERT_TRUE(q.answer(2));
  EXPECT_EQ(q.effects(), std::vector<std::string>{"fx one-shot soundCorrect"});
  // Picture 0 is never the new one, so if this touch counted, the quiz would end here and show its
  // result.
  ASSERT_TRUE(q.answer(0)) << "a wrong piece while the right answer's pause runs";
  ASSERT_TRUE(q.answer(1));
  q.seconds(1.05);
  EXPECT_FALSE(q.active("Canvas/Result"));
  EXPECT_EQ(q.quiz->quiz.correctCnt, 1);
  EXPECT_EQ(q.pieces(), 4);
  EXPECT_EQ(q.text("Canvas/SafeArea/TopBar/Ribbon/LevelText"), "ROUND 2");
  EXPECT_EQ(q.effects(), std::vector<std::string>{"fx one-shot soundShuffle"}) << "the ignored touches make no sound";
  // The pause is over and picture 3 is now the new piece, so touches count again.
  ASSERT_TRUE(q.answer(3));
  q.seconds(1.05);
  EXPECT_EQ(q.quiz->quiz.correctCnt, 2);
  ASSERT_TRUE(q.answer(1));
  // Between the last answer and its result neither the back key nor the pause can leave unpaid.
  q.back();
  EXPECT_FALSE(q.active("Canvas/PopupQuit"));
  q.click("Canvas/SafeArea/TopBar/PauseButton");
  EXPECT_FALSE(q.active("Canvas/PauseCanvas"));
  q.seconds(1.05);
  EXPECT_TRUE(q.active("Canvas/Result"));
  EXPECT_EQ(q.store.GetInt("20250314Work2Count"), 1);
  // Everything since the last reading, in order. The back key and the pause button add no sound of
  // their own.
  EXPECT_EQ(q.effects(), (std::vector<std::string>{"fx one-shot soundCorrect", "fx one-shot soundShuffle",
                                                   "fx one-shot soundWrong2", "fx one-shot soundGameOver"}));
}

TEST(MemoryQuizScreen, LeavingBeforeTheEndPaysNothingAndLeavesTheClockRunning) {
  enum class Way { RuleClose, PauseLeave, QuitPopup };
  for (Way way : {Way::RuleClose, Way::PauseLeave, Way::QuitPopup}) {
    SCOPED_TRACE(static_cast<int>(way));
    Quiz q;
    q.store.SetInt("CoinAmount", 50);
    q.enter();
    if (way == Way::RuleClose) {
      ASSERT_TRUE(q.click("Canvas/Rule/Panel/Close"));
    } else {
      q.start();
      q.rightAnswers(2);
      if (way == Way::PauseLeave) {
        ASSERT_TRUE(q.click("Canvas/SafeArea/TopBar/PauseButton"));
        EXPECT_EQ(eng::Time::timeScale(), 0);
        // Picture 4 is the right answer after two, so if the paused touch counted, the total would
        // become 3.
        q.answer(4);
        q.seconds(1.1);
        EXPECT_EQ(q.quiz->quiz.correctCnt, 2) << "a touch while paused counts nothing";
        ASSERT_TRUE(q.click("Canvas/PauseCanvas/Panel/Leave"));
      } else {
        q.back();
        ASSERT_TRUE(q.active("Canvas/PopupQuit"));
        ASSERT_TRUE(q.click("Canvas/PopupQuit/Panel/OK"));
      }
    }
    q.frames(1);
    EXPECT_EQ(q.scene(), "Work 1");
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_EQ(q.store.GetInt("CoinAmount"), 50);
    // The job screen it returns to writes the day's counts; the quiz left early adds no play.
    EXPECT_EQ(q.store.GetInt("20250314Work2Count", 0), 0);
  }
}

TEST(MemoryQuizScreen, ThePauseMenuHoldsTheGameAndTheBackKeyClosesIt) {
  Quiz q;
  q.enter();
  q.start();
  ASSERT_TRUE(q.answer(2));
  ASSERT_TRUE(q.click("Canvas/SafeArea/TopBar/PauseButton"));
  // Twice the length of the answer's pause, yet the fourth piece must not come: that wait runs on
  // the stopped clock. It ends only after the back key has closed the menu.
  q.seconds(2);
  EXPECT_EQ(q.pieces(), 3) << "the next question waits while paused";
  q.back();
  EXPECT_FALSE(q.active("Canvas/PauseCanvas"));
  EXPECT_EQ(eng::Time::timeScale(), 1);
  q.seconds(1.05);
  EXPECT_EQ(q.pieces(), 4);
  EXPECT_TRUE(q.answer(3));
}

// In English both screens have the same title, so only the other languages tell them apart. The
// codes "kr" and "jp" are the game's own and must be kept as stored, not turned into other
// spellings.
TEST(JobGameScreens, SpeakTheStoredLanguageAndKeepTheStoredCode) {
  struct Case {
    const char* code;
    const char* quizTitle;
    const char* cardsTitle;
  } cases[] = {{"kr", "새 의상 찾기", "카드뒤집기"}, {"jp", "新しい服さがし", "カードめくり"},
               {"en", "Memory Game", "Memory Game"}, {"de", "Modegedächtnis", "Kartenpaare"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    Quiz q;
    q.store.SetString("Language", c.code);
    q.enter();
    EXPECT_EQ(q.text("Canvas/Rule/Panel/Title/Text"), c.quizTitle);
    ASSERT_TRUE(q.load("MatchingGame"));
    EXPECT_EQ(q.text("Canvas/Rule/Panel/Title/Text"), c.cardsTitle);
    EXPECT_EQ(q.key("Language"), c.code);
  }
}
