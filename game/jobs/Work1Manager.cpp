/*
 * Fills the screen of the two mini-game jobs and decides whether each card can be played. On start
 * it takes the day and hour, compares the stored day of the last visit with today, and shows each
 * job's plays against its cap. The lock covers carry the result: a tap is judged by them and by
 * the clock flag, not by the counts. Language and day must be set before the counts are read,
 * because the count texts and the stored visit stamp are built from them. The second page belongs
 * to the job board, reached through its instance for balances and the back key.
 */
#include "game/jobs/Work1Manager.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/economy/Currency.hpp"
#include "game/foundation/BeforeScene.hpp"
#include "game/foundation/DayStamp.hpp"
#include "game/foundation/Language.hpp"
#include "game/foundation/Navigation.hpp"
#include "game/foundation/TextTable.hpp"
#include "game/foundation/Util.hpp"
#include "game/foundation/Widgets.hpp"
#include "game/jobs/WorkManager.hpp"
#include "game/minigames/WorkPlay.hpp"

namespace game {

namespace {

using minigames::kLastWorkDayKey;
using minigames::WorkCountKey;

}  // namespace

void Work1Manager::Describe(eng::TypeBuilder<Work1Manager>& t) {
  DescribeScreen(t);
  t.field("MAX_WORK1", &Work1Manager::MAX_WORK1).field("MAX_WORK2", &Work1Manager::MAX_WORK2);
  t.field("MAX_WORK3", &Work1Manager::MAX_WORK3).field("MAX_WORK4", &Work1Manager::MAX_WORK4);
  t.field("btnWork", &Work1Manager::btnWork).field("LockCover", &Work1Manager::LockCover).field("txtToday", &Work1Manager::txtToday);
  t.field("Pages", &Work1Manager::Pages).field("TabOn", &Work1Manager::TabOn);
  t.field("txtTitle", &Work1Manager::txtTitle).field("txtTabGames", &Work1Manager::txtTabGames);
  t.field("txtTabBoard", &Work1Manager::txtTabBoard).field("txtInfoReset", &Work1Manager::txtInfoReset);
  t.field("txtBakeryTitle", &Work1Manager::txtBakeryTitle).field("txtBakerySubTitle", &Work1Manager::txtBakerySubTitle);
  t.field("txtBakeryWork", &Work1Manager::txtBakeryWork).field("txtModelTitle", &Work1Manager::txtModelTitle);
  t.field("txtModelSubTitle", &Work1Manager::txtModelSubTitle).field("txtModelWork", &Work1Manager::txtModelWork);
  t.field("txtBackContent", &Work1Manager::txtBackContent).field("txtBackOK", &Work1Manager::txtBackOK);
  t.field("txtBackCancel", &Work1Manager::txtBackCancel).field("PopupBack", &Work1Manager::PopupBack);
  t.field("jewelAmountLabel", &Work1Manager::jewelAmountLabel).field("coinAmountLabel", &Work1Manager::coinAmountLabel);
  t.field("hintAmountLabel", &Work1Manager::hintAmountLabel).field("colorPassAmountLabel", &Work1Manager::colorPassAmountLabel);
  t.field("itemPassAmountLabel", &Work1Manager::itemPassAmountLabel);
  // The tabs get ShowPage, which plays the click; Start calls showPage directly, so opening the
  // screen is silent.
  t.op("StartWork", &Work1Manager::StartWork).op("SetTodayWorkState", &Work1Manager::SetTodayWorkState);
  t.op("ShowPage", &Work1Manager::ShowPage).op("goBack", &Work1Manager::goBack).op("goShop", &Work1Manager::goShop);
}

// ---------------------------------------------------------------- lifecycle

void Work1Manager::Start() {
  showBalances();
  playLang = ChooseLanguage(DeviceMapping::KoreanJapaneseEnglish);
  setLanguage();
  // One reading of the clock feeds both stamps, so day and hour cannot fall on two sides of
  // midnight.
  const eng::LocalDateTime now = LocalNow();
  today = DayStamp(now);
  // Skips the first eight characters of the day-hour stamp; SetTodayWorkState puts today in front
  // of the rest again when it stores the visit.
  hour = DayHourStamp(now).substr(8);
  readTodayCounts();
  BeforeScene::Record(kSceneWork1);
  showPage(0);
}

void Work1Manager::showBalances() {
  Util* util = Util::instance();
  if (!util) return;
  ShowBalance(jewelAmountLabel, *util, Currency::Jewel);
  ShowBalance(coinAmountLabel, *util, Currency::Coin);
  ShowBalance(colorPassAmountLabel, *util, Currency::ColorPass);
}

// ---------------------------------------------------------------- today's counts

void Work1Manager::readTodayCounts() {
  // Both sides are reduced to a day before comparing, so the hour stored with the last visit has
  // no say in the locks.
  const int32_t stored = StampDay(eng::Prefs::GetString(kLastWorkDayKey, kDefaultDayHourStamp));
  const int32_t now = StampDay(today);
  isClockBack = false;
  if (stored < now) {  // a new day, and the very first visit
    todayWorkCnt1 = todayWorkCnt2 = 0;
    // These calls also store today's stamp, so the next visit on the same day takes the middle
    // branch and reads the counts instead of zeroing them.
    SetTodayWorkState(0, 0);
    SetTodayWorkState(1, 0);
    eng::Prefs::SetInt(WorkCountKey(today, 1), 0);
    eng::Prefs::SetInt(WorkCountKey(today, 2), 0);
    eng::Prefs::Save();
  } else if (stored == now) {
    todayWorkCnt1 = eng::Prefs::GetInt(WorkCountKey(today, 1), 0);
    todayWorkCnt2 = eng::Prefs::GetInt(WorkCountKey(today, 2), 0);
    SetTodayWorkState(0, todayWorkCnt1);
    SetTodayWorkState(1, todayWorkCnt2);
  } else {
    // The device clock went back: nothing can be played until the stored day comes again.
    isClockBack = true;
    // This branch leaves the stored stamp alone. Writing today here would make the earlier day
    // count as the last visit, and the next visit would find the lock gone.
    if (txtToday.size() > 0) SetText(txtToday[0], TodayText(playLang, "?", MAX_WORK1));
    if (txtToday.size() > 1) SetText(txtToday[1], TodayText(playLang, "?", MAX_WORK2));
    for (auto& cover : LockCover)
      if (cover) cover->SetActive(true);
    // Going on would lift the covers again: with counts of 0 and caps of 5, the cap tests below
    // are false.
    return;
  }
  // With a cap of 5, a count of 4 leaves the card open and 5 covers it.
  if (LockCover.size() > 0 && LockCover[0]) LockCover[0]->SetActive(todayWorkCnt1 >= MAX_WORK1);
  if (LockCover.size() > 1 && LockCover[1]) LockCover[1]->SetActive(todayWorkCnt2 >= MAX_WORK2);
}

// A card without a text, or another job number, changes nothing on screen, but the visit is stored
// all the same.
void Work1Manager::SetTodayWorkState(int jobNum, int count) {
  if (jobNum == 0 && txtToday.size() > 0) SetText(txtToday[0], TodayText(playLang, std::to_string(count), MAX_WORK1));
  if (jobNum == 1 && txtToday.size() > 1) SetText(txtToday[1], TodayText(playLang, std::to_string(count), MAX_WORK2));
  eng::Prefs::SetString(kLastWorkDayKey, today + hour);
  eng::Prefs::Save();
}

// ---------------------------------------------------------------- the mini-game jobs

void Work1Manager::StartWork(int num) {
  // Jobs are numbered from 1 here while the covers are indexed from 0, so job 2 looks at cover 1.
  if (num != 1 && num != 2) return;
  // A locked card is covered; a tap that reaches the button anyway changes nothing.
  const size_t card = static_cast<size_t>(num - 1);
  if (isClockBack || (card < LockCover.size() && LockCover[card] && LockCover[card]->activeSelf())) return;
  Navigation::Go(num == 1 ? kSceneMatchingGame : kSceneMemoryTest);
}

// ---------------------------------------------------------------- pages

void Work1Manager::ShowPage(int page) {
  Navigation::PlayClick();
  showPage(page);
}

void Work1Manager::showPage(int page) {
  // A page out of range leaves the current page showing instead of hiding them all.
  if (page < 0 || page >= static_cast<int>(Pages.size())) return;
  for (size_t i = 0; i < Pages.size(); ++i) {
    const bool on = static_cast<int>(i) == page;
    if (Pages[i]) Pages[i]->SetActive(on);
    if (i < TabOn.size() && TabOn[i]) TabOn[i]->SetActive(on);
  }
  // The board has balance labels of its own, so they are read again whenever its page comes up.
  if (page == 1)
    if (WorkManager* board = WorkManager::instance()) board->showBalances();
}

// ---------------------------------------------------------------- navigation and popups

void Work1Manager::goBack() { Navigation::Go(kSceneHome); }

void Work1Manager::goShop() { Navigation::Go(kSceneShop); }

// One press closes the board's popup and stops there; the base class gets the press only when the
// board has none open.
bool Work1Manager::CloseByBackKey() {
  WorkManager* board = WorkManager::instance();
  if (board && board->isOpenPopup) {
    board->ClosePopup();
    return true;
  }
  return Screen::CloseByBackKey();
}

// ---------------------------------------------------------------- language

void Work1Manager::setLanguage() {
  // The texts are looked up with the code that ApplyLanguage returns, under the "jobs." prefix, so
  // "title" reads "jobs.title". Both cards share the "work" text.
  const std::string code = ApplyLanguage(playLang);
  auto set = [&](eng::Ref<eng::ui::Text>& field, const char* name) { SetText(field, Tr(code, std::string("jobs.") + name)); };
  set(txtTitle, "title");
  set(txtTabGames, "gamesTab");
  set(txtTabBoard, "timedTab");
  set(txtInfoReset, "infoReset");
  set(txtBakeryWork, "work");
  set(txtModelWork, "work");
  set(txtBakeryTitle, "bakeryTitle");
  set(txtBakerySubTitle, "bakerySubTitle");
  set(txtModelTitle, "modelTitle");
  set(txtModelSubTitle, "modelSubTitle");
  set(txtBackContent, "backContent");
  set(txtBackOK, "ok");
  set(txtBackCancel, "cancel");
}

}  // namespace game

ENG_COMPONENT_NAMED(game::Work1Manager, Work1Manager)
