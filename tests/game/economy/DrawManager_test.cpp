/*
 * Plays the lucky-draw scene through its own buttons and compares what the screen shows with what
 * the store holds. Draw.enterDraw loads the scene and fetches its DrawManager; start() presses the
 * machine and confirms, and game time is then stepped to the result popup at four seconds and the
 * prize at five. The prize is credited at the confirm, so the tests read DrawNum and the balances
 * straight after start() and use the popup only to check what is displayed. Balances, language and
 * day entries have to be in the store before enterDraw.
 */
#include "game/economy/DrawManager.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "EconomyWorld.hpp"
#include "support/CommitWatch.hpp"
#include "game/economy/DrawTable.hpp"

using game::Currency;
using game::DrawManager;
using test_support::EconomyWorld;

namespace {

const std::string kMachine = "Canvas/SafeArea/Panel/Machine/";
const std::string kCost = "Canvas/SafeArea/Panel/CostPlate/Text";
const std::string kBadge = kMachine + "RemainingCount";

// dm is null until enterDraw runs and belongs to the scene loaded then, so a test that returns to
// the scene goes through enterDraw again before using it.
struct Draw : EconomyWorld {
  DrawManager* dm = nullptr;
  void enterDraw() {
    enter("LuckyDraw");
    dm = DrawManager::instance();
    // A failed ASSERT returns from this helper only. The test itself carries on, which is worth
    // knowing when a load failure is followed by a crash on dm.
    ASSERT_NE(dm, nullptr);
  }
  // A press on the machine and the confirm.
  bool start() { return press(kMachine + "draw_btn") && active("Canvas/PopupDrawStart") && click("Canvas/PopupDrawStart/Panel/OK"); }
  // A whole draw: the machine, the result popup at four seconds, its confirm after the credit.
  bool drawOnce() {
    // start() only reports that the confirm was clicked. A refused draw gets that far too, so
    // drawing() tells whether the machine really began.
    if (!start() || !dm->drawing()) return false;
    // 5.2 seconds is past the moment the prize comes out; before that the OK button does not
    // answer.
    seconds(5.2);
    return active("Canvas/DrawResult") && click("Canvas/DrawResult/Stage/OK");
  }
};

// What the result popup shows: the currency its picture names and the amount after "X".
std::pair<Currency, int> shownPrize(Draw& d) {
  const std::string picture = d.sprite("Canvas/DrawResult/Stage/Prize");
  const std::string amount = d.text("Canvas/DrawResult/Stage/Amount");
  // The colour pass is the fallback for an unmatched name, so the check below makes sure that such
  // a picture really names a pass.
  Currency c = picture.find("coin") != std::string::npos    ? Currency::Coin
               : picture.find("jewel") != std::string::npos ? Currency::Jewel
               : picture.find("hint") != std::string::npos  ? Currency::Hint
                                                            : Currency::ColorPass;
  EXPECT_TRUE(picture.find("pass") != std::string::npos || c != Currency::ColorPass) << picture;
  EXPECT_EQ(amount.rfind("X", 0), 0u) << amount;
  // std::stoi skips leading blanks, so "X 5" and "X5" both give 5. A text without digits throws
  // and fails the test.
  return {c, std::stoi(amount.substr(1))};
}

}  // namespace

