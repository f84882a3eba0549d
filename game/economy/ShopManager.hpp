#pragma once
// The shop: exchanges one currency for another at fixed prices, hands out a daily colour-pass
// reward for a rewarded video, shows the balances, invites to the lucky draw and returns to the
// screen it was opened from (BeforeScene). Two pages: the item offers (colour passes, hints and
// the daily reward) and the coin packs. The rules are in ShopOffers; this screen routes taps.
//
// Index: settings and fields; lifecycle; tabs; exchanges; the daily reward; the overlay;
// navigation; language; helpers.
#include <string>
#include <vector>

#include "engine/render/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/economy/Currency.hpp"
#include "game/foundation/ScreenController.hpp"

namespace game {

class ShopManager : public ScreenController<ShopManager> {
 public:
  ShopManager() : ScreenController(ScreenKind::Shop) {}

  std::string playLang;
  // --- settings: prices (jewels for coins and passes, coins for hints) and the daily amount.
  // About 500 coins a jewel, with a bonus on the bigger packs; hints about 100 coins each.
  int valueOfItem1 = 2, valueOfItem2 = 10, valueOfItem3 = 20;  // 1000, 5500, 12000 coins
  int valueOfItem7 = 300, valueOfItem8 = 550, valueOfItem9 = 1200;  // 3, 6, 15 hints
  int valueOfItem10 = 2;  // colour passes of the daily reward (the overlay reads "X 2")
  int valueOfItem11 = 5, valueOfItem12 = 10;  // 10, 22 colour passes

  // --- fields
  eng::Ref<eng::ui::Text> txtItemValue1, txtItemValue2, txtItemValue3, txtItemValue7, txtItemValue8, txtItemValue9,
      txtItemValue11, txtItemValue12;
  eng::Ref<eng::ui::Text> jewelAmountLabel, coinAmountLabel, hintAmountLabel, colorPassAmountLabel, itemPassAmountLabel;
  eng::Ref<eng::ui::Image> SetTab, ItemTab;
  std::vector<eng::Sprite> tabImgsSet, tabImgsItem;  // 0 off, 1 on
  eng::Ref<eng::GameObject> SetList, ItemList;
  eng::Ref<eng::GameObject> BtnColorTicket1;
  std::string today, hour;
  eng::Ref<eng::GameObject> PopupDrawStart, PopupBack;
  std::string buyQuestion, buyOK, buyCancel, notEnoughCoin, notEnoughJewel;
  // The notice for goods the balance cannot hold.
  std::string walletFull;
  std::vector<eng::Ref<eng::ui::Text>> paymentContent, paymentOK, paymentCancel;
  // The price line of each confirmation popup and the mode of its offer, entry by entry.
  std::vector<eng::Ref<eng::ui::Text>> paymentPrice;
  std::vector<std::string> paymentModes;
  eng::Ref<eng::ui::Text> DailyRewardQuestion, DailyRewardCancel;
  eng::Ref<eng::ui::Text> txtAlertOK, txtBackContent, txtBackOK, txtBackCancel;
  eng::Ref<eng::GameObject> GetEffect;
  std::vector<eng::Ref<eng::GameObject>> imgShopItem;
  eng::Ref<eng::ui::Text> txtItemAmount;
  // The screen's own labels: title, tab names, the lucky-draw invitation.
  eng::Ref<eng::ui::Text> txtTitle, txtTabSet, txtTabItem, txtDrawSign, txtDrawBanner, txtDrawTitle, txtDrawContent, txtDrawOK,
      txtDrawCancel;

  static void Describe(eng::TypeBuilder<ShopManager>& t);

  // --- tabs
  void ShowItemList();
  void ShowSetList();

  // --- exchanges
  void paymentMode(std::string mode);
  void DealJewelToCoin(int jewel, int coin);
  void DealCoinToHint(int coin, int hint);
  void DealJewelToColorTicket(int jewel, int pass);

  // --- the daily reward
  void RequestDailyReward();
  void SetDailyReward();
  bool CheckDailyRewardComplete();

  // --- the overlay
  void ShowEffect(int num, int amount);
  void HideEffect();

  // --- navigation
  void goBack();
  void goDraw();
  void RecordHistory();

  void setLanguage();
  // The price setting of an offer's slot (valueOfItem<n>).
  int PriceOf(int slot) const;

 protected:
  void Start() override;
  void ScreenUpdate() override;

 private:
  void showBalance(Currency c, int balance);
  void showBalances();
  void deal(Currency pays, int price, Currency receives, int amount, const std::string& notEnough);
  int effectGeneration_ = 0;  // a newer overlay keeps its own two seconds
};

}  // namespace game
