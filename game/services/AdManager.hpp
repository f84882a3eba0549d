#pragma once
// The rewarded-video service and the start-up sequence. Created with the splash scene and
// alive until the app ends: it runs the five start-up attempts (each asks the feed-flag
// endpoint and makes sure a language code is stored, then "Intro" loads), keeps the feed
// flag under AvailableServer, and shows rewarded videos whose reward goes, by request code,
// to the handler the asking screen registered.
//
// Index: request codes and handlers; fields; lifecycle; start-up; feed flag; language;
// videos; consent; popup; helpers.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Service.hpp"
#include "engine/platform/RewardedAds.hpp"
#include "engine/ui/Text.hpp"

namespace game {

// 5: the Model job of the job board, whose popup asks to start it by watching a video.
enum class RewardType { HINT = 0, ITEM = 1, OPENSLOT = 2, DAILYCOIN = 3, DAILYCOLORTICKET = 4, MODELJOB = 5 };

class AdManager : public eng::Service<AdManager> {
 public:
  // --- settings and fields
  bool isTest = true;  // the test unit instead of the production one (the configuration decides by default)
  std::string ContentRating = "T";
  std::string playLang;
  std::string keloset;
  eng::Ref<eng::GameObject> PopupCantShowAD;
  bool isOpenPopup = false;
  eng::Ref<eng::GameObject> CurrentPopup;
  eng::Ref<eng::ui::Text> txtAlertContent, txtAlertOK;
  eng::RewardedVideoRef rewardedAd;
  int cntTry = 0;
  eng::Ref<eng::GameObject> Splash;
  // Whether the music plays on once a video closes (it was paused for the video).
  bool resumeMusicAfterVideo = true;

  static void Describe(eng::TypeBuilder<AdManager>& t);

  // --- reward handlers: a screen registers the handler of its request code while it lives
  static void RegisterRewardHandler(RewardType type, eng::Component* owner, std::function<void()> handler);

  // --- operations
  void ColdStart();
  void LoadRewardedAd(int requestCode);
  void RequestRewarded();
  void setLanguage();
  void OpenPopup(eng::GameObject* popup);
  void ClosePopup();
  // The back key while the service's notice is up closes it; false when none is open.
  bool TakeBackKey();
  // The consent sequence; nothing in the game starts it by itself.
  void RequestConsent();

  const std::string& rewardedUnitId() const { return unitId_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  eng::Routine coldStartAttempt();
  void setAD();
  eng::Routine RequestServer(std::string url);
  void onReward(int requestCode, const eng::AdReward& reward);
  void loadConsentForm();
  eng::RewardedAds* ads() const;

  std::string unitId_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // lets late SDK answers see the service is gone
};

}  // namespace game
