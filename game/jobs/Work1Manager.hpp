#pragma once
// The job screen "Work 1": the two jobs played as mini-games, Bakery (the two-of-a-kind card
// game) and Model (the memory quiz), each with today's plays against its daily cap and a
// lock once the cap is reached or the device clock went back; the games count the plays and
// pay themselves. Its second page is the job board of the timed jobs (WorkManager).
//
// Index: fields and settings; lifecycle; today's counts; the mini-game jobs; pages;
// navigation and popups; language.
#include <string>
#include <vector>

#include "engine/ui/Text.hpp"
#include "game/foundation/ScreenController.hpp"

namespace game {

class Work1Manager : public ScreenController<Work1Manager> {
 public:
  Work1Manager() : ScreenController(ScreenKind::Jobs) {}

  // --- settings: plays a day of the Bakery and Model jobs (the other two are not played here)
  int MAX_WORK1 = 5, MAX_WORK2 = 5, MAX_WORK3 = 0, MAX_WORK4 = 0;

  // --- the cards: 0 Bakery, 1 Model
  std::vector<eng::Ref<eng::GameObject>> btnWork, LockCover;
  std::vector<eng::Ref<eng::ui::Text>> txtToday;
  std::string today, hour;
  int todayWorkCnt1 = 0, todayWorkCnt2 = 0, todayWorkCnt3 = 0, todayWorkCnt4 = 0;
  int workCnt = 0;
  bool isClockBack = false;  // a stored day after today: both jobs stay locked

  // --- pages: 0 the mini-game jobs, 1 the job board
  std::vector<eng::Ref<eng::GameObject>> Pages, TabOn;

  // --- texts and popups
  std::string playLang;
  eng::Ref<eng::ui::Text> txtTitle, txtTabGames, txtTabBoard;
  eng::Ref<eng::ui::Text> txtInfoReset, txtBakeryTitle, txtBakerySubTitle, txtBakeryWork, txtModelTitle, txtModelSubTitle,
      txtModelWork;
  eng::Ref<eng::ui::Text> txtBackContent, txtBackOK, txtBackCancel;
  eng::Ref<eng::GameObject> PopupBack;
  eng::Ref<eng::ui::Text> jewelAmountLabel, coinAmountLabel, hintAmountLabel, colorPassAmountLabel, itemPassAmountLabel;

  static void Describe(eng::TypeBuilder<Work1Manager>& t);

  // --- today's counts
  // "TODAY : count/cap" on card jobNum (0 Bakery, 1 Model), and today's hour as the last visit.
  void SetTodayWorkState(int jobNum, int count);

  // --- the mini-game jobs: 1 the card game, 2 the memory quiz
  void StartWork(int num);

  // --- pages: the tabs' button (with the click)
  void ShowPage(int page);

  void goBack();
  void goShop();
  void setLanguage();

 protected:
  void Start() override;
  // The board's popup closes first, then this screen's.
  bool CloseByBackKey() override;

 private:
  void readTodayCounts();
  void showPage(int page);
  void showBalances();
};

}  // namespace game
