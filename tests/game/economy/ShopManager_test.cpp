/*
 * Buys, claims and navigates in the shop scene, then compares balances, labels, overlay and sounds
 * with the expected ones. Shop.enterShop loads the scene and fetches its ShopManager; buy() and
 * claimDaily() walk the same tabs, buttons and popups as a player. Their result says only that the
 * clicks landed, so the tests look at the store and at the alert or received overlay to learn
 * whether a trade went through. Balances and language go into the store before enterShop, and
 * cases in a table that need a fresh wallet build a new world each.
 */
#include "game/economy/ShopManager.hpp"

#include <gtest/gtest.h>

#include "EconomyWorld.hpp"
#include "support/CommitWatch.hpp"

using game::ShopManager;
using test_support::EconomyWorld;

namespace {

const std::string kPages = "Canvas/SafeArea/Pages/Viewport/Content/";
const std::string kTop = "Canvas/SafeArea/TopBar/";
const std::string kDaily = kPages + "ItemList/Daily/BtnColorTicket1";

struct Shop : EconomyWorld {
  // Null until enterShop, which also has to run again after each reload because it fetches the
  // manager of the scene just loaded.
  ShopManager* shop = nullptr;
  void enterShop() {
    enter("Shop");
    shop = ShopManager::instance();
    ASSERT_NE(shop, nullptr);
  }
  // The offer's buy button on its page, then the popup's confirm.
  bool buy(const std::string& mode, bool coinsPage) {
    // The offers sit on two pages, and the tab has to be opened first for the offer's button to be
    // clickable.
    if (!click(coinsPage ? "Canvas/SafeArea/Tabs/SetTab" : "Canvas/SafeArea/Tabs/ItemTab")) return false;
    if (!click(kPages + (coinsPage ? "SetList/" : "ItemList/") + mode + "/Buy")) return false;
    if (!active("Canvas/PopupBuy_" + mode)) return false;
    // True here means that the confirm was clicked. A purchase refused for lack of balance, or for
    // too much of it, returns true as well.
    return click("Canvas/PopupBuy_" + mode + "/Panel/OK");
  }
  // The daily reward's popup, then the video to its end (the first request only starts a load).
  bool claimDaily() {
    if (!click(kDaily) || !click("Canvas/PopupDailyReward/Panel/OK")) return false;
    // With no video ready, the first request brings up this notice. It is closed, a second passes
    // for the load, and the whole claim is made once more; a second failure is left to watchVideo.
    if (active("Services/PopupCantShowAD")) {
      click("Services/PopupCantShowAD/Panel/OK");
      seconds(1);
      if (!click(kDaily) || !click("Canvas/PopupDailyReward/Panel/OK")) return false;
    }
    return watchVideo();
  }
  int shownPicture() {
    // Gives the lowest active picture, or -1 when none is. The size and null checks let it run
    // over a list that is shorter than 12 or has gaps.
    for (int n = 0; n < 12; ++n)
      if (n < static_cast<int>(shop->imgShopItem.size()) && shop->imgShopItem[n] && shop->imgShopItem[n]->activeSelf()) return n;
    return -1;
  }
};

}  // namespace

