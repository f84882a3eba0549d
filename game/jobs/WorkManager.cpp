/*
 * Shows the four timed jobs as cards and turns taps on them into requests to the timers service.
 * The phases and countdowns live in that service; a card is drawn from them afresh each time and
 * keeps no phase of its own. Starting and collecting both ask the service first, and only its yes
 * leads to sounds, counts and coins. The Model job takes a longer way: its popup loads a rewarded
 * video, and the handler registered at start begins the job. Cards are indexed from 0 and jobs
 * from 1, so calls to the service add one.
 */
#include "game/jobs/WorkManager.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/economy/Currency.hpp"
#include "game/foundation/Language.hpp"
#include "game/foundation/Navigation.hpp"
#include "game/foundation/TextTable.hpp"
#include "game/foundation/Util.hpp"
#include "game/foundation/Widgets.hpp"
#include "game/jobs/TimeJobManager.hpp"
#include "game/services/AdManager.hpp"
#include "game/services/SoundManager.hpp"

namespace game {

namespace {
// The lists may be shorter than the number of jobs or hold empty entries; such a card part is
// skipped.
void show(const std::vector<eng::Ref<eng::GameObject>>& v, size_t i, bool on) {
  if (i < v.size() && v[i]) v[i]->SetActive(on);
}
}  // namespace

// Both job screens build their line here, so its wording comes from one table entry, with the
// count as the first value and the cap as the second.
std::string TodayText(const std::string& lang, const std::string& count, int cap) {
  return FormatText(Tr(lang, "jobs.today"), {count, std::to_string(cap)});
}

void WorkManager::Describe(eng::TypeBuilder<WorkManager>& t) {
  DescribeScreen(t);
  t.field("CafeRewardCoin", &WorkManager::CafeRewardCoin).field("BakeryRewardCoin", &WorkManager::BakeryRewardCoin);
  t.field("RestaurantRewardCoin", &WorkManager::RestaurantRewardCoin).field("ModelRewardCoin", &WorkManager::ModelRewardCoin);
  t.field("btnWork", &WorkManager::btnWork).field("remainingTime", &WorkManager::remainingTime);
  t.field("btnReward", &WorkManager::btnReward).field("waitingTime", &WorkManager::waitingTime);
  t.field("LockCover", &WorkManager::LockCover).field("txtToday", &WorkManager::txtToday);
// Each use registers the six texts of one job by pasting its word into both the name and the
// member: Cafe gives "txtCafeTitle" for txtCafeTitle. The members must keep this pattern for every
// job, or the code does not compile.
#define VESTORA_JOB_TEXTS(Job)                                                                                \
  t.field("txt" #Job "Title", &WorkManager::txt##Job##Title).field("txt" #Job "Pay", &WorkManager::txt##Job##Pay); \
  t.field("txt" #Job "Work", &WorkManager::txt##Job##Work);                                                    \
  t.field("txt" #Job "RemainingTime", &WorkManager::txt##Job##RemainingTime);                                  \
  t.field("txt" #Job "Reward", &WorkManager::txt##Job##Reward);                                                \
  t.field("txt" #Job "WaitingTime", &WorkManager::txt##Job##WaitingTime);
  VESTORA_JOB_TEXTS(Cafe)
  VESTORA_JOB_TEXTS(Bakery)
  VESTORA_JOB_TEXTS(Restaurant)
  VESTORA_JOB_TEXTS(Model)
#undef VESTORA_JOB_TEXTS
  t.field("txtModelContent", &WorkManager::txtModelContent).field("txtModelOK", &WorkManager::txtModelOK);
  t.field("txtModelCancel", &WorkManager::txtModelCancel).field("txtWorkLength", &WorkManager::txtWorkLength);
  t.field("PopupModel", &WorkManager::PopupModel).field("PayBadge", &WorkManager::PayBadge);
  t.field("GetEffect", &WorkManager::GetEffect).field("txtGetAmount", &WorkManager::txtGetAmount);
  t.field("jewelAmountLabel", &WorkManager::jewelAmountLabel).field("coinAmountLabel", &WorkManager::coinAmountLabel);
  t.field("hintAmountLabel", &WorkManager::hintAmountLabel).field("colorPassAmountLabel", &WorkManager::colorPassAmountLabel);
  t.field("itemPassAmountLabel", &WorkManager::itemPassAmountLabel);
  t.op("Start1Job", &WorkManager::Start1Job).op("Start2Job", &WorkManager::Start2Job);
  t.op("ShowADfor2Job", &WorkManager::ShowADfor2Job).op("GetReward", &WorkManager::GetReward);
  t.op("SetTodayWorkState", &WorkManager::SetTodayWorkState);
  t.op("goBack", &WorkManager::goBack).op("goShop", &WorkManager::goShop);
}

// ---------------------------------------------------------------- lifecycle

void WorkManager::Start() {
  // The Model job starts once its video has paid out (its popup promises the video).
  AdManager::RegisterRewardHandler(RewardType::MODELJOB, this, [] {
    // The board is looked up when the reward arrives, not captured, because the player may have
    // left the screen during the video. Card index 3 is job 4.
    if (WorkManager* board = WorkManager::instance()) board->Start2Job(3);
  });
  showBalances();
  SetText(txtCafePay, std::to_string(CafeRewardCoin));
  SetText(txtBakeryPay, std::to_string(BakeryRewardCoin));
  SetText(txtRestaurantPay, std::to_string(RestaurantRewardCoin));
  SetText(txtModelPay, std::to_string(ModelRewardCoin));
  playLang = ChooseLanguage(DeviceMapping::KoreanEnglish);
  setLanguage();
  if (TimeJobManager* jobs = TimeJobManager::instance()) {
    if (JobTimers* timers = jobs->timers())
      for (size_t i = 0; i < txtWorkLength.size(); ++i)
        SetText(txtWorkLength[i], Util::secToTimeText(timers->workLength(static_cast<int>(i) + 1)));
    jobs->LoadWorkInfo();  // every card as its job stands now
  }
  if (GetEffect) GetEffect->SetActive(false);
}

// Public because the job screen also calls it when it turns to the board's page. Without Util the
// labels keep what they show.
void WorkManager::showBalances() {
  Util* util = Util::instance();
  if (!util) return;
  ShowBalance(jewelAmountLabel, *util, Currency::Jewel);
  ShowBalance(coinAmountLabel, *util, Currency::Coin);
  ShowBalance(colorPassAmountLabel, *util, Currency::ColorPass);
}

// ---------------------------------------------------------------- starting

void WorkManager::Start1Job(int num) {
  // Only the cards that share the first slot start here; the Model card goes through Start2Job.
  if (num < 0 || num > 2) return;
  TimeJobManager* jobs = TimeJobManager::instance();
  if (!jobs || !jobs->OnClickWorkStart(num + 1)) return;  // the slot works already, or the job is not ready
  Navigation::PlayClick();
  // Read after the start has succeeded, so the text shows the count as the service now has it.
  workCnt = jobs->timers()->todayCount(num + 1);
  SetTodayWorkState(num, workCnt);
}

// Reached from the video's reward handler. The service decides again here, since the check made
// before the video may be out of date by the time it ends.
void WorkManager::Start2Job(int num) {
  if (num != 3) return;
  TimeJobManager* jobs = TimeJobManager::instance();
  if (!jobs || !jobs->OnClickWorkStart(4)) return;
  Navigation::PlayClick();
  workCnt = jobs->timers()->todayCount(4);
  SetTodayWorkState(num, workCnt);
}

void WorkManager::ShowADfor2Job() {
  eng::log::info("WorkManager", "ShowADfor2Job");
  // The popup closes before the checks, so it goes away even when the job cannot start.
  ClosePopup();
  // Only a job that can start is worth a video.
  TimeJobManager* jobs = TimeJobManager::instance();
  if (!jobs || !jobs->timers() || jobs->timers()->phase(4) != JobPhase::Ready) return;
  // Nothing starts at this point. The job begins when the reward handler registered in Start calls
  // Start2Job(3).
  if (AdManager* ads = AdManager::instance()) ads->LoadRewardedAd(static_cast<int>(RewardType::MODELJOB));
}

// ---------------------------------------------------------------- collecting

int WorkManager::RewardCoin(int num) const {
  // An index outside the four cards pays nothing.
  switch (num) {
    case 0: return CafeRewardCoin;
    case 1: return BakeryRewardCoin;
    case 2: return RestaurantRewardCoin;
    case 3: return ModelRewardCoin;
    default: return 0;
  }
}

// The store action is opened before Collect, so the change to resting and the added coins belong
// to the same commit. For card 1 this collects job 2 and, with the default settings, adds 300
// coins.
void WorkManager::GetReward(int num) {
  eng::Prefs::Action action("a job's pay");  // all of it in one commit
  if (num < 0 || num > 3) return;
  TimeJobManager* jobs = TimeJobManager::instance();
  // The pay goes out once: a second tap finds the job resting.
  if (!jobs || !jobs->Collect(num + 1)) return;
  JobTimers* timers = jobs->timers();
  workCnt = timers ? timers->todayCount(num + 1) : 0;
  const int pay = RewardCoin(num);
  if (Util* util = Util::instance()) util->AddCoin(pay);
  SetTodayWorkState(num, workCnt);
  showBalances();
  if (auto* sound = SoundManager::instance()) sound->PlayOneTime(sound->GetItem);
  if (GetEffect) {
    SetText(txtGetAmount, "+" + std::to_string(pay));
    GetEffect->SetActive(true);
    // Drops the hide still pending from an earlier collect. With collects at 0 and 1 second, the
    // effect goes at 2.5 seconds; without this line the first timer would cut the second effect
    // off at 1.5.
    CancelInvoke();
    Invoke([this] { HideEffect(); }, 1.5f);
  }
}

void WorkManager::SetTodayWorkState(int jobNum, int count) {
  // A negative jobNum becomes a huge index here, but the check below returns before it is used.
  const size_t i = static_cast<size_t>(jobNum);
  const TimeJobManager* jobs = TimeJobManager::instance();
  if (jobNum < 0 || jobNum >= JobTimers::kJobs || i >= txtToday.size() || !txtToday[i] || !jobs) return;
  // In card order, so the list must grow along with JobTimers::kJobs. The caps are the service's,
  // not the mini-game screen's.
  const int caps[] = {jobs->WORK1_MAX_COUNT, jobs->WORK2_MAX_COUNT, jobs->WORK3_MAX_COUNT, jobs->WORK4_MAX_COUNT};
  eng::ui::Text& t = *txtToday[i];
  t.text = TodayText(playLang, std::to_string(count), caps[i]);
  // The badge holding the text stays hidden until there is a count to tell.
  if (eng::GameObject* badge = t.gameObject()->parent()) badge->SetActive(true);
}

void WorkManager::HideEffect() {
  if (GetEffect) GetEffect->SetActive(false);
}

// ---------------------------------------------------------------- showing a card

eng::ui::Text* WorkManager::countdownText(int card, bool working) const {
  // The result is null for an unknown card or a text that is not set, so the caller tests it.
  switch (card) {
    case 0: return working ? txtCafeRemainingTime.get() : txtCafeWaitingTime.get();
    case 1: return working ? txtBakeryRemainingTime.get() : txtBakeryWaitingTime.get();
    case 2: return working ? txtRestaurantRemainingTime.get() : txtRestaurantWaitingTime.get();
    case 3: return working ? txtModelRemainingTime.get() : txtModelWaitingTime.get();
    default: return nullptr;
  }
}

// Redraws card n and the pay badge only. A job that takes or frees the first slot also changes the
// covers of the other first-slot cards, and those need a ShowJob call of their own.
void WorkManager::ShowJob(int n) {
  TimeJobManager* jobs = TimeJobManager::instance();
  JobTimers* timers = jobs ? jobs->timers() : nullptr;
  if (!timers || n < 1 || n > JobTimers::kJobs) return;
  const size_t i = static_cast<size_t>(n - 1);
  const JobPhase p = timers->phase(n);
  // Each phase switches its own part on and the other three off, so at most one of them shows.
  show(btnWork, i, p == JobPhase::Ready);
  show(remainingTime, i, p == JobPhase::Working);
  show(btnReward, i, p == JobPhase::PayWaiting);
  show(waitingTime, i, p == JobPhase::Resting);
  // A resting card is covered; so are the other ready first-slot cards while one of them works.
  // A card whose pay waits is never covered: owed pay can always be collected.
  const int busy = timers->firstSlotJob();
  // With job 2 working, cards 1 and 3 are covered if they are ready. Card 2 is not, being the busy
  // one, and neither is card 4, which is outside the first slot.
  const bool lockedBySlot = n <= 3 && busy != 0 && busy != n && p == JobPhase::Ready;
  show(LockCover, i, p == JobPhase::Resting || lockedBySlot);
  // Only these two phases have a countdown. In the others the old text stays, but its part is
  // hidden.
  if (p == JobPhase::Working || p == JobPhase::Resting)
    if (eng::ui::Text* t = countdownText(n - 1, p == JobPhase::Working)) t->text = Util::secToTimeText(timers->remain(n));
  if (PayBadge) {
    bool owed = false;
    // All jobs are asked, not just n: after job 1 is collected the badge must stay on if job 4
    // still has pay waiting.
    for (int job = 1; job <= JobTimers::kJobs; ++job) owed = owed || timers->phase(job) == JobPhase::PayWaiting;
    PayBadge->SetActive(owed);
  }
}

// ---------------------------------------------------------------- navigation and language

void WorkManager::goBack() { Navigation::Go(kSceneHome); }

void WorkManager::goShop() { Navigation::Go(kSceneShop); }

// Fills the fixed texts only. Count lines already shown are not rebuilt here; they change at the
// next SetTodayWorkState.
void WorkManager::setLanguage() {
  const std::string code = ApplyLanguage(playLang);
  auto text = [&](const char* name) { return Tr(code, std::string("jobs.") + name); };
  SetText(txtCafeTitle, text("cafeTitle"));
  SetText(txtBakeryTitle, text("bakeryTitle"));
  SetText(txtRestaurantTitle, text("restaurantTitle"));
  SetText(txtModelTitle, text("modelTitle"));
  const std::string work = text("work"), reward = text("reward");
  for (auto* w : {&txtCafeWork, &txtBakeryWork, &txtRestaurantWork, &txtModelWork}) SetText(*w, work);
  for (auto* w : {&txtCafeReward, &txtBakeryReward, &txtRestaurantReward, &txtModelReward}) SetText(*w, reward);
  SetText(txtModelContent, text("modelContent"));
  SetText(txtModelOK, text("ok"));
  SetText(txtModelCancel, text("cancel"));
}

}  // namespace game

ENG_COMPONENT_NAMED(game::WorkManager, WorkManager)
