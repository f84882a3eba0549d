/*
 * Runs the ad service against fake HTTP answers and an offline ad backend, covering its cold start
 * and its rewarded videos. The fixture's start() builds the manager with its popup, and whatever
 * the manager should find, such as an answer, a locale, a stored language or another ad backend,
 * is set before that call. The tests then move time with seconds(), since attempts, loads and
 * videos all take time, and read the store, the popup or a coin counter.
 */
#include "game/services/AdManager.hpp"

#include <gtest/gtest.h>

#include "engine/ui/Text.hpp"
#include "support/GameWorld.hpp"
#include "support/Probe.hpp"
#include "game/services/SoundManager.hpp"

using game::AdManager;
using game::RewardType;

namespace {

struct Fixture : test_support::GameWorld {
  std::string dir = testing_support::makeTempDir("vestora-ads");
  AdManager* ads = nullptr;
  eng::GameObject* popup = nullptr;
  eng::ui::Text* content = nullptr;
  Fixture() {
    // The cold start ends by changing to the Intro scene, so the temporary content folder needs a
    // file for it.
    testing_support::writeFile(dir + "/scenes/Intro.json", R"({"objects": [{"name": "Title"}]})");
    world.contentDir = dir;
    host->services.feedFlagUrl = "http://feed.test/flag";
    host->services.rewardedUnitTest = "offline-rewarded-test";
  }
  ~Fixture() { testing_support::removeTree(dir); }
  void start() {
    eng::GameObject* go = world.CreateObject("AdManager");
    // The object stays inactive until the popup and its text are assigned, so the manager does not
    // become active with null fields.
    go->SetActive(false);
    ads = go->AddComponent<AdManager>();
    popup = world.CreateObject("PopupCantShowAD", go);
    // Hidden at first, so a popup found active later was opened by the manager.
    popup->SetActive(false);
    content = world.CreateObject("Content", popup)->AddComponent<eng::ui::Text>();
    ads->PopupCantShowAD = popup;
    ads->txtAlertContent = content;
    go->SetActive(true);
    frames(1);
  }
};

}  // namespace

TEST(ColdStart, FiveAttemptsOneSecondApartThenTheTitleScene) {
  Fixture f;
  f.host->fakeHttp->respond("http://feed.test/flag", "ok");
  f.start();
  f.ads->ColdStart();
  // Attempts fall at 1, 2, 3, 4 and 5 seconds: 4.9 seconds hold four of them, and the next 0.2
  // bring the fifth and the scene change.
  f.seconds(4.9);
  EXPECT_NE(f.world.scenes().activeSceneName(), "Intro");
  EXPECT_EQ(f.ads->cntTry, 4);
  f.seconds(0.2);
  EXPECT_EQ(f.world.scenes().activeSceneName(), "Intro");
  EXPECT_EQ(f.ads->cntTry, 5);
  EXPECT_EQ(f.host->fakeHttp->requested().size(), 5u);
  EXPECT_EQ(AdManager::instance(), f.ads) << "the service survives the scene change";
  f.seconds(2);
  EXPECT_EQ(f.host->fakeHttp->requested().size(), 5u) << "and does not start again";
}

TEST(ColdStart, TheFeedFlagIsFalseOnlyForExactlyKeloNo) {
  struct Case {
    const char* what;
    std::function<void(eng::FakeHttp&)> answer;
    const char* stored;
  } cases[] = {
      {"keloNo", [](eng::FakeHttp& h) { h.respond("http://feed.test/flag", "keloNo"); }, "false"},
      {"keloNo and a line break", [](eng::FakeHttp& h) { h.respond("http://feed.test/flag", "keloNo\n"); }, "true"},
      {"an error page", [](eng::FakeHttp& h) { h.respond("http://feed.test/flag", "keloNo", 500); }, "true"},
      {"no server", [](eng::FakeHttp& h) { h.fail("http://feed.test/flag"); }, "true"},
  };
  for (auto& c : cases) {
    Fixture f;
    c.answer(*f.host->fakeHttp);
    f.start();
    f.ads->ColdStart();
    // Long enough for the first attempt only. A status of 500 with the very text that would turn
    // the feed off still stores "true", so the body counts only in a successful answer.
    f.seconds(1.5);
    EXPECT_EQ(f.store.SavedValue("AvailableServer"), eng::StoreValue(std::string(c.stored))) << c.what;
  }
}

