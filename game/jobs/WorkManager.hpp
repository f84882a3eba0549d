#pragma once
// The job board: the four timed jobs (Cafe, Bakery, Restaurant, Model) as cards with their
// pay and work length. A card is ready (start button), working (its countdown; the other
// first-slot cards are locked meanwhile), waiting for its pay (collect button) or resting
// (its lock cover with the rest countdown). The Model job starts from a popup. The timers
// service shows every change here while the board is open.
//
// The board is the second page of the job screen "Work 1"; that screen's back key and
// buttons lead away, so the board has no back key of its own.
//
// Index: fields and settings; lifecycle; starting; collecting; showing a card; language.
#include <string>
#include <vector>

#include "engine/core/Service.hpp"
#include "engine/ui/Text.hpp"
#include "game/foundation/Screen.hpp"

namespace game {

// A card's "TODAY : count/cap" in the language `lang` (count may be "?").
std::string TodayText(const std::string& lang, const std::string& count, int cap);

class WorkManager : public eng::SceneInstance<WorkManager>, public Screen {
 public:
  WorkManager() : Screen(ScreenKind::Jobs) {}

  // --- settings: coins paid per shift of jobs 1-4
  int CafeRewardCoin = 100;
  int BakeryRewardCoin = 300;
  int RestaurantRewardCoin = 250;
  int ModelRewardCoin = 1000;

  // --- the cards, by card index (job number minus 1)
  std::vector<eng::Ref<eng::GameObject>> btnWork, remainingTime, btnReward, waitingTime, LockCover;
  // The job's shifts against its cap, shown from the card's first start or collect on.
  std::vector<eng::Ref<eng::ui::Text>> txtToday;

  // --- texts
  std::string playLang;
  int workCnt = 0;
  eng::Ref<eng::ui::Text> txtCafeTitle, txtCafePay, txtCafeWork, txtCafeRemainingTime, txtCafeReward, txtCafeWaitingTime;
  eng::Ref<eng::ui::Text> txtBakeryTitle, txtBakeryPay, txtBakeryWork, txtBakeryRemainingTime, txtBakeryReward, txtBakeryWaitingTime;
  eng::Ref<eng::ui::Text> txtRestaurantTitle, txtRestaurantPay, txtRestaurantWork, txtRestaurantRemainingTime, txtRestaurantReward,
      txtRestaurantWaitingTime;
  eng::Ref<eng::ui::Text> txtModelTitle, txtModelPay, txtModelWork, txtModelRemainingTime, txtModelReward, txtModelWaitingTime;
  eng::Ref<eng::ui::Text> txtModelContent, txtModelOK, txtModelCancel;
  std::vector<eng::Ref<eng::ui::Text>> txtWorkLength;  // each card's work length, from the timers' settings
  eng::Ref<eng::GameObject> PopupModel;
  // A dot on the board's tab while some pay waits, so it is seen from the other page too.
  eng::Ref<eng::GameObject> PayBadge;
  // The collect effect: the coins just paid.
  eng::Ref<eng::GameObject> GetEffect;
  eng::Ref<eng::ui::Text> txtGetAmount;
  eng::Ref<eng::ui::Text> jewelAmountLabel, coinAmountLabel, hintAmountLabel, colorPassAmountLabel, itemPassAmountLabel;

  static void Describe(eng::TypeBuilder<WorkManager>& t);

  // --- starting (card index 0-2 for the first slot, 3 for Model)
  void Start1Job(int num);
  void Start2Job(int num);
  // The confirm button of the Model job's popup: the job starts.
  void ShowADfor2Job();

  // --- collecting
  void GetReward(int num);
  int RewardCoin(int num) const;
  // "TODAY : count/cap" on card jobNum (0-3), the cap being the job's shift cap.
  void SetTodayWorkState(int jobNum, int count);

  // --- what the timers show here (n = job 1..4)
  void ShowJob(int n);
  // The names the timers' phase changes go by: a shift is over, a rest is over.
  void End1Job(int num) { ShowJob(num + 1); }
  void End2Job(int num) { ShowJob(num + 1); }
  void ReadyToWork(int num) { ShowJob(num + 1); }

  void goBack();
  void goShop();
  void setLanguage();
  void showBalances();

 protected:
  void Start() override;

 private:
  eng::ui::Text* countdownText(int card, bool working) const;
  void HideEffect();
};

}  // namespace game
