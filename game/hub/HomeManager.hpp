#pragma once
// The home screen, the hub the title leads to and every screen comes back to: the player's
// character (the look of the current slot, with blinking eyes), the balances, the daily
// attendance reward paid for watching a video, the catalogue screen, and the ways to every
// other screen.
//
// Index: fields and settings; lifecycle; the attendance reward; drawing the character;
// navigation; the catalogue screen; popups and the back key; language.
#include <string>

#include "engine/ui/Animator.hpp"
#include "engine/ui/Text.hpp"
#include "game/dressing/CharacterRig.hpp"
#include "game/foundation/ScreenController.hpp"

namespace game {

class HomeManager : public ScreenController<HomeManager> {
 public:
  HomeManager() : ScreenController(ScreenKind::Home) {}

  // --- settings
  // Three videos a day: each pays about one colour unlock, so the reward stays a daily
  // treat beside the jobs and mini-games, which remain the main way to earn coins.
  int dailyRewardMaxCnt = 3;
  std::string getEffectState = "Show";  // the reward overlay's animation

  // --- fields
  std::string SlotNum;
  std::string itemIdx;
  eng::Ref<CharacterRig> rig;  // the character's layers (live only; the home screen has no preview)
  bool isLoaded = false;
  eng::Ref<eng::ui::Animator> animEye;
  eng::Ref<eng::GameObject> PopupExit;  // the common popup state (CurrentPopup, isOpenPopup) is the screen's
  std::string playLang;
  eng::Ref<eng::ui::Text> txtCloseTitle, txtCloseContent, txtCloseOK, txtCloseCancel;
  eng::Ref<eng::ui::Text> txtPermissionTitle, txtPermissionContent, txtPermissionOK;
  eng::Ref<eng::ui::Text> txtNetworkTitle, txtNetworkContent, txtNetworkOK;
  eng::Ref<eng::ui::Text> txtDailyRewardContent, txtDailyRewardCancle;
  eng::Ref<eng::ui::Text> txtCommunityContent, txtCommunityOK, txtCommunityCancel;
  std::string today, hour;
  std::string lastDayTime;
  eng::Ref<eng::GameObject> btnAttendanceReward;
  int attendRewardCntLeft = 0;
  eng::Ref<eng::ui::Text> attendanceRewardAmountLabel;  // rewards left today, not coins
  bool isRewardable = true;
  eng::Ref<eng::ui::Text> jewelAmountLabel, coinAmountLabel, hintAmountLabel, colorPassAmountLabel;
  eng::Ref<eng::GameObject> GetEffect;
  eng::Ref<eng::GameObject> btnFeed;

  static constexpr int kRewardCoins = 1000;
  static constexpr const char* kLastDayKey = "lastAttendanceDay";
  static constexpr const char* kCountKeyPrefix = "AttendanceRewardCountLeft_";

  static void Describe(eng::TypeBuilder<HomeManager>& t);

  // --- the attendance reward
  void setAttendanceRewardCount();
  void SetRemainingCountText(int n);
  void RequestDailyReward();
  void SetDailyReward();
  void ShowEffect(int num, int amount);
  void HideEffect();

  // --- drawing the character (the rig draws the look of the slot; the eyes blink here)
  void setItemState();
  // Eyes that are closed or stylised do not blink.
  static bool IsNonBlinkingEye(const std::string& idx);
  void ShowClosedEye(CharacterRig& r, const std::string& idx);

  // --- navigation
  void goShop();
  void goGame();
  void MoveScene(std::string SceneName);
  void OpenLink1();

  // --- the catalogue screen
  void OpenPopupAllCoordi();

  void setLanguage();

 protected:
  void Start() override;
  void LateUpdate() override;
  // The catalogue's second layer closes first, then the open popup.
  bool CloseByBackKey() override;
  eng::GameObject* BackRowPopup() override { return PopupExit.get(); }

 private:
  // The home labels and the catalogue screen's (the catalogue lives in this scene).
  void showBalances();
  void showCoins(int coins);
};

}  // namespace game