TEST(ColdStart, WithNoFeedFlagAddressNothingIsAskedAndTheFeedStaysOn) {
  Fixture f;
  f.host->services.feedFlagUrl = "";  // as shipped
  f.start();
  f.ads->ColdStart();
  f.seconds(1.5);
  EXPECT_TRUE(f.host->fakeHttp->requested().empty());
  EXPECT_EQ(f.store.SavedValue("AvailableServer"), eng::StoreValue(std::string("true")));
}

// A stored code wins over the device locale, as the last two rows show. With nothing stored the
// locale decides, and de-DE then gives en although a stored de does get the German popup.
TEST(ColdStart, TheLanguageStepStoresACodeAndFillsThePopup) {
  struct Case {
    const char* stored;
    const char* locale;
    const char* storedAfter;
    const char* popupStart;
  } cases[] = {
      {"", "ko-KR", "kr", "아직"},
      {"", "ja-JP", "jp", "まだ"},
      {"", "de-DE", "en", "The advertisement"},
      {"de", "ko-KR", "de", "Das Video ist"},
      {"jp", "en-US", "jp", "まだ"},
  };
  for (auto& c : cases) {
    Fixture f;
    if (*c.stored) f.store.SetString("Language", c.stored);
    f.host->fakeDevice->locale = c.locale;
    f.start();
    f.ads->ColdStart();
    f.frames(1);
    EXPECT_EQ(f.store.SavedValue("Language"), eng::StoreValue(std::string(c.storedAfter))) << c.locale << "/" << c.stored;
    // rfind with position 0 can match only at the start, so this checks that the popup text begins
    // with the expected words.
    EXPECT_EQ(f.content->text.rfind(c.popupStart, 0), 0u) << c.locale << "/" << c.stored << ": " << f.content->text;
  }
}

TEST(RewardedVideos, FirstRequestShowsNotReadyThenAVideoPaysOnceOnlyWhenWatched) {
  Fixture f;
  f.start();
  int coins = 0;
  eng::GameObject* home = f.world.CreateObject("Home");
  auto* screen = home->AddComponent<testing_support::Probe>();
  // The handler is registered together with the component that owns it; once that component is
  // destroyed, a watched video no longer calls it.
  AdManager::RegisterRewardHandler(RewardType::DAILYCOIN, screen, [&] { coins += 1000; });

  // The number 3 is the request that reaches the DAILYCOIN handler. With no video loaded it opens
  // the popup and starts a load, which the next request can use.
  f.ads->LoadRewardedAd(3);
  EXPECT_TRUE(f.popup->activeSelf()) << "nothing loaded yet: the not-ready popup";
  EXPECT_TRUE(f.ads->isOpenPopup);
  f.ads->ClosePopup();
  f.seconds(1);
  ASSERT_TRUE(f.ads->rewardedAd) << "the request started a load";

  f.ads->LoadRewardedAd(3);
  EXPECT_FALSE(f.popup->activeSelf());
  f.seconds(1.5);
  ASSERT_TRUE(f.host->ads->pressClose()) << "closing early";
  f.seconds(1);
  EXPECT_EQ(coins, 0) << "an early close pays nothing";

  f.seconds(1);  // the next video loaded right after the close
  f.ads->LoadRewardedAd(3);
  EXPECT_FALSE(f.popup->activeSelf());
  // Six seconds outlast the offline video, whereas the early close above came after only 1.5.
  f.seconds(6);
  EXPECT_EQ(coins, 1000) << "watched to the end: paid once";
  f.host->ads->pressClose();
  f.seconds(1);
  EXPECT_EQ(coins, 1000);

  // A screen that is gone receives nothing.
  f.seconds(1);
  f.world.Destroy(home);
  f.ads->LoadRewardedAd(3);
  f.seconds(6);
  EXPECT_EQ(coins, 1000);
}

TEST(RewardedVideos, AFailedLoadIsOnlyLoggedAndTheNextRequestShowsThePopupAgain) {
  eng::OfflineAdsSettings failing;
  failing.failLoads = true;
  Fixture f;
  // The backend is swapped before start() so that the manager's first load already goes to the
  // failing one.
  f.hostPtr->ads = eng::createOfflineAds(failing);
  f.start();
  f.ads->LoadRewardedAd(1);
  // Closed here so that finding the popup open at the end proves the second request opened it.
  f.ads->ClosePopup();
  f.seconds(1);
  EXPECT_FALSE(f.ads->rewardedAd);
  f.ads->LoadRewardedAd(1);
  EXPECT_TRUE(f.popup->activeSelf());
}
