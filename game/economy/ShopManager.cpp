/*
 * Turns a tap in the shop into a wallet change and shows the result. A confirm button's mode
 * string finds its offer, PriceOf supplies the price, and one of the Deal methods passes both to
 * deal, which runs the exchange and then updates labels, sound and overlay. Start has to run
 * first: it fills the message texts that deal shows and stamps the date that the daily reward is
 * checked and recorded under. The daily reward takes a separate path, from a rewarded video
 * through the handler registered in Start to SetDailyReward, and ends in the same overlay.
 */
#include "game/economy/ShopManager.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/economy/ShopOffers.hpp"
#include "game/foundation/BeforeScene.hpp"
#include "game/foundation/DayStamp.hpp"
#include "game/foundation/Language.hpp"
#include "game/foundation/Navigation.hpp"
#include "game/foundation/TextTable.hpp"
#include "game/foundation/Util.hpp"
#include "game/foundation/Widgets.hpp"
#include "game/services/AdManager.hpp"
#include "game/services/SoundManager.hpp"

namespace game {

namespace {
// The clip is chosen by a pointer to member, so a caller can name it before knowing whether a
// sound service exists; without one the effect is skipped.
void playEffect(std::string SoundManager::*clip) {
  if (auto* sound = SoundManager::instance()) sound->PlayOneTime(sound->*clip);
}
}  // namespace

// Registers the fields a layout can set and the operations it can call by name. Prices are among
// them, so the defaults in the header need not be the values in force. The language, the date
// stamps and the message texts are not registered because the screen fills them itself.
void ShopManager::Describe(eng::TypeBuilder<ShopManager>& t) {
  DescribeScreen(t);
  t.field("valueOfItem1", &ShopManager::valueOfItem1).field("valueOfItem2", &ShopManager::valueOfItem2);
  t.field("valueOfItem3", &ShopManager::valueOfItem3).field("valueOfItem7", &ShopManager::valueOfItem7);
  t.field("valueOfItem8", &ShopManager::valueOfItem8).field("valueOfItem9", &ShopManager::valueOfItem9);
  t.field("valueOfItem10", &ShopManager::valueOfItem10).field("valueOfItem11", &ShopManager::valueOfItem11);
  t.field("valueOfItem12", &ShopManager::valueOfItem12);
  t.field("txtItemValue1", &ShopManager::txtItemValue1).field("txtItemValue2", &ShopManager::txtItemValue2);
  t.field("txtItemValue3", &ShopManager::txtItemValue3).field("txtItemValue7", &ShopManager::txtItemValue7);
  t.field("txtItemValue8", &ShopManager::txtItemValue8).field("txtItemValue9", &ShopManager::txtItemValue9);
  t.field("txtItemValue11", &ShopManager::txtItemValue11).field("txtItemValue12", &ShopManager::txtItemValue12);
  t.field("jewelAmountLabel", &ShopManager::jewelAmountLabel).field("coinAmountLabel", &ShopManager::coinAmountLabel);
  t.field("hintAmountLabel", &ShopManager::hintAmountLabel).field("colorPassAmountLabel", &ShopManager::colorPassAmountLabel);
  t.field("itemPassAmountLabel", &ShopManager::itemPassAmountLabel);
  t.field("SetTab", &ShopManager::SetTab).field("ItemTab", &ShopManager::ItemTab);
  t.field("tabImgsSet", &ShopManager::tabImgsSet).field("tabImgsItem", &ShopManager::tabImgsItem);
  t.field("SetList", &ShopManager::SetList).field("ItemList", &ShopManager::ItemList);
  t.field("BtnColorTicket1", &ShopManager::BtnColorTicket1);
  t.field("PopupDrawStart", &ShopManager::PopupDrawStart).field("PopupBack", &ShopManager::PopupBack);
  t.field("paymentContent", &ShopManager::paymentContent).field("paymentOK", &ShopManager::paymentOK);
  t.field("paymentCancel", &ShopManager::paymentCancel);
  t.field("paymentPrice", &ShopManager::paymentPrice).field("paymentModes", &ShopManager::paymentModes);
  t.field("DailyRewardQuestion", &ShopManager::DailyRewardQuestion).field("DailyRewardCancel", &ShopManager::DailyRewardCancel);
  t.field("txtAlertOK", &ShopManager::txtAlertOK).field("txtBackContent", &ShopManager::txtBackContent);
  t.field("txtBackOK", &ShopManager::txtBackOK).field("txtBackCancel", &ShopManager::txtBackCancel);
  t.field("GetEffect", &ShopManager::GetEffect).field("imgShopItem", &ShopManager::imgShopItem);
  t.field("txtItemAmount", &ShopManager::txtItemAmount);
  t.field("txtTitle", &ShopManager::txtTitle).field("txtTabSet", &ShopManager::txtTabSet).field("txtTabItem", &ShopManager::txtTabItem);
  t.field("txtDrawSign", &ShopManager::txtDrawSign).field("txtDrawBanner", &ShopManager::txtDrawBanner).field("txtDrawTitle", &ShopManager::txtDrawTitle);
  t.field("txtDrawContent", &ShopManager::txtDrawContent).field("txtDrawOK", &ShopManager::txtDrawOK);
  t.field("txtDrawCancel", &ShopManager::txtDrawCancel);
  t.op("ShowItemList", &ShopManager::ShowItemList).op("ShowSetList", &ShopManager::ShowSetList);
  t.op("paymentMode", &ShopManager::paymentMode);
  t.op("DealJewelToCoin", &ShopManager::DealJewelToCoin).op("DealCoinToHint", &ShopManager::DealCoinToHint);
  t.op("DealJewelToColorTicket", &ShopManager::DealJewelToColorTicket);
  t.op("RequestDailyReward", &ShopManager::RequestDailyReward).op("SetDailyReward", &ShopManager::SetDailyReward);
  t.op("ShowEffect", &ShopManager::ShowEffect).op("HideEffect", &ShopManager::HideEffect);
  t.op("goBack", &ShopManager::goBack).op("goDraw", &ShopManager::goDraw).op("RecordHistory", &ShopManager::RecordHistory);
}

// ---------------------------------------------------------------- lifecycle

void ShopManager::Start() {
  // The handler captures nothing and asks for the current shop when the reward arrives, so it
  // never holds a pointer to a screen that has closed.
  AdManager::RegisterRewardHandler(RewardType::DAILYCOLORTICKET, this, [] {
    if (ShopManager* shop = ShopManager::instance()) shop->SetDailyReward();
  });
  showBalances();

  // The language comes before the labels below, which copy buyQuestion, buyOK and buyCancel; in
  // the other order they would be set to empty texts.
  playLang = ChooseLanguage(DeviceMapping::KoreanJapaneseEnglish);
  setLanguage();

  // Pairs each price label with its slot number. Slot 10 has no label here because valueOfItem10
  // is an amount given away, not a price.
  const std::pair<eng::Ref<eng::ui::Text>*, int> prices[] = {
      {&txtItemValue1, 1}, {&txtItemValue2, 2}, {&txtItemValue3, 3},   {&txtItemValue7, 7},
      {&txtItemValue8, 8}, {&txtItemValue9, 9}, {&txtItemValue11, 11}, {&txtItemValue12, 12}};
  for (const auto& [label, slot] : prices) SetText(*label, std::to_string(PriceOf(slot)));
  for (const auto& label : paymentContent) SetText(label, buyQuestion);
  for (const auto& label : paymentOK) SetText(label, buyOK);
  for (const auto& label : paymentCancel) SetText(label, buyCancel);
  // The two lists are matched by position, and the loop ends with the shorter one. An entry with
  // an unknown mode keeps the text it already had. "Jewel2Coin2" has slot 2, so its line reads 10
  // with the default settings.
  for (size_t i = 0; i < paymentPrice.size() && i < paymentModes.size(); ++i)
    if (const ShopOffer* offer = FindShopOffer(paymentModes[i])) SetText(paymentPrice[i], std::to_string(PriceOf(offer->priceSlot)));

  // The check also fills today and hour, which SetDailyReward needs later, so it has to run even
  // when the button stays visible.
  if (CheckDailyRewardComplete()) Show(BtnColorTicket1, false);
  ShowItemList();
}

void ShopManager::ScreenUpdate() {
  // A press on the lucky-draw sign invites to the draw; anything drawn over it (a popup, the
  // overlay's buttons) takes the press instead.
  if (!eng::Input::GetMouseButtonDown(0)) return;
  eng::World& w = world();
  eng::GameObject* hit = eng::ui::EventSystem::of(w).HitAt(w, eng::Input::mousePosition());
  // The sign is recognised by its object name, so renaming it in the layout would cut off the
  // invitation. A popup that is already open is not replaced.
  if (hit && hit->name == "draw_btn" && !isOpenPopup) OpenPopup(PopupDrawStart.get());
}

// ---------------------------------------------------------------- tabs

void ShopManager::ShowItemList() {
  // Entry 0 is the off picture and entry 1 the on picture. A list with fewer than two entries
  // leaves the tab's sprite alone, while the pages below still switch.
  if (SetTab && tabImgsSet.size() > 1) SetTab->sprite = tabImgsSet[0];
  if (ItemTab && tabImgsItem.size() > 1) ItemTab->sprite = tabImgsItem[1];
  Show(SetList, false);
  Show(ItemList, true);
}

void ShopManager::ShowSetList() {
  if (SetTab && tabImgsSet.size() > 1) SetTab->sprite = tabImgsSet[1];
  if (ItemTab && tabImgsItem.size() > 1) ItemTab->sprite = tabImgsItem[0];
  Show(SetList, true);
  Show(ItemList, false);
}

// ---------------------------------------------------------------- exchanges

int ShopManager::PriceOf(int slot) const {
  // Slots 4 to 6 do not exist and give 0 like any other unlisted number, so an offer with a new
  // slot needs a case here too.
  switch (slot) {
    case 1: return valueOfItem1;
    case 2: return valueOfItem2;
    case 3: return valueOfItem3;
    case 7: return valueOfItem7;
    case 8: return valueOfItem8;
    case 9: return valueOfItem9;
    case 10: return valueOfItem10;
    case 11: return valueOfItem11;
    case 12: return valueOfItem12;
    default: return 0;
  }
}

void ShopManager::paymentMode(std::string mode) {
  // Closed before the lookup, so the confirmation goes away even when the mode is unknown and
  // nothing is traded.
  ClosePopup();
  const ShopOffer* offer = FindShopOffer(mode);
  if (!offer) return;
  const int price = PriceOf(offer->priceSlot);
  // Only the received currency picks the route; the paying currency is fixed inside the Deal
  // method. With default prices "Jewel2Coin2" becomes DealJewelToCoin(10, 5500). An offer that
  // paid for passes with coins would need a route of its own.
  if (offer->receives == Currency::Coin) DealJewelToCoin(price, offer->amount);
  else if (offer->receives == Currency::Hint) DealCoinToHint(price, offer->amount);
  else DealJewelToColorTicket(price, offer->amount);
}

// The three Deal methods differ only in their currency pair and in the message for a balance that
// is too small. They are registered operations as well, so they can be called with amounts that
// match no offer.
void ShopManager::DealJewelToCoin(int jewel, int coin) { deal(Currency::Jewel, jewel, Currency::Coin, coin, notEnoughJewel); }

void ShopManager::DealCoinToHint(int coin, int hint) { deal(Currency::Coin, coin, Currency::Hint, hint, notEnoughCoin); }

void ShopManager::DealJewelToColorTicket(int jewel, int pass) {
  deal(Currency::Jewel, jewel, Currency::ColorPass, pass, notEnoughJewel);
}

void ShopManager::deal(Currency pays, int price, Currency receives, int amount, const std::string& notEnough) {
  // Repeated here because a Deal method can be called without paymentMode. It stays ahead of
  // ShowAlert so that it cannot close the refusal message.
  ClosePopup();
  Util* util = Util::instance();
  if (!util) return;
  const ExchangeResult r = Exchange(*util, pays, price, receives, amount);
  if (!r.done) {
    // A refusal has two causes: full means the goods do not fit in their balance, otherwise the
    // payment was too small. The wallet is unchanged in both cases.
    ShowAlert(r.full ? walletFull : notEnough);
    return;
  }
  playEffect(receives == Currency::Coin ? &SoundManager::PurchaseGetMoney : &SoundManager::PurchaseGetItem);
  showBalance(pays, r.paidBalance);
  showBalance(receives, r.gotBalance);
  // The overlay shows the pack of that amount (the first pack of the currency for any other).
  int picture = -1, first = -1;
  // Six hints set first to 9 and then match the second hint pack, giving picture 10. Seven hints
  // match no pack and fall back to 9. A currency that no offer sells leaves first at -1, which is
  // raised to 0 below.
  for (const ShopOffer& o : ShopOffers()) {
    if (o.receives != receives) continue;
    if (first < 0) first = o.picture;
    if (o.amount == amount) {
      picture = o.picture;
      break;
    }
  }
  ShowEffect(picture >= 0 ? picture : std::max(first, 0), amount);
}

// ---------------------------------------------------------------- the daily reward

bool ShopManager::CheckDailyRewardComplete() {
  // Both stamps come from one reading of the clock, so the day and the hour cannot fall on
  // different sides of midnight.
  const eng::LocalDateTime now = LocalNow();
  today = DayStamp(now);
  // Drops the eight date digits: "2025010109" leaves "09". Record later joins today and hour back
  // into the full stamp.
  hour = DayHourStamp(now).substr(8);
  return ShopDaily::Complete(today);
}

void ShopManager::RequestDailyReward() {
  // Nothing is credited here; the grant comes later through the handler registered in Start.
  // Without an ad service the tap only closes the popup.
  if (AdManager* ads = AdManager::instance()) ads->LoadRewardedAd(static_cast<int>(RewardType::DAILYCOLORTICKET));
  ClosePopup();
}

void ShopManager::SetDailyReward() {
  eng::Prefs::Action action("the shop's daily reward");  // all of it in one commit
  // One reward per date, even if a second video were to pay while the screen is open.
  if (ShopDaily::Complete(today)) {
    eng::log::warn("ShopManager", "the daily reward of ", today, " was already taken");
    Show(BtnColorTicket1, false);
    return;
  }
  // The mark and the credit belong to the same action. Keep both inside it, or an interruption
  // could leave a day marked without its passes, or passes without a mark.
  ShopDaily::Record(today, hour);
  if (Util* util = Util::instance()) showBalance(Currency::ColorPass, util->AddColorPass(valueOfItem10));
  Show(BtnColorTicket1, false);
  // Picture 6 is used by no exchange offer; it is the overlay's picture for this reward.
  ShowEffect(6, valueOfItem10);  // the amount credited, which the layout may change
}

// ---------------------------------------------------------------- the overlay

void ShopManager::ShowEffect(int num, int amount) {
  // All pictures are hidden first, so the one from an earlier overlay cannot remain beside the new
  // one. An index outside the list shows the amount without a picture.
  for (const auto& picture : imgShopItem) Show(picture, false);
  if (num >= 0 && num < static_cast<int>(imgShopItem.size())) Show(imgShopItem[static_cast<size_t>(num)], true);
  SetText(txtItemAmount, "X " + std::to_string(amount));
  if (GetEffect) {
    GetEffect->SetActive(true);
    if (auto* anim = GetEffect->GetComponent<eng::ui::Animator>(); anim && anim->HasState("Show")) anim->Play("Show");
  }
  // Each overlay takes a new number, and its timer hides only that number. If one opens at 0 s and
  // another at 1.5 s, the timer at 2 s finds a newer number and does nothing; the second overlay
  // closes at 3.5 s.
  const int generation = ++effectGeneration_;
  Invoke(
      [this, generation] {
        if (generation == effectGeneration_) HideEffect();
      },
      2.0f);
}

// The number is left as it is, so a timer still waiting after an early close just hides the
// overlay again.
void ShopManager::HideEffect() { Show(GetEffect, false); }

// ---------------------------------------------------------------- navigation

void ShopManager::goBack() { Navigation::Go(BeforeScene::ShopBack()); }

void ShopManager::goDraw() { Navigation::Go(kSceneLuckyDraw); }

void ShopManager::RecordHistory() { BeforeScene::Record(kSceneShop); }

// ---------------------------------------------------------------- language

void ShopManager::setLanguage() {
  // ApplyLanguage takes playLang by reference and may change it, so the lookups use the returned
  // code, which is one the text tables are asked for.
  const std::string code = ApplyLanguage(playLang);
  auto text = [&](const char* name) { return Tr(code, std::string("shop.") + name); };
  // These six texts are kept in members because they are needed after this call, by Start for the
  // popups and by deal for its alerts.
  buyQuestion = text("buyQuestion");
  buyOK = text("ok");
  buyCancel = text("cancel");
  notEnoughCoin = text("notEnoughCoin");
  notEnoughJewel = text("notEnoughJewel");
  walletFull = text("walletFull");
  SetText(txtAlertContent, notEnoughCoin);  // until an alert names its own message
  SetText(DailyRewardQuestion, text("dailyQuestion"));
  SetText(DailyRewardCancel, text("dailyCancel"));
  SetText(txtBackContent, text("backContent"));
  for (const auto* label : {&txtAlertOK, &txtBackOK, &txtDrawOK}) SetText(*label, buyOK);
  for (const auto* label : {&txtBackCancel, &txtDrawCancel}) SetText(*label, buyCancel);
  SetText(txtTitle, text("title"));
  SetText(txtTabSet, text("tabCoins"));
  SetText(txtTabItem, text("tabItems"));
  SetText(txtDrawBanner, text("drawBanner"));
  SetText(txtDrawSign, text("drawTitle"));
  SetText(txtDrawTitle, text("drawTitle"));
  SetText(txtDrawContent, text("drawContent"));
}

// ---------------------------------------------------------------- helpers

void ShopManager::showBalance(Currency c, int balance) {
  // Hints received here are shown in full, like coins and jewels; only passes are short.
  const std::string text = c == Currency::ColorPass ? Util::convertNumberShort(balance) : Util::convertNumber(balance);
  switch (c) {
    case Currency::Coin: SetText(coinAmountLabel, text); break;
    case Currency::Jewel: SetText(jewelAmountLabel, text); break;
    case Currency::Hint: SetText(hintAmountLabel, text); break;
    case Currency::ColorPass: SetText(colorPassAmountLabel, text); break;
  }
}

void ShopManager::showBalances() {
  Util* util = Util::instance();
  if (!util) return;
  for (Currency c : {Currency::Coin, Currency::Jewel}) showBalance(c, BalanceOf(*util, c));
  // Hints use the short form when the screen opens, unlike in showBalance, so they are written
  // directly instead of going through the loop above.
  SetText(hintAmountLabel, Util::convertNumberShort(util->GetHintInfo()));
  SetText(colorPassAmountLabel, Util::convertNumberShort(util->GetColorPassInfo()));
}

}  // namespace game

ENG_COMPONENT_NAMED(game::ShopManager, ShopManager)
