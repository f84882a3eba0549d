/*
 * Implements the popup state, navigation and back key that screens share. The screen's rules pick
 * the popup sounds and what the back key does with no popup open. A back press passes from
 * PollBackKey through the layers above the screen to OnBackKey, which closes an open popup or else
 * runs BackAction.
 */
#include "game/foundation/Screen.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "game/foundation/BeforeScene.hpp"
#include "game/foundation/LoadingSceneController.hpp"
#include "game/foundation/Navigation.hpp"
#include "game/services/AdManager.hpp"
#include "game/services/AdOverlayView.hpp"
#include "game/services/SoundManager.hpp"

namespace game {

// ---------------------------------------------------------------- popups

void Screen::OpenPopup(eng::GameObject* popup) {
  CurrentPopup = popup;
  isOpenPopup = true;
  if (popup) popup->SetActive(true);
  if (rules().sounds.openEffect)
    if (auto* sound = SoundManager::instance()) sound->PlayOneTime(sound->PopupOpenAC);
}

void Screen::ClosePopup() {
  if (CurrentPopup) CurrentPopup->SetActive(false);
  // The click follows the rule, whether or not a popup was open; LuckyDraw, for example, opens
  // silently but clicks here.
  if (rules().sounds.closeClick) Navigation::PlayClick();
  CurrentPopup = nullptr;
  isOpenPopup = false;
}

void Screen::ShowAlert(std::string msg) {
  if (txtAlertContent) txtAlertContent->text = std::move(msg);
  OpenPopup(PopupAlert.get());
}

// ---------------------------------------------------------------- navigation

void Screen::MoveScene(std::string SceneName) {
  const eng::World* w = eng::World::currentOrNull();
  // Only the marked frame is held: after StayThisPress in frame 812, a MoveScene in 812 does
  // nothing and one in 813 leaves.
  if (w && stayFrame_ == w->time.frameCount) return;
  Navigation::Go(SceneName);
}

void Screen::StayThisPress() {
  if (const eng::World* w = eng::World::currentOrNull()) stayFrame_ = w->time.frameCount;
}

void Screen::Quit() { Navigation::Quit(); }

// ---------------------------------------------------------------- the back key

void Screen::PollBackKey() {
  if (!eng::Input::GetKeyDown(eng::Key::Escape)) return;
  // The overlay covers the screen while it loads the next one: nothing here may answer.
  if (LoadingSceneController::Busy()) return;
  // Layers over every screen take the key first, the topmost one alone: the rewarded video and
  // the consent form, then the ad service's notice.
  if (eng::World* w = eng::World::currentOrNull(); w && AdOverlayView::TakeBackKey(*w)) return;
  // A layer that takes the key ends the press here, so one press never also closes a popup beneath
  // it.
  if (AdManager* ads = AdManager::registered(); ads && ads->TakeBackKey()) return;
  OnBackKey();
}

void Screen::OnBackKey() {
  // True means the press is used up; going on would close the popup and leave the screen at once.
  if (CloseByBackKey()) return;
  BackAction();
}

bool Screen::CloseByBackKey() {
  if (!isOpenPopup) return false;
  ClosePopup();
  return true;
}

void Screen::BackAction() {
  switch (rules().back) {
    case BackRow::ExitPopup:
    case BackRow::BackPopup:
    case BackRow::QuitPopup:
      // The three popup rows differ only in which popup the screen's override returns; with null
      // the key does nothing.
      if (eng::GameObject* popup = BackRowPopup()) OpenPopup(popup);
      break;
    case BackRow::GoHome: Navigation::Go(kSceneHome); break;
    case BackRow::ShopBack: Navigation::Go(BeforeScene::ShopBack()); break;
    case BackRow::SlotBack:
      // An empty result keeps the player on this screen.
      if (auto back = BeforeScene::SlotBack()) Navigation::Go(*back);
      break;
  }
}

}  // namespace game
