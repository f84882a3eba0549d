/*
 * Loads a rewarded video, shows it on request and passes the reward to the handler registered for
 * the request code. RequestRewarded fills rewardedAd, LoadRewardedAd shows it, onReward finds the
 * handler, and closing the video requests the next one. Callbacks that use the manager may arrive
 * after it is gone, so they hold a weak copy of alive_ and stop once it has expired. The manager
 * also runs the timed cold start, the consent form and the popup for a missing video.
 */
#include "game/services/AdManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Host.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/ui/Text.hpp"  // IWYU pragma: keep
#include "game/foundation/Language.hpp"
#include "game/foundation/TextTable.hpp"
#include "game/services/SoundManager.hpp"

namespace game {

void AdManager::Describe(eng::TypeBuilder<AdManager>& t) {
  t.field("ContentRating", &AdManager::ContentRating);
  t.field("PopupCantShowAD", &AdManager::PopupCantShowAD);
  t.field("txtAlertContent", &AdManager::txtAlertContent).field("txtAlertOK", &AdManager::txtAlertOK);
  t.field("Splash", &AdManager::Splash);
  t.field("resumeMusicAfterVideo", &AdManager::resumeMusicAfterVideo);
  t.op("ClosePopup", &AdManager::ClosePopup);
  t.op("LoadRewardedAd", &AdManager::LoadRewardedAd);
}

// ---------------------------------------------------------------- reward handlers

namespace {
// Per world, so a handler never outlives the world its screen lived in.
struct RewardHandlers {
  // Keyed by the RewardType as an integer, the same number LoadRewardedAd takes as its request
  // code. The id names the component that must still exist when the reward arrives.
  std::map<int, std::pair<eng::ObjectId, std::function<void()>>> byCode;
};
}  // namespace

void AdManager::RegisterRewardHandler(RewardType type, eng::Component* owner, std::function<void()> handler) {
  // A second registration for the same type replaces the first, so the latest screen to register
  // gets the reward.
  eng::World::current().module<RewardHandlers>().byCode[static_cast<int>(type)] = {owner ? owner->id() : eng::ObjectId{},
                                                                                 std::move(handler)};
}


// ---------------------------------------------------------------- lifecycle

void AdManager::Awake() {
  eng::Host* host = world().findModule<eng::Host>();
  isTest = host ? host->services.adsTestMode : true;
  // Without a host the manager counts as being in test mode, and unitId_ keeps the value it had.
  if (host) unitId_ = isTest ? host->services.rewardedUnitTest : host->services.rewardedUnitProduction;
  if (Splash) {
    Splash->SetActive(true);
    // The timer holds its own reference and tests it, as the splash may be destroyed before the
    // second is up.
    eng::Ref<eng::GameObject> splash = Splash;
    Invoke([splash] {
      if (splash) splash->SetActive(false);
    }, 1.0f);
  }
}

void AdManager::OnDestroy() {
  if (rewardedAd) rewardedAd->destroy();
  rewardedAd.reset();
}

// ---------------------------------------------------------------- start-up

void AdManager::ColdStart() { StartCoroutine(coldStartAttempt()); }

// One pass of the cold start: it starts the flag request, sets the language, waits a second and
// then starts the next pass or leaves for Intro. The request runs as its own coroutine and is not
// awaited, so a slow answer does not hold up the scene change.
eng::Routine AdManager::coldStartAttempt() {
  eng::log::info("AdManager", "Loading...");
  setAD();
  setLanguage();
  co_await eng::Seconds{1.0f};
  ++cntTry;
  eng::log::info("AdManager", "cntTry : ", cntTry);
  // Counting from 0, passes one to four start another and the fifth loads Intro, about five
  // seconds after ColdStart.
  if (cntTry < 5) StartCoroutine(coldStartAttempt());
  else world().scenes().LoadScene("Intro");
}

void AdManager::setAD() {
  eng::log::info("AdManager", "Call the setAD()");
  eng::Host* host = world().findModule<eng::Host>();
  keloset = host ? host->services.feedFlagUrl : std::string();
  StartCoroutine(RequestServer(keloset));
}

// ---------------------------------------------------------------- feed flag

eng::Routine AdManager::RequestServer(std::string url) {
  eng::Host* host = world().findModule<eng::Host>();
  std::string body;
  if (url.empty()) {
    // Nothing to ask: the answer is the one a failed request gives.
    eng::log::info("AdManager", "no feed-flag address configured: the story feed stays on");
  } else if (host && host->http) {
    eng::HttpRequestRef request = host->http->get(url);
    co_await eng::Until{[request] { return request->isDone(); }};
    body = request->text();
  }
  // Only a body of exactly "keloNo" turns the feed off. An empty body, from a missing address or
  // no HTTP service, stores "true", as does any other text.
  eng::Prefs::SetString("AvailableServer", body == "keloNo" ? "false" : "true");
  eng::Prefs::Save();
}

// ---------------------------------------------------------------- language

void AdManager::setLanguage() {
  playLang = eng::Prefs::GetString("Language", "");
  if (playLang.empty()) playLang = DeviceLanguageCode(DeviceMapping::KoreanJapaneseEnglish);
  // The texts use the code ApplyLanguage returns, which need not equal the one asked for, while
  // playLang keeps the latter.
  const std::string shown = ApplyLanguage(playLang);
  if (txtAlertContent) txtAlertContent->text = Tr(shown, "ads.notReady");
  if (txtAlertOK) txtAlertOK->text = Tr(shown, "ads.notReadyOK");
}

// ---------------------------------------------------------------- videos

void AdManager::RequestRewarded() {
  // The old video is released before a new one is asked for, so the manager holds at most one. If
  // there is no provider or the load fails, rewardedAd stays empty and LoadRewardedAd shows the
  // popup instead.
  if (rewardedAd) {
    rewardedAd->destroy();
    rewardedAd.reset();
  }
  eng::RewardedAds* provider = ads();
  if (!provider) return;
  eng::AdRequest request;
  request.extras["max_ad_content_rating"] = ContentRating;
  std::weak_ptr<int> alive = alive_;
  provider->load(unitId_, request, [this, alive](eng::RewardedVideoRef video, const std::string& error) {
    // This test has to come before any use of a member, because `this` may already be destroyed.
    if (alive.expired()) return;
    if (!video) {
      eng::log::info("AdManager", "Rewarded ad failed to load an ad with error : ", error);
      return;
    }
    eng::log::info("AdManager", "Rewarded ad loaded with response : ", video->responseInfo());
    rewardedAd = video;
    video->onPaid = [](const eng::AdValue& v) {
      eng::log::info("AdManager", "Rewarded ad paid ", v.valueMicros, " ", v.currencyCode, ".");
    };
    video->onImpression = [] { eng::log::info("AdManager", "Rewarded ad recorded an impression."); };
    video->onClicked = [] { eng::log::info("AdManager", "Rewarded ad was clicked."); };
    video->onOpened = [] { eng::log::info("AdManager", "Rewarded ad full screen content opened."); };
    video->onClosed = [this, alive] {
      if (alive.expired()) return;
      eng::log::info("AdManager", "Rewarded Ad full screen content closed.");
      // LoadRewardedAd pauses the music before showing the video. It is resumed here only if the
      // setting asks for it, and likewise when the video fails to open.
      if (resumeMusicAfterVideo)
        if (auto* sound = SoundManager::instance()) sound->ResumeMusic();
      RequestRewarded();
    };
    video->onFailedToOpen = [this, alive](const std::string& e) {
      if (alive.expired()) return;
      eng::log::info("AdManager", "Rewarded ad failed to open full screen content with error : ", e);
      if (resumeMusicAfterVideo)
        if (auto* sound = SoundManager::instance()) sound->ResumeMusic();
      RequestRewarded();
    };
  });
}

// Shows the loaded video, or opens the popup when none can be shown. requestCode travels with the
// reward callback, so onReward knows which handler the video was watched for.
void AdManager::LoadRewardedAd(int requestCode) {
  if (rewardedAd && rewardedAd->canShow()) {
    if (auto* sound = SoundManager::instance()) sound->PauseMusic();
    std::weak_ptr<int> alive = alive_;
    rewardedAd->show([this, alive, requestCode](const eng::AdReward& reward) {
      if (!alive.expired()) onReward(requestCode, reward);
    });
    return;
  }
  eng::log::info("AdManager", "보상형 광고 실행 안됨");
  OpenPopup(PopupCantShowAD.get());
  // Asks for a fresh video after a miss, so that a later press may find one ready. This also drops
  // a loaded video that can no longer be shown.
  RequestRewarded();
}

void AdManager::onReward(int requestCode, const eng::AdReward& reward) {
  eng::log::info("AdManager", "Rewarded ad rewarded the user. Type: ", reward.type, ", amount: ", reward.amount, ".");
  auto& byCode = world().module<RewardHandlers>().byCode;
  auto it = byCode.find(requestCode);
  if (it == byCode.end()) return;
  // Only a screen that is still loaded receives its reward.
  if (!world().resolve(it->second.first)) return;
  // The handler is copied out of the map before it runs, so one that registers a replacement for
  // its own type does not destroy the function being executed.
  auto fn = it->second.second;
  fn();
}

// ---------------------------------------------------------------- consent

void AdManager::RequestConsent() {
  eng::RewardedAds* provider = ads();
  if (!provider) return;
  std::weak_ptr<int> alive = alive_;
  provider->consent().requestInfo([this, alive](const std::string& error) {
    if (alive.expired()) return;
    if (!error.empty()) {
      eng::log::info("AdManager", "consent information failed: ", error);
      return;
    }
    // A form is loaded only after the consent information has arrived without an error, since
    // availability is read from that information.
    if (ads()->consent().isFormAvailable()) loadConsentForm();
  });
}

void AdManager::loadConsentForm() {
  std::weak_ptr<int> alive = alive_;
  ads()->consent().loadForm([this, alive](eng::ConsentFormRef form, const std::string& error) {
    if (alive.expired()) return;
    if (!error.empty() || !form) {
      eng::log::info("AdManager", "consent form failed to load: ", error);
      return;
    }
    // This ends the cycle of loading, showing and loading again: once the status is no longer
    // Required, the newly loaded form is not shown. A load or dismiss error ends it too.
    if (ads()->consent().status() != eng::ConsentStatus::Required) return;
    form->show([this, alive](const std::string& dismissError) {
      if (alive.expired()) return;
      if (!dismissError.empty()) {
        eng::log::info("AdManager", "consent form failed: ", dismissError);
        return;
      }
      loadConsentForm();  // shown again while consent is still required
    });
  });
}

// ---------------------------------------------------------------- popup

void AdManager::OpenPopup(eng::GameObject* popup) {
  // Only one popup is tracked, so opening another replaces the reference without hiding the
  // earlier one.
  CurrentPopup = popup;
  isOpenPopup = true;
  if (popup) popup->SetActive(true);
}

bool AdManager::TakeBackKey() {
  // The flag alone is not enough, as the popup may have been destroyed or hidden along with a
  // parent. In that case the key is reported as not taken.
  if (!isOpenPopup || !CurrentPopup || !CurrentPopup->activeInHierarchy()) return false;
  ClosePopup();
  return true;
}

void AdManager::ClosePopup() {
  if (CurrentPopup) CurrentPopup->SetActive(false);
  CurrentPopup = nullptr;
  isOpenPopup = false;
}

// ---------------------------------------------------------------- helpers

eng::RewardedAds* AdManager::ads() const {
  // Null when there is no host or the host has no ad provider; RequestRewarded and RequestConsent
  // then do nothing further.
  eng::Host* host = world().findModule<eng::Host>();
  return host ? host->ads.get() : nullptr;
}

}  // namespace game

ENG_COMPONENT_NAMED(game::AdManager, AdManager)
