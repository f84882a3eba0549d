#pragma once
// The lucky draw: a capsule machine with free draws and then draws paid with coins, so many
// per local date. A draw turns the machine for five seconds; the prize is credited to the
// wallet the moment the draw is made (leaving mid-animation loses nothing and pays nothing
// twice) and is shown by the result popup at four seconds; the popup's OK appears with the
// prize at five. The day's count is DrawDay's, the chances are DrawTable's; this screen routes
// taps and plays the show.
//
// Index: settings and fields; lifecycle; the day's count; a draw; popups and the back key;
// navigation; language; helpers.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/economy/Currency.hpp"
#include "game/economy/DrawDay.hpp"
#include "game/foundation/ScreenController.hpp"

namespace game {

class DrawManager : public ScreenController<DrawManager> {
 public:
  DrawManager() : ScreenController(ScreenKind::LuckyDraw) {}

  // One prize picture and the amount it shows, by prize index.
  struct Prize {
    eng::Sprite prizeImages;
    int prizeAmount = 0;
  };

  // --- settings: one free draw a day, then three at 500 coins (a paid draw returns a little
  // more than it costs on average, so the daily cap is what keeps it a treat).
  int DrawCost = 500;
  int MAX_FREE_DRAW = 1;
  int MAX_PAY_DRAW = 3;

  // --- fields
  eng::Ref<eng::GameObject> btnBack;
  std::vector<Prize> DrawPrize;
  eng::Ref<eng::ui::Image> prizeImg;
  eng::Ref<eng::ui::Text> prizeTxt;
  // The card the prize is shown on: it grows out of the capsule with the prize picture, and
  // names the prize (coins, jewels, hints or colour passes).
  eng::Ref<eng::GameObject> prizeCard;
  eng::Ref<eng::ui::Text> prizeName;
  int DrawNum = 0;
  eng::Ref<eng::ui::Animator> ani_Machine;
  int CapsuleNum = 0;
  std::string playLang, today, hour;
  int remainingCnt = 0;
  bool isPlayable = true;
  eng::Ref<eng::ui::Text> tmpDrawCoin;
  eng::Ref<eng::GameObject> RemainingCount;
  eng::Ref<eng::ui::Text> txtRemainingCount;
  eng::Ref<eng::GameObject> PopupLackCoin, PopupDrawStart, PopupBack, DrawResult;
  eng::Ref<eng::ui::Animator> ani_DrawResult;
  // The result popup's confirm: shown only once the prize is out of its capsule.
  eng::Ref<eng::GameObject> btnResultOK;
  std::string msgEndDraw;
  eng::Ref<eng::ui::Text> jewelAmountLabel, coinAmountLabel, hintAmountLabel, colorPassAmountLabel;
  eng::Ref<eng::ui::Text> txtInfoReset, txtLackContent, txtLackChargeCoin, txtDrawContent, txtLackOK, txtDrawOK,
      txtAlertOK, txtBackOK, txtResultOK, txtDrawCancel, txtBackCancel, txtBackContent, txtTitle, txtBackTitle;
  // The capsule that drops out of the machine takes the drawn colour (0 to 3).
  eng::Ref<eng::ui::Image> fallingCapsule;
  std::vector<eng::Sprite> capsuleImages;

  static void Describe(eng::TypeBuilder<DrawManager>& t);

  // --- the day's count
  void SetRemainingCountText(int remainingCnt);

  // --- a draw
  void LuckyDraw();
  void DrawStart();
  void TryDraw(int capsuleNum);
  int GetDraw();
  void Result();
  void SetPrize();
  void EndResult();
  bool drawing() const { return drawing_; }

  // --- navigation
  void goShop();
  void goBack();
  void RecordHistory();

  void setLanguage();

 protected:
  void Start() override;
  void ScreenUpdate() override;
  // After the result's animation has posed the prize picture for the frame.
  void LateUpdate() override;
  // Closing the result popup with the back key also settles the machine.
  bool CloseByBackKey() override;
  eng::GameObject* BackRowPopup() override { return PopupBack.get(); }

 private:
  void showBalances();
  static const char* prizeNameKey(Currency c);
  std::unique_ptr<DrawDay> day_;
  bool drawing_ = false;
  // The leave question was open when the result came: it is asked again once the result closes.
  bool askBackAfterResult_ = false;
};

}  // namespace game

template <>
struct eng::FieldCodec<game::DrawManager::Prize> {
  static void read(game::DrawManager::Prize& v, const eng::Json& j, eng::LoadContext& ctx);
  static void remap(game::DrawManager::Prize&, const eng::RemapContext&) {}
};
