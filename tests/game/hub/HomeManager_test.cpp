/*
 * Drives the home scene as a player would and checks the stored keys, texts and popups it leaves
 * behind. The tests build a Home, write the keys a case needs, and then call enter(), because the
 * screen reads the store as it starts. The attendance tests go from the button through the daily
 * popup to a rewarded video, and compare the day's count with the coins paid. The later ones cover
 * popups, the back key, the drawn character, navigation and language. A second enter() on the same
 * Home keeps store and clock, and so stands for a later visit.
 */
#include "game/hub/HomeManager.hpp"

#include <gtest/gtest.h>

#include "HubWorld.hpp"
#include "game/services/AdManager.hpp"
#include "support/LogCapture.hpp"

using game::HomeManager;
using test_support::HubWorld;

namespace {

const char* const kButton = "Canvas/SafeArea/Panel/AttendanceButton";
// The amount sits below the button in the object tree, so it is out of sight whenever the button
// is hidden.
const char* const kCount = "Canvas/SafeArea/Panel/AttendanceButton/Badge/Amount";
const char* const kPopup = "Canvas/PopupDailyReward";

struct Home : HubWorld {
  HomeManager* home = nullptr;
  // May be called again to reload the scene, which is why the home pointer is fetched anew here. A
  // failed ASSERT leaves this function but not the calling test, which then goes on with a null or
  // stale pointer.
  void enter() {
    ASSERT_TRUE(load("Home"));
    frames(1);
    home = HomeManager::instance();
    ASSERT_NE(home, nullptr);
  }
  // The daily reward popup's confirm, then the video to its end.
  bool claim() {
    if (!click(kButton) || !click(std::string(kPopup) + "/Panel/OK")) return false;
    if (active("Services/PopupCantShowAD")) {  // the first request finds no video yet
      click("Services/PopupCantShowAD/Panel/OK");
      // The refused request has started a load. This second lets it finish, so that the same two
      // clicks now lead to a video.
      seconds(1);
      if (!click(kButton) || !click(std::string(kPopup) + "/Panel/OK")) return false;
    }
    // True means the reward was earned. watchVideo() also closes the video and runs two frames, so
    // the caller can check the payment straight away.
    return watchVideo();
  }
};

}  // namespace

TEST(HomeAttendance, AFirstStartOffersThreeAndStampsToday) {
  Home h;
  h.enter();
  EXPECT_EQ(h.text(kCount), "3");
  EXPECT_TRUE(h.active(kButton));
  // The count's key carries the day alone, 20250314, while the stamp adds the hour: 09:30 gives
  // 2025031409. The count is stored as an integer and the stamp as a string, and the comparison
  // checks the type too.
  EXPECT_EQ(h.store.SavedValue("AttendanceRewardCountLeft_20250314"), eng::StoreValue(int32_t(3)));
  EXPECT_EQ(h.store.SavedValue("lastAttendanceDay"), eng::StoreValue(std::string("2025031409")));
}

TEST(HomeAttendance, AFirstStartWithTheClockBeforeTheDefaultStampCanStillClaim) {
  Home h;
  // The clock must move before enter(), since the day is stamped as the screen starts. 08:00 on 1
  // June 1999 becomes 1999060108, and one claim takes that day's count from 3 to 2.
  h.clock->set(eng::WallClock::fromLocal(*eng::WallClock::parseLocal("1999-06-01T08:00:00")));
  h.enter();
  EXPECT_EQ(h.text(kCount), "3") << "an absent stamp is an earlier day";
  EXPECT_EQ(h.key("lastAttendanceDay"), "1999060108");
  ASSERT_TRUE(h.claim());
  EXPECT_EQ(h.store.GetInt("AttendanceRewardCountLeft_19990601"), 2);
}

TEST(HomeAttendance, ThreePaidVideosUseTheDayUpAndTheNextDayStartsAgain) {
  Home h;
  // A known balance makes the sum exact: three claims at 1000 coins bring 10000 to 13000.
  h.store.SetInt("CoinAmount", 10000);
  h.enter();
  for (int left : {2, 1, 0}) {
    SCOPED_TRACE(left);
    ASSERT_TRUE(h.claim());
    EXPECT_EQ(h.store.GetInt("AttendanceRewardCountLeft_20250314"), left);
    EXPECT_EQ(h.text(kCount), std::to_string(left));
    // The button stays for 2 and 1 and goes at 0, so a fourth claim() would fail at its first
    // click.
    EXPECT_EQ(h.active(kButton), left > 0);
  }
  EXPECT_EQ(h.store.GetInt("CoinAmount"), 13000);
  EXPECT_EQ(h.text("Canvas/SafeArea/TopBar/CoinBalance/Amount"), "13000");
  EXPECT_TRUE(h.active("Canvas/GetEffect"));
  h.seconds(2);
  EXPECT_FALSE(h.active("Canvas/GetEffect")) << "the overlay goes after two seconds";

  // 86400 seconds is one day, so the clock reads 09:30 on 15 March. The new day has a count key of
  // its own, which starts at 3 whatever the old key holds.
  h.clock->jump(86400);
  h.enter();
  EXPECT_EQ(h.text(kCount), "3");
  EXPECT_TRUE(h.active(kButton));
  EXPECT_EQ(h.store.GetInt("AttendanceRewardCountLeft_20250315"), 3);
}

