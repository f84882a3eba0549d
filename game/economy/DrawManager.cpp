/*
 * Runs the capsule machine screen from the tap to the closed result. Start() loads texts and the
 * day's count; a press on the machine opens the confirm popup, and LuckyDraw() checks the day and
 * the coins, takes the price and hands over to DrawStart(). That one uses up a draw, picks capsule
 * and prize, credits the wallet and schedules Result() and SetPrize(), which only display what is
 * already decided. Both read DrawNum, so it must not change while drawing_ is set; SetPrize()
 * clears that flag, and only then can EndResult() close the popup.
 */
#include "game/economy/DrawManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/economy/Currency.hpp"
#include "game/economy/DrawTable.hpp"
#include "game/foundation/BeforeScene.hpp"
#include "game/foundation/DayStamp.hpp"
#include "game/foundation/Language.hpp"
#include "game/foundation/Navigation.hpp"
#include "game/foundation/TextTable.hpp"
#include "game/foundation/Util.hpp"
#include "game/foundation/Widgets.hpp"
#include "game/services/SoundManager.hpp"

namespace game {

namespace {
// Can be null, so callers test the pointer before playing anything.
SoundManager* sound() { return SoundManager::instance(); }
}  // namespace

// The quoted names are the keys that fields and operations are registered under; renaming a member
// does not require changing its string, and changing the string breaks data that uses it.
void DrawManager::Describe(eng::TypeBuilder<DrawManager>& t) {
  DescribeScreen(t);
  t.field("DrawCost", &DrawManager::DrawCost).field("MAX_FREE_DRAW", &DrawManager::MAX_FREE_DRAW);
  t.field("MAX_PAY_DRAW", &DrawManager::MAX_PAY_DRAW);
  t.field("btnBack", &DrawManager::btnBack).field("DrawPrize", &DrawManager::DrawPrize);
  t.field("prizeImg", &DrawManager::prizeImg).field("prizeTxt", &DrawManager::prizeTxt);
  t.field("prizeCard", &DrawManager::prizeCard).field("prizeName", &DrawManager::prizeName);
  t.field("ani_Machine", &DrawManager::ani_Machine).field("tmpDrawCoin", &DrawManager::tmpDrawCoin);
  t.field("RemainingCount", &DrawManager::RemainingCount).field("txtRemainingCount", &DrawManager::txtRemainingCount);
  t.field("PopupLackCoin", &DrawManager::PopupLackCoin).field("PopupDrawStart", &DrawManager::PopupDrawStart);
  t.field("PopupBack", &DrawManager::PopupBack).field("DrawResult", &DrawManager::DrawResult);
  t.field("ani_DrawResult", &DrawManager::ani_DrawResult).field("btnResultOK", &DrawManager::btnResultOK);
  t.field("jewelAmountLabel", &DrawManager::jewelAmountLabel).field("coinAmountLabel", &DrawManager::coinAmountLabel);
  t.field("hintAmountLabel", &DrawManager::hintAmountLabel).field("colorPassAmountLabel", &DrawManager::colorPassAmountLabel);
  t.field("txtInfoReset", &DrawManager::txtInfoReset).field("txtLackContent", &DrawManager::txtLackContent);
  t.field("txtLackChargeCoin", &DrawManager::txtLackChargeCoin).field("txtDrawContent", &DrawManager::txtDrawContent);
  t.field("txtLackOK", &DrawManager::txtLackOK).field("txtDrawOK", &DrawManager::txtDrawOK);
  t.field("txtAlertOK", &DrawManager::txtAlertOK).field("txtBackOK", &DrawManager::txtBackOK);
  t.field("txtResultOK", &DrawManager::txtResultOK).field("txtDrawCancel", &DrawManager::txtDrawCancel);
  t.field("txtBackCancel", &DrawManager::txtBackCancel).field("txtBackContent", &DrawManager::txtBackContent);
  t.field("txtTitle", &DrawManager::txtTitle).field("txtBackTitle", &DrawManager::txtBackTitle);
  t.field("fallingCapsule", &DrawManager::fallingCapsule).field("capsuleImages", &DrawManager::capsuleImages);
  t.op("LuckyDraw", &DrawManager::LuckyDraw).op("EndResult", &DrawManager::EndResult);
  t.op("goShop", &DrawManager::goShop).op("goBack", &DrawManager::goBack).op("RecordHistory", &DrawManager::RecordHistory);
}

// ---------------------------------------------------------------- lifecycle

void DrawManager::Start() {
  showBalances();
  // The words first: the cost label may read "FREE".
  playLang = ChooseLanguage(DeviceMapping::KoreanJapaneseEnglish);
  setLanguage();

  // One clock reading serves both stamps, so the day and the hour cannot fall on different sides
  // of midnight.
  const eng::LocalDateTime now = LocalNow();
  today = DayStamp(now);
  hour = DayHourStamp(now).substr(8);
  // The caps come from the screen's settings, in the order free, paid, cost. With 1 and 3 a full
  // day is 4 draws. SetRemainingCountText() reads these caps, so day_ has to exist before it is
  // called.
  day_ = std::make_unique<DrawDay>(DrawCaps{MAX_FREE_DRAW, MAX_PAY_DRAW, DrawCost}, today, hour);
  switch (day_->Begin()) {
    case DayOrder::NewDay:  // the day's full count is stored by Begin()
    case DayOrder::SameDay:
      SetRemainingCountText(day_->remaining());
      day_->Stamp();
      break;
    // Stamp() is left out in this case: it would replace the later stored day with today, and the
    // machine would no longer wait for the clock to catch up.
    case DayOrder::ClockBehind:
      // The clock was set back behind the last draw day: the machine stays shut on this visit.
      isPlayable = false;
      remainingCnt = 0;
      // Written directly because SetRemainingCountText(0) would show "0" and the price, as on a
      // day whose draws are used up.
      SetText(txtRemainingCount, "?");
      Show(RemainingCount, true);
      SetText(tmpDrawCoin, "X");
      break;
  }

  RecordHistory();
}

void DrawManager::ScreenUpdate() {
  // A press on the machine asks to draw; a popup or the bars drawn over it take the press.
  if (!eng::Input::GetMouseButtonDown(0)) return;
  eng::World& w = world();
  eng::GameObject* hit = eng::ui::EventSystem::of(w).HitAt(w, eng::Input::mousePosition());
  // The machine is recognised by its object's name, so renaming "draw_btn" in the layout would
  // make it stop answering.
  if (!hit || hit->name != "draw_btn" || !isPlayable) return;
  // One draw at a time: a second one would overwrite the capsule and prize the first shows.
  if (drawing_ || isOpenPopup) return;
  OpenPopup(PopupDrawStart.get());
}

// ---------------------------------------------------------------- the day's count

void DrawManager::SetRemainingCountText(int n) {
  // The field keeps the number as given; only the label is held at 0 or above. With 1 free and 3
  // paid draws, 4 hides the count and shows the free text, while 3 shows "3" and the price of 500.
  remainingCnt = n;
  if (n == day_->caps().total()) {
    Show(RemainingCount, false);
    SetText(tmpDrawCoin, Tr(playLang, "draw.free"));
  } else {
    SetText(txtRemainingCount, std::to_string(n < 0 ? 0 : n));
    Show(RemainingCount, true);
    SetText(tmpDrawCoin, std::to_string(DrawCost));
  }
}

// ---------------------------------------------------------------- a draw

void DrawManager::LuckyDraw() {
  // Lives until the function returns, so it also spans DrawStart(): the price, the used draw and
  // the credited prize belong together.
  eng::Prefs::Action action("a lucky draw");  // all of it in one commit
  // The confirm popup goes first, so that an alert or the lack-of-coins popup can take its place.
  ClosePopup();
  // A repeated confirm during a running draw ends here, before any coins are taken.
  if (drawing_) return;
  Util* util = Util::instance();
  if (!util) return;
  switch (day_->Check(util->GetCoinInfo())) {
    case DrawAttempt::NotPlayable: return;
    case DrawAttempt::NoneLeft: ShowAlert(msgEndDraw); return;
    case DrawAttempt::LackCoin: OpenPopup(PopupLackCoin.get()); return;
    // The wallet does not refuse a change, so Check() is what keeps the price from being taken
    // without cover. With 1200 coins and a cost of 500 the label now reads 700; a coin prize is
    // added to it only in SetPrize().
    case DrawAttempt::Paid: SetText(coinAmountLabel, std::to_string(util->SubCoin(DrawCost))); break;
    case DrawAttempt::Free: break;
  }
  DrawStart();
}

// Expects a draw that has been checked and, if needed, paid for, since it tests neither. drawing_
// is set first and stays set until SetPrize() runs five seconds later.
void DrawManager::DrawStart() {
  drawing_ = true;
  day_->Take();
  SetRemainingCountText(day_->remaining());

  // SetPrize() brings the button back.
  Show(btnBack, false);
  if (ani_Machine) ani_Machine->Play("Machine_Start");
  if (SoundManager* s = sound()) {
    s->PlayOneTime(s->soundRoulette1);
    for (float t : {0.5f, 1.0f, 1.5f}) s->PlayDelay(s->soundRoulette1, t);
    s->PlayDelay2(s->soundRoulette2, 2.0f);
  }

  // The upper bound is exclusive, giving 0 to 3.
  CapsuleNum = eng::Random::Range(0, 4);
  // With fewer pictures than colours the capsule keeps its current sprite, and the draw goes on.
  if (fallingCapsule && CapsuleNum < static_cast<int>(capsuleImages.size()))
    fallingCapsule->sprite = capsuleImages[static_cast<size_t>(CapsuleNum)];
  // Has to come before the credit below, which looks up the prize by DrawNum.
  TryDraw(CapsuleNum);

  // The prize is the player's from this moment; the show only follows.
  if (Util* util = Util::instance()) {
    const DrawPrizeRow& row = DrawPrizeOf(DrawNum);
    CreditDrawPrize(*util, row);
    eng::log::info("DrawManager", "draw ", DrawNum, ": prize ", row.prizeIndex, " credited");
  }

  // Result() opens the popup that SetPrize() completes a second later, so the two delays must keep
  // this order.
  Invoke([this] { Result(); }, 4.0f);
  Invoke([this] { SetPrize(); }, 5.0f);
}

// Rolls in the capsule's own block of a hundred and then subtracts the block's start. Capsule 2
// rolls 200 to 299, which becomes 0 to 99. The range is the same for each colour, so the capsule
// does not affect the odds.
void DrawManager::TryDraw(int capsuleNum) {
  DrawNum = eng::Random::Range(100 * capsuleNum, 100 * capsuleNum + 100) - 100 * capsuleNum;
}

// Looks up the roll already made and never draws again, so repeated calls during one draw agree.
int DrawManager::GetDraw() { return DrawPrizeOf(DrawNum).prizeIndex; }

void DrawManager::Result() {
  if (SoundManager* s = sound()) s->PlayStop();
  const int index = GetDraw();
  // A prize index beyond the layout's list leaves the previous picture and amount in place; the
  // name below still comes from the draw table.
  if (index < static_cast<int>(DrawPrize.size())) {
    const Prize& prize = DrawPrize[static_cast<size_t>(index)];
    if (prizeImg) prizeImg->sprite = prize.prizeImages;
    // This amount is the layout's, while the wallet was credited from the draw table's row, so a
    // change to one needs the same change in the other.
    SetText(prizeTxt, "X" + std::to_string(prize.prizeAmount));
  }
  SetText(prizeName, Tr(prizeNameKey(DrawPrizeOf(DrawNum).currency)));
  // Folded away until the capsule opens; LateUpdate unfolds it with the prize picture.
  if (prizeCard) prizeCard->transform.localScale = {0, 0, 1};
  // One popup at a time: the leave question, if the back key asked it during the show, gives
  // way to the result and comes back when the result is closed.
  if (isOpenPopup && CurrentPopup) {
    // Only the leave question is remembered; another popup that was open is hidden and not asked
    // again.
    askBackAfterResult_ = CurrentPopup.get() == PopupBack.get();
    CurrentPopup->SetActive(false);
  }
  Show(btnResultOK, false);
  OpenPopup(DrawResult.get());
  // Capsules count from 0 and the animations from 1: capsule 0 plays "DrawResult_Ready1", capsule
  // 3 "DrawResult_Ready4".
  if (ani_DrawResult) ani_DrawResult->Play("DrawResult_Ready" + std::to_string(CapsuleNum + 1));
  if (SoundManager* s = sound()) s->PlayOneTime(s->soundRoulette3);
}

void DrawManager::LateUpdate() {
  if (!prizeCard || !prizeImg || !DrawResult || !DrawResult->activeSelf()) return;
  const eng::Vec3 s = prizeImg->gameObject()->transform.localScale;
  prizeCard->transform.localScale = {s.x, s.y, 1};
}

// Credits nothing: it reads the balance DrawStart() already raised and puts it on the label only
// now, so the number does not give the prize away early.
void DrawManager::SetPrize() {
  const DrawPrizeRow& row = DrawPrizeOf(DrawNum);
  if (Util* util = Util::instance()) {
    const std::string text = FormatBalance(row.currency, BalanceOf(*util, row.currency));
    switch (row.currency) {
      case Currency::Coin: SetText(coinAmountLabel, text); break;
      case Currency::Jewel: SetText(jewelAmountLabel, text); break;
      case Currency::Hint: SetText(hintAmountLabel, text); break;
      case Currency::ColorPass: SetText(colorPassAmountLabel, text); break;
    }
  }
  // Jingles 1 and 2 have their own sounds; any other value plays the third.
  if (SoundManager* s = sound())
    s->PlayOneTime(row.jingle == 1 ? s->soundRewardJingle1 : row.jingle == 2 ? s->soundRewardJingle2 : s->soundRewardJingle3);
  Show(btnBack, true);
  Show(btnResultOK, true);
  // Reached even without a wallet or sound, so the screen cannot stay locked. From here
  // EndResult() works and a new draw can start.
  drawing_ = false;
}

void DrawManager::EndResult() {
  // Nothing dismisses the result before the prize has been shown.
  if (drawing_) return;
  ClosePopup();
  if (ani_Machine) ani_Machine->Play("Machine_idle");
  // The flag is cleared before the question opens, so it returns once per interrupted show.
  if (askBackAfterResult_) {
    askBackAfterResult_ = false;
    OpenPopup(PopupBack.get());
  }
}

bool DrawManager::CloseByBackKey() {
  // Testing DrawResult keeps a missing result popup from matching an equally empty CurrentPopup.
  // The key counts as handled even while EndResult() still refuses, so the base class cannot close
  // the popup before the prize is shown.
  if (isOpenPopup && DrawResult && CurrentPopup.get() == DrawResult.get()) {
    EndResult();  // waits for the prize
    return true;
  }
  return Screen::CloseByBackKey();
}

// ---------------------------------------------------------------- navigation

void DrawManager::goShop() { Navigation::Go(kSceneShop); }

void DrawManager::goBack() {
  // Only the shop is returned to by name; a missing entry or any other scene leads home.
  const std::string before = eng::Prefs::GetString(BeforeScene::kKey, kSceneHome);
  Navigation::Go(before == kSceneShop ? kSceneShop : kSceneHome);
}

void DrawManager::RecordHistory() { BeforeScene::Record(kSceneLuckyDraw); }

// ---------------------------------------------------------------- language

void DrawManager::setLanguage() {
  const std::string code = ApplyLanguage(playLang);
  // Puts the screen's prefix before the name, so "ok" is looked up as "draw.ok".
  auto text = [&](const char* name) { return Tr(code, std::string("draw.") + name); };
  // Kept as a member because LuckyDraw() passes it to the alert when no draws are left.
  msgEndDraw = text("endDraw");
  SetText(txtAlertContent, msgEndDraw);  // the screen's one alert
  SetText(txtInfoReset, text("infoReset"));
  SetText(txtLackContent, text("lackContent"));
  SetText(txtLackChargeCoin, text("chargeCoin"));
  SetText(txtDrawContent, text("drawContent"));
  const std::string ok = text("ok"), cancel = text("cancel"), title = text("title");
  for (const auto* label : {&txtLackOK, &txtDrawOK, &txtAlertOK, &txtBackOK, &txtResultOK}) SetText(*label, ok);
  SetText(txtDrawCancel, cancel);
  SetText(txtBackCancel, cancel);
  SetText(txtBackContent, text("backContent"));
  SetText(txtTitle, title);
  SetText(txtBackTitle, title);
}

// ---------------------------------------------------------------- helpers

const char* DrawManager::prizeNameKey(Currency c) {
  switch (c) {
    case Currency::Coin: return "draw.prizeCoin";
    case Currency::Jewel: return "draw.prizeJewel";
    case Currency::Hint: return "draw.prizeHint";
    case Currency::ColorPass: return "draw.prizeColorPass";
  }
  // Reached only by a value outside the enum; it is then named as coins.
  return "draw.prizeCoin";
}

// Fills the labels on entry; afterwards LuckyDraw() and SetPrize() update just the label that
// changed. Without a wallet the layout's texts stay.
void DrawManager::showBalances() {
  Util* util = Util::instance();
  if (!util) return;
  ShowBalance(jewelAmountLabel, *util, Currency::Jewel);
  ShowBalance(coinAmountLabel, *util, Currency::Coin);
  ShowBalance(hintAmountLabel, *util, Currency::Hint);
  ShowBalance(colorPassAmountLabel, *util, Currency::ColorPass);
}

}  // namespace game

// Both keys are required and are checked before anything is read, so an entry lacking one raises
// an error with v still untouched.
void eng::FieldCodec<game::DrawManager::Prize>::read(game::DrawManager::Prize& v, const eng::Json& j, eng::LoadContext& ctx) {
  if (!j.is_object() || !j.contains("prizeImages") || !j.contains("prizeAmount"))
    throw eng::SceneError("a prize is {\"prizeImages\": \"ui/...\", \"prizeAmount\": 5}");
  eng::FieldCodec<eng::Sprite>::read(v.prizeImages, j["prizeImages"], ctx);
  eng::FieldCodec<int>::read(v.prizeAmount, j["prizeAmount"], ctx);
}

ENG_COMPONENT_NAMED(game::DrawManager, DrawManager)