TEST(LuckyDraw, AFreeDrawThenThreePaidThenTheEndOfTheDay) {
  Draw d;
  d.wallet(5000, 0, 3, 0);
  d.enterDraw();
  EXPECT_EQ(d.text(kCost), "FREE");
  EXPECT_FALSE(d.active(kBadge));
  EXPECT_EQ(d.key("BeforeScene"), "LuckyDraw");
  EXPECT_EQ(d.key("lastDrawDay"), "2025031409");

  int paid = 0;
  std::map<Currency, int> won;
  // The labels are the draws left after each round. The first round is free and the other three
  // cost 500, so paid ends at 1500.
  for (const char* left : {"3", "2", "1", "0"}) {
    SCOPED_TRACE(left);
    const int before = d.coins();
    ASSERT_TRUE(d.start());
    if (std::string(left) != "3") paid += 500;
    // The price and a coin prize land in the same step. From 5000 coins, a paid draw that wins 500
    // coins leaves 5000 again, while one that wins jewels leaves 4500.
    EXPECT_EQ(d.coins(), before - (std::string(left) == "3" ? 0 : 500) +
                             (game::DrawPrizeOf(d.dm->DrawNum).currency == Currency::Coin ? game::DrawPrizeOf(d.dm->DrawNum).amount : 0))
        << "paid and credited at the draw";
    EXPECT_TRUE(d.active(kBadge));
    EXPECT_EQ(d.text(kBadge + "/Text"), left);
    EXPECT_EQ(d.text(kCost), "500");
    EXPECT_FALSE(d.active("Canvas/SafeArea/BottomBar/BackButton")) << "no way out by the button mid-draw";
    d.seconds(4.1);
    ASSERT_TRUE(d.active("Canvas/DrawResult"));
    const auto [currency, amount] = shownPrize(d);
    won[currency] += amount;
    // 4.1 and 1.1 seconds add up to 5.2, past the prize, when the way out is open again and the OK
    // can be clicked.
    d.seconds(1.1);
    EXPECT_TRUE(d.active("Canvas/SafeArea/BottomBar/BackButton"));
    ASSERT_TRUE(d.click("Canvas/DrawResult/Stage/OK"));
    EXPECT_EQ(d.dm->ani_Machine->currentState(), "Machine_idle");
  }
  EXPECT_EQ(d.coins(), 5000 - paid + won[Currency::Coin]);
  EXPECT_EQ(d.jewels(), won[Currency::Jewel]);
  EXPECT_EQ(d.hints(), 3 + won[Currency::Hint]);
  EXPECT_EQ(d.passes(), won[Currency::ColorPass]);
  // The day's entry runs down, not up: 3 after the free draw, 0 after the last paid one. The next
  // date starts at 4 under its own key.
  EXPECT_EQ(d.store.SavedValue("20250314_DrawCount"), eng::StoreValue(int32_t(0)));

  const int coins = d.coins();
  // The popup still opens and takes the confirm with no draws left; the refusal comes after it, as
  // an alert, and the coins stay as they were.
  ASSERT_TRUE(d.start());
  EXPECT_TRUE(d.active("Canvas/PopupAlert"));
  EXPECT_EQ(d.text("Canvas/PopupAlert/Panel/Content"), "You've used all of your chances today.\nPlease use it again tomorrow.");
  EXPECT_EQ(d.coins(), coins);

  d.clock->jump(86400);
  d.enterDraw();
  EXPECT_EQ(d.text(kCost), "FREE") << "a new date";
  EXPECT_EQ(d.store.GetInt("20250315_DrawCount"), 4);
}

// A crash at any moment of a draw finds it whole or not begun: the price, the day's count and
// the prize are one commit, free draw or paid.
TEST(LuckyDraw, ADrawIsOneCommit) {
  Draw d;
  d.wallet(5000, 0, 3, 0);
  d.enterDraw();
  for (const char* which : {"free", "paid"}) {
    // A fresh watch for each draw. The count is among the keys, so a draw changes the watched
    // state whatever it wins, and two states mean one before and one after. Paying and crediting
    // in separate saves would show a third.
    test_support::CommitWatch commits(d.store, {"CoinAmount", "JewelAmount", "HintCount", "ColorPassAmount",
                                                "20250314_DrawCount", "lastDrawDay"});
    ASSERT_TRUE(d.drawOnce()) << which;
    EXPECT_EQ(commits.states.size(), 2u) << which << "\n" << commits.describe();
  }
}

TEST(LuckyDraw, TooFewCoinsForAPaidDrawTakesNothingAndOffersTheShop) {
  Draw d;
  d.wallet(499, 0, 3, 0);
  // An earlier visit on the same date, at hour 08, that used the free draw: 3 of 4 are left and
  // the next one costs 500, one coin more than the wallet holds.
  d.store.SetString("lastDrawDay", "2025031408");
  d.store.SetInt("20250314_DrawCount", 3);
  d.enterDraw();
  EXPECT_EQ(d.text(kBadge + "/Text"), "3");
  ASSERT_TRUE(d.start());
  EXPECT_TRUE(d.active("Canvas/PopupLackCoin"));
  EXPECT_EQ(d.text("Canvas/PopupLackCoin/Panel/Content"), "There are not enough coins.");
  EXPECT_FALSE(d.dm->drawing());
  EXPECT_EQ(d.coins(), 499);
  EXPECT_EQ(d.store.GetInt("20250314_DrawCount"), 3);
  ASSERT_TRUE(d.click("Canvas/PopupLackCoin/Panel/Charge"));
  EXPECT_EQ(d.scene(), "Shop");
  d.back();
  EXPECT_EQ(d.scene(), "LuckyDraw");
}