TEST(HomeAttendance, ALaterStoredDayShowsAQuestionMarkAndTheConfirmDoesNothing) {
  Home h;
  // The stamp lies two days ahead of the clock, at hour 10 of 16 March. It has to be stored before
  // enter(), which decides what the count shows.
  h.store.SetString("lastAttendanceDay", "2025031610");
  h.enter();
  EXPECT_EQ(h.text(kCount), "?");
  EXPECT_TRUE(h.active(kButton));
  ASSERT_TRUE(h.click(kButton));
  // Capturing starts after the scene is up, so the error found below comes from the confirm and
  // not from the start.
  test_support::LogCapture log;
  ASSERT_TRUE(h.click(std::string(kPopup) + "/Panel/OK"));
  EXPECT_TRUE(log.has("HomeManager: error: ", "날짜조작"));
  EXPECT_TRUE(h.active(kPopup)) << "the popup stays open";
  // Gives a video or a refusal popup time to appear, so that their absence means something.
  h.seconds(1);
  EXPECT_FALSE(h.host->ads->overlay().visible);
  EXPECT_FALSE(h.active("Services/PopupCantShowAD")) << "no video was asked for";
  // The later stamp is kept. Were it replaced by today's, the next start would take the day for an
  // ordinary one.
  EXPECT_EQ(h.key("lastAttendanceDay"), "2025031610");
}

TEST(HomeAttendance, OnlyTheOpenHomeScreenIsPaid) {
  Home h;
  // Starting from zero, a payment of any size would show in the check at the end.
  h.store.SetInt("CoinAmount", 0);
  h.enter();
  auto* ads = game::AdManager::instance();
  ads->LoadRewardedAd(3);  // nothing loaded yet: starts a load
  h.seconds(1);
  ASSERT_TRUE(h.load("Shop"));
  // By now the load begun on the home screen is done, so this call shows the video over the shop.
  // The reward is earned, yet neither the coins nor the day's count may move.
  ads->LoadRewardedAd(3);
  EXPECT_TRUE(h.watchVideo());
  EXPECT_EQ(h.store.GetInt("CoinAmount"), 0);
  EXPECT_EQ(h.store.GetInt("AttendanceRewardCountLeft_20250314"), 3);
}

TEST(HomeScreen, TheFeedButtonFollowsTheFeedFlag) {
  // The button is hidden when the flag is absent or is exactly "false". The comparison minds case,
  // so "False" shows it, and so does an empty string.
  struct Case {
    const char* flag;  // null: absent
    bool shown;
  } cases[] = {{nullptr, false}, {"false", false}, {"true", true}, {"False", true}, {"", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag ? c.flag : "(absent)");
    // A fresh world for each case keeps one flag from reaching the next, which matters for the
    // absent one.
    Home h;
    if (c.flag) h.store.SetString("AvailableServer", c.flag);
    h.enter();
    EXPECT_EQ(h.active("Canvas/SafeArea/Panel/StoryButton"), c.shown);
  }
}

TEST(HomeScreen, OpenAllOpensTheCatalogueOnceOnItsFirstCategory) {
  Home h;
  // OpenAll is a request that is used up: the start that opens the catalogue sets it back to 0,
  // and the second enter() must find nothing to open.
  h.store.SetInt("OpenAll", 1);
  h.store.SetInt("isNewCategoryItem1", 1);
  h.enter();
  game::ClothesDB& db = *game::ClothesDB::instance();
  ASSERT_TRUE(db.PopupAll);
  EXPECT_TRUE(db.PopupAll->activeInHierarchy());
  EXPECT_EQ(h.home->CurrentPopup.get(), db.PopupAll.get()) << "the catalogue is the home screen's popup";
  EXPECT_TRUE(db.TabOnButtons.at(1)->activeSelf()) << "on its first category";
  // Showing the category also clears its mark for new items, which was set to 1 above.
  EXPECT_EQ(h.store.GetInt("isNewCategoryItem1"), 0);
  EXPECT_EQ(h.store.SavedValue("OpenAll"), eng::StoreValue(int32_t(0)));
  h.enter();
  EXPECT_FALSE(game::ClothesDB::instance()->PopupAll->activeInHierarchy()) << "once";
}

