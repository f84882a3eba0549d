#pragma once
// What every screen controller shares: one open popup at a time (CurrentPopup, isOpenPopup)
// with OpenPopup, ClosePopup and ShowAlert making the screen's own sounds, the back key (close
// the open popup first, else the screen's row of the back-key table), navigation that clicks
// before it loads, and Quit. Controllers get it through ScreenController<T>.
//
//   class HomeManager : public ScreenController<HomeManager> {
//    public:
//     HomeManager() : ScreenController(ScreenKind::Home) {}
//     static void Describe(eng::TypeBuilder<HomeManager>& t) { DescribeScreen(t); ... }
//    protected:
//     eng::GameObject* BackRowPopup() override { return PopupExit.get(); }
//   };
#include <string>

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/Text.hpp"
#include "game/foundation/ScreenRules.hpp"

namespace game {

class Screen {
 public:
  // --- the common popup state
  eng::Ref<eng::GameObject> CurrentPopup;
  bool isOpenPopup = false;
  // The alert popup and its message text, on screens that have one (ShowAlert).
  eng::Ref<eng::GameObject> PopupAlert;
  eng::Ref<eng::ui::Text> txtAlertContent;
  // Which screen this is: its sounds, its back-key row, its BeforeScene record.
  ScreenKind screenKind;

  explicit Screen(ScreenKind kind) : screenKind(kind) {}
  virtual ~Screen() = default;
  const ScreenRules& rules() const { return RulesOf(screenKind); }

  // --- popups
  // Shows the popup and makes it the open one; a popup already open stays shown.
  void OpenPopup(eng::GameObject* popup);
  // Hides the open popup, if any, and clears the state.
  void ClosePopup();
  void ShowAlert(std::string msg);

  // --- navigation
  void MoveScene(std::string SceneName);
  // A step of a button's press failed and told the player so (an alert): a MoveScene later in
  // the same press leaves them on this screen to read it.
  void StayThisPress();
  void Quit();

  // --- the back key
  // What one press of the back key does on this screen.
  void OnBackKey();

  // Registers the shared fields and button operations under the controller's type.
  template <class T>
  static void DescribeScreen(eng::TypeBuilder<T>& t) {
    t.template baseField<Screen>("CurrentPopup", &Screen::CurrentPopup);
    t.template baseField<Screen>("isOpenPopup", &Screen::isOpenPopup);
    t.template baseField<Screen>("PopupAlert", &Screen::PopupAlert);
    t.template baseField<Screen>("txtAlertContent", &Screen::txtAlertContent);
    t.op("OpenPopup", &Screen::OpenPopup);
    t.op("ClosePopup", &Screen::ClosePopup);
    t.op("ShowAlert", &Screen::ShowAlert);
    t.op("MoveScene", &Screen::MoveScene);
    t.op("Quit", &Screen::Quit);
  }

 protected:
  // Closes what the back key closes while a popup is open; false when none is open. The home
  // screen closes its catalogue's second layer first.
  virtual bool CloseByBackKey();
  // The screen's row of the table when no popup is open.
  virtual void BackAction();
  // The popup the row opens (PopupExit, PopupBack or PopupQuit).
  virtual eng::GameObject* BackRowPopup() { return nullptr; }
  // Once a frame: the back key, unless the loading screen is busy.
  void PollBackKey();

 private:
  int stayFrame_ = -1;  // the frame of a press that must not leave (StayThisPress)
};

}  // namespace game