TEST(LuckyDraw, LeavingMidDrawKeepsThePrizeCreditedOnce) {
  struct Case {
    const char* when;
    double after;  // seconds into the draw
  } cases[] = {{"while the handle turns", 1.0}, {"as soon as the prize is out", 5.1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    Draw d;
    d.wallet(0, 0, 3, 0);
    d.enterDraw();
    ASSERT_TRUE(d.start());
    // Read before leaving, while the manager is still there. The row tells which of the four
    // balances should have moved; the hints start from 3.
    const game::DrawPrizeRow& row = game::DrawPrizeOf(d.dm->DrawNum);
    const int credited[] = {d.coins(), d.jewels(), d.hints(), d.passes()};
    const int expected[] = {row.currency == Currency::Coin ? row.amount : 0, row.currency == Currency::Jewel ? row.amount : 0,
                            3 + (row.currency == Currency::Hint ? row.amount : 0),
                            row.currency == Currency::ColorPass ? row.amount : 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(credited[i], expected[i]) << "credited at the draw: " << i;
    d.seconds(c.after);
    d.back();  // closes the result if it is open, else asks
    // After one second the first back already asks. After 5.1 it closes the result instead, so a
    // second one is needed to reach the question.
    if (!d.active("Canvas/PopupBack")) d.back();
    ASSERT_TRUE(d.click("Canvas/PopupBack/Panel/OK"));
    EXPECT_EQ(d.scene(), "Home");
    // Longer than a whole draw, so a credit still waiting on a timer would have come through by
    // now.
    d.seconds(6);
    const int after[] = {d.coins(), d.jewels(), d.hints(), d.passes()};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(after[i], expected[i]) << "nothing more: " << i;
    d.enterDraw();
    EXPECT_EQ(d.text(kBadge + "/Text"), "3") << "the draw was used";
  }
}

TEST(LuckyDraw, TheClockSetBackShowsAQuestionMarkAndTheMachineStaysShut) {
  Draw d;
  d.wallet(5000, 0, 3, 0);
  // The last draw lies on the 15th at hour 10 while the clock says the 14th, so the stored day is
  // ahead of the present one.
  d.store.SetString("lastDrawDay", "2025031510");
  d.enterDraw();
  EXPECT_TRUE(d.active(kBadge));
  EXPECT_EQ(d.text(kBadge + "/Text"), "?");
  EXPECT_EQ(d.text(kCost), "X");
  // press() returns true once the pointer has gone down and up on an active object, whether or not
  // anything answered, hence the separate check on the popup.
  ASSERT_TRUE(d.press(kMachine + "draw_btn"));
  EXPECT_FALSE(d.active("Canvas/PopupDrawStart"));
  d.dm->LuckyDraw();  // even the confirm, were it reached, draws nothing
  EXPECT_FALSE(d.dm->drawing());
  EXPECT_EQ(d.coins(), 5000);
  EXPECT_EQ(d.key("lastDrawDay"), "2025031510");
}

TEST(LuckyDraw, TheBackButtonGoesHomeAndTheBackKeyAsksFirst) {
  Draw d;
  d.enterDraw();
  d.back();
  EXPECT_TRUE(d.active("Canvas/PopupBack"));
  EXPECT_EQ(d.text("Canvas/PopupBack/Panel/Content"), "Are you sure you want to go back?");
  ASSERT_TRUE(d.click("Canvas/PopupBack/Panel/Cancel"));
  EXPECT_EQ(d.scene(), "LuckyDraw");
  ASSERT_TRUE(d.click("Canvas/SafeArea/BottomBar/BackButton"));
  EXPECT_EQ(d.scene(), "Home");
}

TEST(LuckyDraw, TheChanceTableHoldsOverManyDrawsWithAFixedSeed) {
  Draw d;
  d.enterDraw();
  d.world.random.Seed(20250314);
  constexpr int kDraws = 20000;
  std::map<int, int> counts;
  for (int i = 0; i < kDraws; ++i) {
    // Draws are made straight on the manager, without the popups, the price or the daily limit,
    // which makes 20000 of them possible.
    d.dm->TryDraw(eng::Random::Range(0, 4));
    ASSERT_GE(d.dm->DrawNum, 0);
    ASSERT_LE(d.dm->DrawNum, 99);
    ++counts[d.dm->GetDraw()];
  }
  for (const auto& row : game::DrawPrizeRows()) {
    SCOPED_TRACE(row.prizeIndex);
    // A row covers the numbers first to last out of 100, both ends included: a row of 10 numbers
    // has p = 0.1.
    const double p = (row.last - row.first + 1) / 100.0;
    const double share = counts[row.prizeIndex] / static_cast<double>(kDraws);
    // The tolerance is four standard deviations of the observed share. For p = 0.1 that is 4 *
    // sqrt(0.09 / 20000), about 0.0085.
    EXPECT_NEAR(share, p, 4 * std::sqrt(p * (1 - p) / kDraws));
  }
}

TEST(LuckyDraw, TheResultShowsWhatIsCreditedAcrossDays) {
  Draw d;
  d.world.random.Seed(7);
  d.wallet(100000, 0, 0, 0);
  std::map<Currency, int> shown;
  int paid = 0;
  for (int day = 0; day < 3; ++day) {
    d.enterDraw();
    for (int i = 0; i < 4; ++i) {
      ASSERT_TRUE(d.start());
      // The first draw of a date is free, so three days cost 9 * 500 = 4500 coins, well within the
      // wallet.
      if (i > 0) paid += 500;
      d.seconds(4.1);
      const auto [currency, amount] = shownPrize(d);
      shown[currency] += amount;
      d.seconds(1.1);
      ASSERT_TRUE(d.click("Canvas/DrawResult/Stage/OK"));
    }
    d.clock->jump(86400);
  }
  EXPECT_EQ(d.coins(), 100000 - paid + shown[Currency::Coin]);
  EXPECT_EQ(d.jewels(), shown[Currency::Jewel]);
  EXPECT_EQ(d.hints(), shown[Currency::Hint]);
  EXPECT_EQ(d.passes(), shown[Currency::ColorPass]);
  EXPECT_EQ(d.text("Canvas/SafeArea/TopBar/JewelBalance/Amount"), std::to_string(d.jewels()));
}

TEST(LuckyDrawTexts, EveryLanguageOfTheGame) {
  struct Case {
    const char* language;
    const char* reset;
    const char* content;
  } cases[] = {{"kr", "매일 리셋", "뽑기를 진행하시겠습니까?"},
               {"jp", "毎日リセット", "ガチャを回しますか?"},
               {"zh", "每日重置", "要开始抽奖吗？"},
               {"th", "รีเซ็ตทุกวัน", "ต้องการสุ่มเลยไหม?"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    Draw d;
    d.store.SetString("Language", c.language);
    d.enterDraw();
    EXPECT_EQ(d.text("Canvas/SafeArea/Panel/Reset/Text"), c.reset);
    // Read without opening the popup, so its text has to be in place as soon as the scene is
    // entered.
    EXPECT_EQ(d.text("Canvas/PopupDrawStart/Panel/Content"), c.content);
    EXPECT_EQ(d.key("Language"), c.language);
  }
}

// The leave question asked during the show gives way to the result and is asked again once
// the result is closed; each popup's buttons answer, pressed as a finger presses them.
TEST(LuckyDraw, TheBackKeyDuringTheShowIsAskedOnePopupAtATime) {
  Draw d;
  d.enterDraw();
  ASSERT_TRUE(d.start());
  d.seconds(1);
  d.back();
  ASSERT_TRUE(d.active("Canvas/PopupBack"));
  // 4.1 seconds into the draw: the result is due while the question is still unanswered.
  d.seconds(3.1);
  EXPECT_TRUE(d.active("Canvas/DrawResult"));
  EXPECT_FALSE(d.active("Canvas/PopupBack")) << "the result does not open over the question";
  d.seconds(1.2);
  ASSERT_TRUE(d.press("Canvas/DrawResult/Stage/OK"));
  EXPECT_FALSE(d.active("Canvas/DrawResult"));
  ASSERT_TRUE(d.active("Canvas/PopupBack")) << "asked again";
  ASSERT_TRUE(d.press("Canvas/PopupBack/Panel/Cancel"));
  EXPECT_FALSE(d.active("Canvas/PopupBack"));
  EXPECT_FALSE(d.dm->isOpenPopup);
  EXPECT_EQ(d.scene(), "LuckyDraw");
  ASSERT_TRUE(d.press(kMachine + "draw_btn"));
  EXPECT_TRUE(d.active("Canvas/PopupDrawStart")) << "the machine answers again";
}

// The result opens at four seconds with the capsule closed; the prize is out at five, and only
// then can the OK or the back key close it.
TEST(LuckyDraw, TheResultStaysUntilThePrizeIsShown) {
  Draw d;
  d.enterDraw();
  ASSERT_TRUE(d.start());
  d.seconds(4.1);
  ASSERT_TRUE(d.active("Canvas/DrawResult"));
  // press() gives false only for an object that is absent or inactive, so this checks that the OK
  // is not there yet.
  EXPECT_FALSE(d.press("Canvas/DrawResult/Stage/OK")) << "no OK before the prize";
  d.back();
  EXPECT_TRUE(d.active("Canvas/DrawResult")) << "nor the back key";
  // 5.1 seconds in all, just past the prize.
  d.seconds(1);
  ASSERT_TRUE(d.press("Canvas/DrawResult/Stage/OK"));
  EXPECT_FALSE(d.active("Canvas/DrawResult"));
  EXPECT_EQ(d.dm->ani_Machine->currentState(), "Machine_idle");
}