TEST(ShopOffers, EachOfferTakesItsPriceAndGivesItsGoods) {
  struct Case {
    const char* mode;
    bool coinsPage;
    // The differences are the trade itself: Jewel2Coin1 goes from 30 to 28 jewels and from 2000 to
    // 3000 coins, so 2 jewels buy 1000 coins. Coin2Hint3 takes 1200 coins for 15 hints.
    int coins, jewels, hints, passes;  // after, from 2000 coins, 30 jewels, 3 hints, 5 passes
    int picture;
    const char* sound;
  } cases[] = {
      {"Jewel2Coin1", true, 3000, 28, 3, 5, 0, "PurchaseGetMoney"},
      {"Jewel2Coin2", true, 7500, 20, 3, 5, 1, "PurchaseGetMoney"},
      {"Jewel2Coin3", true, 14000, 10, 3, 5, 2, "PurchaseGetMoney"},
      {"Jewel2Ticket2", false, 2000, 25, 3, 15, 7, "PurchaseGetItem"},
      {"Jewel2Ticket3", false, 2000, 20, 3, 27, 8, "PurchaseGetItem"},
      {"Coin2Hint1", false, 1700, 30, 6, 5, 9, "PurchaseGetItem"},
      {"Coin2Hint2", false, 1450, 30, 9, 5, 10, "PurchaseGetItem"},
      {"Coin2Hint3", false, 800, 30, 18, 5, 11, "PurchaseGetItem"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    Shop s;
    s.wallet(2000, 30, 3, 5);
    s.enterShop();
    // Called to drop the sounds recorded so far, so that the list read at the end holds the
    // purchase sound alone.
    s.effects();
    // Set up after the wallet is saved and the scene entered, so the first state is the balance
    // before the trade. A price and goods saved apart would give three states.
    test_support::CommitWatch commits(s.store, {"CoinAmount", "JewelAmount", "HintCount", "ColorPassAmount"});
    ASSERT_TRUE(s.buy(c.mode, c.coinsPage));
    EXPECT_EQ(commits.states.size(), 2u) << "paid and received in one commit\n" << commits.describe();
    EXPECT_EQ(s.coins(), c.coins);
    EXPECT_EQ(s.jewels(), c.jewels);
    EXPECT_EQ(s.hints(), c.hints);
    EXPECT_EQ(s.passes(), c.passes);
    EXPECT_EQ(s.text(kTop + "CoinBalance/Amount"), std::to_string(c.coins));
    EXPECT_EQ(s.text(kTop + "JewelBalance/Amount"), std::to_string(c.jewels));
    EXPECT_EQ(s.text(kTop + "HintBalance/Amount"), std::to_string(c.hints));
    EXPECT_EQ(s.text(kTop + "ColorPassBalance/Amount"), std::to_string(c.passes));
    EXPECT_FALSE(s.active(std::string("Canvas/PopupBuy_") + c.mode));
    EXPECT_TRUE(s.active("Canvas/GetEffect"));
    EXPECT_EQ(s.shownPicture(), c.picture);
    EXPECT_EQ(s.effects(), std::vector<std::string>{std::string("fx one-shot ") + c.sound});
  }
}

TEST(ShopOffers, PricesComeFromTheSettingsAndShortBalancesAlert) {
  Shop s;
  // 299 is one coin short of the cheapest hint offer, which costs 300.
  s.wallet(299, -4, 3, 5);  // a stored negative balance pays for nothing
  s.enterShop();
  EXPECT_EQ(s.text(kPages + "ItemList/Coin2Hint1/Buy/Price"), "300");
  EXPECT_EQ(s.text(kPages + "SetList/Jewel2Coin3/Buy/Price"), "20");
  EXPECT_EQ(s.text("Canvas/PopupBuy_Coin2Hint1/Panel/Content"), "Would you like to purchase it?");
  EXPECT_EQ(s.text("Canvas/PopupBuy_Coin2Hint1/Panel/Price/Text"), "300") << "the popup names the price too";
  EXPECT_EQ(s.text("Canvas/PopupBuy_Jewel2Ticket3/Panel/Price/Text"), "10");
  struct Case {
    const char* mode;
    bool coinsPage;
    const char* alert;
  } cases[] = {{"Coin2Hint1", false, "Not Enough Coin!"}, {"Jewel2Coin1", true, "Not Enough Jewel!"},
               {"Jewel2Ticket2", false, "Not Enough Jewel!"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_TRUE(s.buy(c.mode, c.coinsPage));
    EXPECT_TRUE(s.active("Canvas/PopupAlert"));
    EXPECT_EQ(s.text("Canvas/PopupAlert/Panel/Content"), c.alert);
    EXPECT_FALSE(s.active("Canvas/GetEffect"));
    // The alert has to be closed before the next case can reach the tabs and buttons again.
    ASSERT_TRUE(s.click("Canvas/PopupAlert/Panel/OK"));
  }
  EXPECT_EQ(s.coins(), 299);
  EXPECT_EQ(s.jewels(), -4);
  EXPECT_EQ(s.hints(), 3);

  // No button leads to an unknown mode, so the popup is opened and the payment called directly on
  // the manager.
  s.shop->OpenPopup(s.world.Find("Canvas/PopupBuy_Coin2Hint1"));
  s.shop->paymentMode("Coin2Hint9");
  EXPECT_FALSE(s.active("Canvas/PopupBuy_Coin2Hint1")) << "an unknown mode closes the popup";
  EXPECT_EQ(s.coins(), 299);
}

TEST(ShopOffers, TheOverlayStaysTwoSecondsAfterEachExchange) {
  Shop s;
  s.wallet(10000, 0, 3, 5);
  s.enterShop();
  ASSERT_TRUE(s.buy("Coin2Hint1", false));
  // The overlay of the first purchase has half a second left when the second one takes it over.
  s.seconds(1.5);
  ASSERT_TRUE(s.buy("Coin2Hint2", false));
  EXPECT_EQ(s.shownPicture(), 10);
  EXPECT_EQ(s.text("Canvas/GetEffect/Amount"), "X 6");
  // 2.5 seconds after the first purchase but only one after the second. A timer left running from
  // the first would have closed the overlay at 2.
  s.seconds(1);
  EXPECT_TRUE(s.active("Canvas/GetEffect")) << "the first exchange's timer does not cut the second short";
  // Now 2.1 seconds after the second purchase, so its own two seconds are over.
  s.seconds(1.1);
  EXPECT_FALSE(s.active("Canvas/GetEffect"));
}

TEST(ShopDailyReward, OnceADateAgainTheNextAndNotBySettingTheClockBack) {
  Shop s;
  s.wallet(0, 0, 3, 5);
  s.enterShop();
  ASSERT_TRUE(s.active(kDaily));
  ASSERT_TRUE(s.claimDaily());
  EXPECT_EQ(s.passes(), 7);
  EXPECT_EQ(s.text(kTop + "ColorPassBalance/Amount"), "7");
  EXPECT_FALSE(s.active(kDaily));
  EXPECT_EQ(s.shownPicture(), 6);
  EXPECT_EQ(s.text("Canvas/GetEffect/Amount"), "X 2");
  EXPECT_EQ(s.store.SavedValue("DailyColorTicketReward_20250314"), eng::StoreValue(int32_t(1)));
  EXPECT_EQ(s.key("lastTicketDay"), "2025031409");
  // Called directly, past the hidden button, to show that the payment itself refuses a date
  // already rewarded.
  s.shop->SetDailyReward();  // a second payment on the same date
  EXPECT_EQ(s.passes(), 7);

  s.enterShop();
  EXPECT_FALSE(s.active(kDaily)) << "the same date";
  // The clock now reads 13 March, which has no reward entry of its own. What keeps the button
  // hidden is the later day in lastTicketDay.
  s.clock->jump(-86400);
  s.enterShop();
  EXPECT_FALSE(s.active(kDaily)) << "the day before, after today's was taken";
  // Two days forward from the 13th is the 15th, the first date after the reward taken on the 14th.
  s.clock->jump(2 * 86400);
  s.enterShop();
  ASSERT_TRUE(s.active(kDaily)) << "the next day";
  ASSERT_TRUE(s.claimDaily());
  EXPECT_EQ(s.passes(), 9);
}

TEST(ShopNavigation, TheSignInvitesToTheDrawWhichRecordsTheShop) {
  Shop s;
  s.enterShop();
  ASSERT_TRUE(s.press("Canvas/SafeArea/draw_btn"));
  ASSERT_TRUE(s.active("Canvas/PopupDrawStart"));
  // A press on the popup's own content must not close it, so it is still the current popup
  // afterwards.
  ASSERT_TRUE(s.press("Canvas/PopupDrawStart/Panel/Content"));
  EXPECT_EQ(s.shop->CurrentPopup.get(), s.world.Find("Canvas/PopupDrawStart"));
  ASSERT_TRUE(s.click("Canvas/PopupDrawStart/Panel/Cancel"));
  EXPECT_FALSE(s.active("Canvas/PopupDrawStart"));
  ASSERT_TRUE(s.press("Canvas/SafeArea/Tabs/SetTab"));
  EXPECT_FALSE(s.active("Canvas/PopupDrawStart")) << "a press elsewhere";
  EXPECT_TRUE(s.active(kPages + "SetList"));

  ASSERT_TRUE(s.press("Canvas/SafeArea/draw_btn"));
  ASSERT_TRUE(s.click("Canvas/PopupDrawStart/Panel/OK"));
  EXPECT_EQ(s.scene(), "LuckyDraw");
  // One frame for the newly loaded draw scene before its buttons are used; enter() does the same
  // for scenes loaded directly.
  s.frames(1);
  ASSERT_TRUE(s.click("Canvas/SafeArea/BottomBar/ShopButton"));
  ASSERT_TRUE(s.click("Canvas/SafeArea/BottomBar/BackButton"));
  EXPECT_EQ(s.scene(), "LuckyDraw") << "the shop goes back to the screen it was opened from";
}

TEST(ShopTexts, EveryLanguageOfTheGameAndEnglishForNone) {
  struct Case {
    const char* language;
    const char* question;
    const char* tab;
  } cases[] = {{"kr", "구매하시겠습니까?", "코인"}, {"jp", "購入しますか?", "コイン"}, {"en", "Would you like to purchase it?", "Coins"},
               {"de", "Möchten Sie das kaufen?", "Münzen"}, {"", "Would you like to purchase it?", "Coins"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    Shop s;
    // Set before the scene is entered, since the texts are read right after it without opening the
    // popup or switching tabs.
    s.store.SetString("Language", c.language);
    s.enterShop();
    EXPECT_EQ(s.text("Canvas/PopupBuy_Jewel2Coin2/Panel/Content"), c.question);
    EXPECT_EQ(s.text("Canvas/SafeArea/Tabs/SetTab/Label"), c.tab);
    EXPECT_EQ(s.key("Language"), *c.language ? c.language : "en") << "the code read back is stored";
  }
}

// The confirmation's OK lies over the offer's buy button: quick taps on it after the purchase
// land on the received overlay, not on the offer behind it.
TEST(ShopOffers, QuickTapsBuyAnOfferOnce) {
  Shop s;
  s.wallet(10000, 0, 3, 5);
  s.enterShop();
  const std::string buy = kPages + "ItemList/Coin2Hint1/Buy";
  ASSERT_TRUE(s.press(buy));
  ASSERT_TRUE(s.active("Canvas/PopupBuy_Coin2Hint1"));
  // press() aims at the middle of the offer's button, but the event goes to whatever lies on top
  // there. The first of these taps hits the confirm, the other two the overlay. One purchase takes
  // 300 of 10000 coins and adds 3 hints; a second would leave 9400.
  for (int tap = 0; tap < 3; ++tap) ASSERT_TRUE(s.press(buy));
  EXPECT_EQ(s.coins(), 9700);
  EXPECT_EQ(s.hints(), 6);
}

// A balance stops at the 32-bit limit: a trade whose goods would pass it is refused before the
// price is taken, with a notice in the player's language; one that lands on the limit goes.
TEST(ShopOffers, GoodsPastTheMostABalanceHoldsAreRefusedBeforePaying) {
  constexpr int kMost = 2147483647;
  struct Case {
    const char* mode;
    bool coinsPage;
    int coins, hints, passes;  // before, with 100 jewels
    const char* language;
    const char* notice;  // null: the trade goes through
  } cases[] = {
      {"Jewel2Coin3", true, kMost - 11999, 3, 5, "en", "You can't hold any more of that!"},
      {"Coin2Hint3", false, 5000, kMost - 14, 5, "de", "Davon können Sie nicht mehr haben!"},
      {"Jewel2Ticket3", false, 5000, 3, kMost - 21, "kr", "더 이상 가질 수 없어요!"},
      {"Jewel2Coin3", true, kMost - 12000, 3, 5, "en", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + (c.notice ? " refused" : " on the limit"));
    Shop s;
    s.store.SetString("Language", c.language);
    s.wallet(c.coins, 100, c.hints, c.passes);
    s.enterShop();
    ASSERT_TRUE(s.buy(c.mode, c.coinsPage));
    // The accepted trade pays 20 of the 100 jewels. The checks after this block are for refusals,
    // where the four balances must be exactly as before.
    if (!c.notice) {
      EXPECT_EQ(s.coins(), kMost);
      EXPECT_EQ(s.jewels(), 80);
      EXPECT_TRUE(s.active("Canvas/GetEffect"));
      continue;
    }
    EXPECT_TRUE(s.active("Canvas/PopupAlert"));
    EXPECT_EQ(s.text("Canvas/PopupAlert/Panel/Content"), c.notice);
    EXPECT_FALSE(s.active("Canvas/GetEffect"));
    EXPECT_EQ(s.coins(), c.coins);
    EXPECT_EQ(s.jewels(), 100);
    EXPECT_EQ(s.hints(), c.hints);
    EXPECT_EQ(s.passes(), c.passes);
  }
}