// Three presses take three steps: the second layer closes, then the catalogue, and then the exit
// popup opens. A press that closes something must not open anything as well.
TEST(HomeScreen, TheBackKeyClosesTheCataloguesSecondLayerFirst) {
  Home h;
  h.enter();
  ASSERT_TRUE(h.click("Canvas/SafeArea/Panel/CatalogueButton"));
  game::ClothesDB& db = *game::ClothesDB::instance();
  eng::GameObject* acquire = h.world.Find("Canvas/Catalogue/PopupAD");
  ASSERT_NE(acquire, nullptr);
  db.OpenPopup2(acquire);
  h.back();
  EXPECT_FALSE(acquire->activeSelf());
  EXPECT_TRUE(db.PopupAll->activeInHierarchy());
  h.back();
  EXPECT_FALSE(db.PopupAll->activeInHierarchy());
  EXPECT_FALSE(h.active("Canvas/PopupExit"));
  h.back();
  EXPECT_TRUE(h.active("Canvas/PopupExit"));
}

TEST(HomeCharacter, DrawsTheCurrentSlotsLookWithTheBlinkRuleAndWritesNoLookKey) {
  // A row with a slot needs an eye too, because the eye is stored as a string and a null pointer
  // cannot become one. 120_1 and 172_1 are still eyes; 103_3 and the default 101_1 blink.
  struct Case {
    const char* slot;  // null: currentSlot absent
    const char* eye;
    const char* state;
  } cases[] = {{nullptr, nullptr, "EyeBlink"}, {"Temp", "120_1", "EyeBlink_idle"}, {"Temp", "172_1", "EyeBlink_idle"},
               {"2", "103_3", "EyeBlink"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.slot ? c.slot : "(absent)") + " " + (c.eye ? c.eye : "default eye"));
    Home h;
    if (c.slot) {
      h.store.SetString("currentSlot", c.slot);
      h.store.SetString(std::string(c.slot) + "_Eye", c.eye);
      h.store.SetString(std::string(c.slot) + "_Onepiece", "111_1");
      // "-1" stands for nothing worn. With the one-piece on, the top's front picture must
      // therefore have an empty name.
      h.store.SetString(std::string(c.slot) + "_Top", "-1");
      h.store.SetString(std::string(c.slot) + "_Pants", "-1");
      h.store.SetString(std::string(c.slot) + "_AccB1", "102_1");
    }
    // Counted after the case's own keys are written, so the difference at the end is what the
    // screen added.
    const auto before = h.store.Entries().size();
    h.enter();
    h.frames(1);
    ASSERT_TRUE(h.home->isLoaded);
    game::CharacterRig& rig = *h.home->rig;
    EXPECT_EQ(h.home->animEye->currentState(), c.state);
    EXPECT_NE(rig.Eye->sprite.name().find(c.eye ? c.eye : "101_1"), std::string::npos) << rig.Eye->sprite.name();
    // Mid-blink a blinking eye shows its own shut picture instead of the open one; a still eye never does.
    eng::GameObject* shut = rig.Eye->gameObject()->FindChild("Closed");
    ASSERT_NE(shut, nullptr);
    // 3.86 * 60 is 231.6, cut to 231, less one is 230 frames. They come on top of the two already
    // run and land while the eye is shut; ten more frames find it open again.
    h.frames(int(3.86f * 60) - 1);
    const bool blinks = std::string(c.state) == "EyeBlink";
    EXPECT_EQ(shut->activeSelf(), blinks);
    EXPECT_EQ(rig.Eye->color.a, blinks ? 0.0f : 1.0f);
    if (blinks) {
      // The shut picture belongs to the item and not to its colour, so 103_3 is cut to 103.
      const std::string item = std::string(c.eye ? c.eye : "101_1").substr(0, 3);
      EXPECT_EQ(shut->GetComponent<eng::SpriteRenderer>()->sprite.name(), "coordi_list/eye_closed/Codi_Eye_Closed_Image_" + item);
    }
    h.frames(10);
    EXPECT_FALSE(shut->activeSelf()) << "the eye opens again";
    EXPECT_EQ(rig.Eye->color.a, 1.0f);
    if (c.slot) {
      EXPECT_NE(rig.Onepiece->sprite.name().find("111_1"), std::string::npos);
      EXPECT_EQ(rig.TopFront->sprite.name(), "");
      EXPECT_EQ(rig.BodyUpper->sprite, rig.BodyTopType[1]);
      EXPECT_TRUE(rig.AccLayers(10).at(1)->gameObject()->activeSelf());
    } else {
      EXPECT_NE(rig.HairFront->sprite.name().find("101_1"), std::string::npos);
      EXPECT_EQ(rig.Bg->color, *eng::Color::fromHex("F9D4CA"));
    }
    // The prefix check bites in the case without a slot, where no Temp_ key may appear. The other
    // cases pass it at once and rely on the limit of four new keys below.
    for (const auto& e : h.store.Entries())
      EXPECT_TRUE(e.key.rfind("Temp_", 0) != 0 || c.slot) << "no working-look key is written: " << e.key;
    // the screen's own keys only: the day's count, the stamp, BeforeScene, Language
    EXPECT_LE(h.store.Entries().size(), before + 4);
  }
  // Stillness depends on item and colour together: 120_1 stays open, while 120_2 blinks.
  EXPECT_FALSE(HomeManager::IsNonBlinkingEye("120_2")) << "other colours of a still eye blink";
}

