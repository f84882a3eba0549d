/*
 * Runs the home screen: it shows the balances, pays the daily coin reward, draws the character and
 * leads to the other screens. Start reads the day stamps, the slot and the language, settles how
 * many rewards are left today and fills in the texts; LateUpdate draws the character once
 * ClothesDB has loaded. The reward is a round trip: RequestDailyReward asks AdManager for a video,
 * and the handler registered in Start calls SetDailyReward, which pays and counts down. Balance
 * changes pass both ways between this screen and the catalogue in ClothesDB.
 */
#include "game/hub/HomeManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/Host.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/dressing/LookModel.hpp"
#include "game/foundation/BeforeScene.hpp"
#include "game/foundation/DayStamp.hpp"
#include "game/foundation/Language.hpp"
#include "game/foundation/Util.hpp"
#include "game/foundation/Navigation.hpp"
#include "game/foundation/TextTable.hpp"
#include "game/hub/internal/HubSupport.hpp"
#include "game/services/AdManager.hpp"
#include "game/services/SoundManager.hpp"
#include "game/wardrobe/ClothesDB.hpp"

namespace game {

namespace {
// Whole strings are compared, suffix included: "120_1" is on the list, while "120_2" would count
// as an eye that blinks.
constexpr const char* kNonBlinkingEyes[] = {"120_1", "121_1", "122_1", "131_1", "132_1", "137_1", "163_1", "166_1", "172_1"};
}  // namespace

// Members left out here, such as SlotNum, today and isRewardable, are run state that Start fills
// in.
void HomeManager::Describe(eng::TypeBuilder<HomeManager>& t) {
  DescribeScreen(t);
  t.field("dailyRewardMaxCnt", &HomeManager::dailyRewardMaxCnt).field("getEffectState", &HomeManager::getEffectState);
  t.field("rig", &HomeManager::rig).field("animEye", &HomeManager::animEye);
  t.field("PopupExit", &HomeManager::PopupExit);
  t.field("txtCloseTitle", &HomeManager::txtCloseTitle).field("txtCloseContent", &HomeManager::txtCloseContent);
  t.field("txtCloseOK", &HomeManager::txtCloseOK).field("txtCloseCancel", &HomeManager::txtCloseCancel);
  t.field("txtPermissionTitle", &HomeManager::txtPermissionTitle);
  t.field("txtPermissionContent", &HomeManager::txtPermissionContent);
  t.field("txtPermissionOK", &HomeManager::txtPermissionOK);
  t.field("txtNetworkTitle", &HomeManager::txtNetworkTitle).field("txtNetworkContent", &HomeManager::txtNetworkContent);
  t.field("txtNetworkOK", &HomeManager::txtNetworkOK);
  t.field("txtDailyRewardContent", &HomeManager::txtDailyRewardContent);
  t.field("txtDailyRewardCancle", &HomeManager::txtDailyRewardCancle);
  t.field("txtCommunityContent", &HomeManager::txtCommunityContent).field("txtCommunityOK", &HomeManager::txtCommunityOK);
  t.field("txtCommunityCancel", &HomeManager::txtCommunityCancel);
  t.field("btnAttendanceReward", &HomeManager::btnAttendanceReward);
  t.field("attendanceRewardAmountLabel", &HomeManager::attendanceRewardAmountLabel);
  t.field("jewelAmountLabel", &HomeManager::jewelAmountLabel).field("coinAmountLabel", &HomeManager::coinAmountLabel);
  t.field("hintAmountLabel", &HomeManager::hintAmountLabel).field("colorPassAmountLabel", &HomeManager::colorPassAmountLabel);
  t.field("GetEffect", &HomeManager::GetEffect).field("btnFeed", &HomeManager::btnFeed);
  t.op("OpenPopupAllCoordi", &HomeManager::OpenPopupAllCoordi);
  t.op("RequestDailyReward", &HomeManager::RequestDailyReward).op("SetDailyReward", &HomeManager::SetDailyReward);
  t.op("ShowEffect", &HomeManager::ShowEffect).op("HideEffect", &HomeManager::HideEffect);
  t.op("goShop", &HomeManager::goShop).op("goGame", &HomeManager::goGame).op("MoveScene", &HomeManager::MoveScene);
  t.op("OpenLink1", &HomeManager::OpenLink1);
}

// ---------------------------------------------------------------- lifecycle

void HomeManager::Start() {
  // This handler and the balance hook below look up the current instance when they run, so with no
  // home screen alive they do nothing.
  AdManager::RegisterRewardHandler(RewardType::DAILYCOIN, this, [] {
    if (HomeManager* home = HomeManager::instance()) home->SetDailyReward();
  });
  // A purchase in the catalogue changes the wallet: the labels here follow.
  if (ClothesDB* db = ClothesDB::instance()) db->onBalancesChanged = [] {
    if (HomeManager* home = HomeManager::instance()) home->showBalances();
  };
  showBalances();

  const eng::LocalDateTime now = LocalNow();
  today = DayStamp(now);
  // Dropping the first eight characters leaves what follows the day. SetRemainingCountText joins
  // today and hour again to write the stored stamp. Both are taken once, so the day does not
  // change while the screen stays open.
  hour = DayHourStamp(now).substr(8);
  lastDayTime = eng::Prefs::GetString(kLastDayKey, kDefaultDayHourStamp);
  // Needs today, hour and lastDayTime to be set: it compares the days, and on a new or equal day
  // it overwrites the stored stamp that lastDayTime was read from.
  setAttendanceRewardCount();

  SlotNum = eng::Prefs::GetString("currentSlot", "-1");
  if (rig && rig->Bg11) rig->Bg11->SetActive(false);

  // playLang has to be set before setLanguage, which reads it. SwitchLanguage keeps the same order
  // when the player picks another language.
  playLang = ChooseLanguage(DeviceMapping::KoreanJapaneseEnglish);
  setLanguage();

  BeforeScene::Record(kSceneHome);
  isLoaded = false;

  if (eng::Prefs::GetInt("OpenAll", 0) == 1) {
    // A one-time request: the flag is cleared and saved before the catalogue opens, so the next
    // start does not open it again.
    eng::Prefs::SetInt("OpenAll", 0);
    eng::Prefs::Save();
    OpenPopupAllCoordi();
  }
  // A missing key reads as "false" and hides the button; any other stored text shows it.
  if (btnFeed) btnFeed->SetActive(eng::Prefs::GetString("AvailableServer", "false") != "false");
}

bool HomeManager::CloseByBackKey() {
  ClothesDB* db = ClothesDB::instance();
  if (db && db->isOpenPopup2) {
    db->ClosePopup2();
    // Returning here keeps one press to one layer: the popup underneath stays open until the next
    // press.
    return true;
  }
  return Screen::CloseByBackKey();
}

// The character is drawn at the end of the first frame in which the catalogue is complete.
void HomeManager::LateUpdate() {
  if (isLoaded) return;
  ClothesDB* db = ClothesDB::instance();
  if (!db || !db->isLoaded) return;
  // Set before the drawing, so it is attempted once per start, even if setItemState returns early
  // for want of a rig or a store.
  isLoaded = true;
  setItemState();
}

void HomeManager::showBalances() {
  Util* util = Util::instance();
  // Without Util there is nothing to read, and the labels keep what they show.
  if (!util) return;
  const std::string jewels = Util::convertNumber(util->GetJewelInfo()), coins = Util::convertNumber(util->GetCoinInfo());
  const std::string hints = Util::convertNumberShort(util->GetHintInfo());
  const std::string passes = Util::convertNumberShort(util->GetColorPassInfo());
  SetText(jewelAmountLabel, jewels);
  SetText(coinAmountLabel, coins);
  SetText(hintAmountLabel, hints);
  SetText(colorPassAmountLabel, passes);
  // ClothesDB's onBalancesChanged leads back to this method, so RefreshBalances must not raise
  // that hook, or the two would call each other without end.
  if (ClothesDB* db = ClothesDB::instance()) db->RefreshBalances();  // the same formats there
}

// Takes the new total, not the amount added: SetDailyReward passes on what AddCoin returns. Only
// the two coin labels change; the other balances are not read again.
void HomeManager::showCoins(int coins) {
  SetText(coinAmountLabel, Util::convertNumber(coins));
  if (ClothesDB* db = ClothesDB::instance()) SetText(db->coinAmountLabel, Util::convertNumber(coins));
}

// ---------------------------------------------------------------- the attendance reward

void HomeManager::setAttendanceRewardCount() {
  // Example: with the 14th stored and today the 15th, the count restarts at dailyRewardMaxCnt, 3
  // by default. With the 15th stored, the count saved for today is read back. With the 16th
  // stored, claiming is blocked.
  isRewardable = true;
  // No stamp yet is an earlier day, even on a device whose clock is before the default stamp.
  const int32_t last = eng::Prefs::HasKey(kLastDayKey) ? StampDay(lastDayTime) : 0;
  const int32_t now = StampDay(today);
  // The day is part of the key, so each day has a count of its own.
  const std::string countKey = kCountKeyPrefix + today;
  if (last < now) {  // a new day, and every first start
    eng::Prefs::SetInt(countKey, dailyRewardMaxCnt);
    eng::Prefs::Save();
    SetRemainingCountText(dailyRewardMaxCnt);
  } else if (last == now) {
    // If the day is stamped but its count is missing, the full number is offered.
    SetRemainingCountText(eng::Prefs::GetInt(countKey, dailyRewardMaxCnt));
  } else {
    // The device clock was set back: nothing can be claimed until the stored day comes again.
    isRewardable = false;
    // SetRemainingCountText is left out on purpose of the rule above: it would replace the later
    // stamp with today's, and moving the clock forward again would then look like a new day with a
    // full count.
    SetText(attendanceRewardAmountLabel, "?");
    if (btnAttendanceReward) btnAttendanceReward->SetActive(true);
  }
}

// Besides the label and the button, this stamps today as the last attendance day, so merely
// opening the screen on a new day moves the stamp. A count below zero shows as "0", and the button
// is hidden from zero down.
void HomeManager::SetRemainingCountText(int n) {
  attendRewardCntLeft = n;
  SetText(attendanceRewardAmountLabel, n <= 0 ? "0" : std::to_string(n));
  if (btnAttendanceReward) btnAttendanceReward->SetActive(n > 0);
  eng::Prefs::SetString(kLastDayKey, today + hour);
  eng::Prefs::Save();
}

void HomeManager::RequestDailyReward() {
  if (!isRewardable) {
    eng::log::error("HomeManager", "날짜조작");
    return;
  }
  // Only asks for the video. The coins come later, when AdManager calls the DAILYCOIN handler
  // registered in Start.
  if (AdManager* ads = AdManager::instance()) ads->LoadRewardedAd(static_cast<int>(RewardType::DAILYCOIN));
  ClosePopup();
}

// The count is read from Prefs, not from attendRewardCntLeft. Example: with 3 left, one call
// stores 2 and adds kRewardCoins, 1000; the call that brings it to 0 also hides the button.
void HomeManager::SetDailyReward() {
  eng::Prefs::Action action("the home screen's daily reward");  // all of it in one commit
  ShowEffect(0, 0);
  const std::string countKey = kCountKeyPrefix + today;
  int left = AddSaturating(eng::Prefs::GetInt(countKey, dailyRewardMaxCnt), -1);
  eng::Prefs::SetInt(countKey, left);
  eng::Prefs::Save();
  if (Util* util = Util::instance()) showCoins(util->AddCoin(kRewardCoins));
  SetRemainingCountText(left);
}

void HomeManager::ShowEffect(int, int) {
  if (auto* sound = SoundManager::instance()) sound->PlayOneTime(sound->GetItem);
  if (GetEffect) {
    GetEffect->SetActive(true);
    // The overlay's own animation plays from its start each time.
    if (auto* anim = GetEffect->GetComponent<eng::ui::Animator>(); anim && anim->HasState(getEffectState)) anim->Play(getEffectState);
  }
  Invoke([this] { HideEffect(); }, 2.0f);
}

void HomeManager::HideEffect() {
  if (GetEffect) GetEffect->SetActive(false);
}

// ---------------------------------------------------------------- drawing the character

void HomeManager::setItemState() {
  ClothesDB* db = ClothesDB::instance();
  CharacterRig* r = rig.get();
  eng::Store* store = world().store;
  // LateUpdate has already waited for the catalogue; the rig and the store are checked here, and
  // without them nothing is drawn.
  if (!db || !r || !store) return;
  // With no slot stored ("-1") no look key exists, so every category shows its default.
  r->Draw(*db, StoredLook(*store, SlotNum));
  // Category 3 holds the eyes; "101_1" is used when the slot has none stored. If the catalogue has
  // no entry for the index, the closed-eye picture stays as it was.
  itemIdx = eng::Prefs::GetString(LookKey(SlotNum, 3), "101_1");
  if (const ClothesDB::Color* eye = ResolveEntry(*db, 3, itemIdx)) ShowClosedEye(*r, eye->index);
  if (animEye) animEye->Play(IsNonBlinkingEye(itemIdx) ? "EyeBlink_idle" : "EyeBlink");
}

// The blink shows the worn eye with its lid shut (one picture per eye item, whatever its colour).
void HomeManager::ShowClosedEye(CharacterRig& r, const std::string& idx) {
  eng::GameObject* closed = r.Eye ? r.Eye->gameObject()->FindChild("Closed") : nullptr;
  auto* sr = closed ? closed->GetComponent<eng::SpriteRenderer>() : nullptr;
  if (!sr) return;
  // An eye that does not blink gets an empty sprite, which also clears the lid left by an eye worn
  // before.
  sr->sprite = IsNonBlinkingEye(idx) ? eng::Sprite()
                                     : eng::Resources::LoadSprite("coordi_list/eye_closed/Codi_Eye_Closed_Image_" +
                                                                  std::to_string(ItemNumber(idx)));
}

bool HomeManager::IsNonBlinkingEye(const std::string& idx) {
  for (const char* eye : kNonBlinkingEyes)
    if (idx == eye) return true;
  return false;
}

// ---------------------------------------------------------------- navigation

void HomeManager::goShop() { Navigation::Go(kSceneShop); }

// The dressing room edits the working look.
void HomeManager::goGame() { Navigation::GoDressingRoom(); }

void HomeManager::MoveScene(std::string SceneName) {
  // The story feed opens on its first tab when it is entered from here.
  eng::Prefs::SetInt("LatestStoryTabMenu", 0);
  eng::Prefs::Save();
  Navigation::Go(SceneName);
}

void HomeManager::OpenLink1() {
  if (eng::Host* host = hub::HostOf()) hub::OpenLinkIfOnline(host->services.communityAddress());
}

// ---------------------------------------------------------------- the catalogue screen

void HomeManager::OpenPopupAllCoordi() {
  ClothesDB* db = ClothesDB::instance();
  // Leaves before any popup state is touched, so a failed opening does not make the screen believe
  // a popup is open.
  if (!db || !db->PopupAll) {
    eng::log::error("HomeManager", "the catalogue screen is not in this scene");
    return;
  }
  showBalances();  // the wallet may have changed since the screen started
  // The popup belongs to ClothesDB but is entered as this screen's current one, so that the shared
  // popup handling knows of it.
  CurrentPopup = db->PopupAll;
  isOpenPopup = true;
  db->PopupAll->SetActive(true);
  db->SelectCategory(1);
  if (auto* sound = SoundManager::instance()) sound->PlayOneTime(sound->PopupOpenAC);
}

// ---------------------------------------------------------------- language

void HomeManager::setLanguage() {
  const std::string code = ApplyLanguage(playLang);
  // The table holds the addresses of the fields, so each text is set through the screen's own
  // reference.
  const std::pair<eng::Ref<eng::ui::Text>*, const char*> texts[] = {
      {&txtCloseTitle, "home.closeTitle"},
      {&txtCloseContent, "home.closeContent"},
      {&txtCloseOK, "home.closeOK"},
      {&txtCloseCancel, "home.closeCancel"},
      {&txtPermissionTitle, "home.permissionTitle"},
      {&txtPermissionContent, "home.permissionContent"},
      {&txtPermissionOK, "home.permissionOK"},
      {&txtNetworkTitle, "network.title"},
      {&txtNetworkContent, "network.content"},
      {&txtNetworkOK, "network.ok"},
      {&txtDailyRewardContent, "home.dailyRewardContent"},
      {&txtDailyRewardCancle, "home.dailyRewardCancel"},
      {&txtCommunityContent, "home.communityContent"},
      {&txtCommunityOK, "home.communityOK"},
      {&txtCommunityCancel, "home.communityCancel"},
  };
  for (auto& [widget, key] : texts) SetText(*widget, Tr(code, key));
  // The names under the side buttons; set here, as the feed's and the reward's buttons may be
  // hidden when the language changes.
  const std::pair<const char*, const char*> labels[] = {
      {"AttendanceButton", "home.labelDaily"}, {"CommunityButton", "home.labelCommunity"},
      {"SettingsButton", "home.labelLanguage"}, {"LuckyDrawButton", "home.labelDraw"},
      {"CatalogueButton", "home.labelCatalogue"}, {"StoryButton", "home.labelStory"},
  };
  // Buttons are found by their path in the scene, so renaming or moving one leaves its label
  // unchanged without an error; a missing button is skipped.
  for (auto& [button, key] : labels)
    if (eng::GameObject* go = world().Find(std::string("Canvas/SafeArea/Panel/") + button + "/Label/Text"))
      if (auto* text = go->GetComponent<eng::ui::Text>()) text->text = Tr(code, key);
}

}  // namespace game

ENG_COMPONENT_NAMED(game::HomeManager, HomeManager)