TEST(HomeScreen, NavigationLeavesWhatTheNextScreenReads) {
  {
    Home h;
    // A slot other than Temp, so the click has something to change before the dressing scene
    // loads.
    h.store.SetString("currentSlot", "2");
    h.enter();
    ASSERT_TRUE(h.click("Canvas/SafeArea/Panel/DressUpButton"));
    EXPECT_EQ(h.store.SavedValue("currentSlot"), eng::StoreValue(std::string("Temp")));
    EXPECT_TRUE(h.active("CanvasLoadingUI")) << "through the loading screen";
    h.seconds(1.5);
    EXPECT_EQ(h.scene(), "Coordi");
  }
  {
    Home h;
    h.store.SetInt("LatestStoryTabMenu", 2);
    // Without this flag the story button would be hidden and the click would fail.
    h.store.SetString("AvailableServer", "true");
    h.enter();
    ASSERT_TRUE(h.click("Canvas/SafeArea/Panel/StoryButton"));
    EXPECT_EQ(h.store.SavedValue("LatestStoryTabMenu"), eng::StoreValue(int32_t(0)));
    EXPECT_EQ(h.scene(), "Story");
  }
  {
    Home h;
    h.enter();
    ASSERT_TRUE(h.click("Canvas/SafeArea/Panel/ShopButton"));
    EXPECT_EQ(h.scene(), "Shop");
  }
  {
    Home h;
    h.host->services.communityUrl = "https://example.invalid/community";
    h.enter();
    h.home->OpenLink1();
    // The second call comes with no network and must open nothing, so the list below holds the
    // address once.
    h.host->fakeDevice->reachable = false;
    h.home->OpenLink1();
    EXPECT_EQ(h.host->recordingBrowser->opened(), std::vector<std::string>{"https://example.invalid/community"});
  }
  {
    Home h;  // no address of its own: the feed flag's
    h.host->services.communityUrl = "";
    h.host->services.feedFlagUrl = "https://example.invalid/feed";
    h.enter();
    h.home->OpenLink1();
    EXPECT_EQ(h.host->recordingBrowser->opened(), std::vector<std::string>{"https://example.invalid/feed"});
  }
}

TEST(HomeScreen, TextsFollowTheStoredLanguage) {
  struct Case {
    const char* code;
    const char* closeTitle, *closeOK, *closeContent, *daily, *permissionTitle;
  } cases[] = {
      {"kr", "나가기", "종료하기", "게임을 종료 하시겠습니까?", "동영상 광고를 보고 코인 보상을 얻으시겠습니까?\n(매일 초기화)", "필요 권한 안내"},
      {"en", "Exit", "Yes", "Are you sure you want to quit?",
       "Would you like to watch a video ad and get a coin reward?\n(Reset Everyday)", "Required permission information"},
      {"jp", "終了", "はい", "ゲームを終了しますか?", "動画広告を見てコインをもらいますか?\n(毎日リセット)", "必要な権限のご案内"},
      // the quit question in the popup's body, a short word on its ribbon
      {"de", "Beenden", "Ja", "Möchten Sie es beenden?",
       "Möchten Sie ein Werbevideo ansehen und eine Münzbelohnung erhalten?\n(Wird täglich zurückgesetzt)",
       "Benötigte Berechtigung"},
      {"zh", "退出", "確定", "你确定要退出吗?", "要观看视频广告领取金币奖励吗?\n(每日重置)", "所需权限"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    Home h;
    // Stored before enter(), which sets these texts even though the popups are still closed.
    h.store.SetString("Language", c.code);
    h.enter();
    EXPECT_EQ(h.text("Canvas/PopupExit/Panel/Title/Text"), c.closeTitle);
    EXPECT_EQ(h.text("Canvas/PopupExit/Panel/OK/Label"), c.closeOK);
    EXPECT_EQ(h.text("Canvas/PopupExit/Panel/Content"), c.closeContent);
    EXPECT_EQ(h.text("Canvas/PopupDailyReward/Panel/Content"), c.daily);
    EXPECT_EQ(h.text("Canvas/PopupPermission/Panel/Title/Text"), c.permissionTitle);
    EXPECT_EQ(h.key("Language"), c.code);
  }
}
