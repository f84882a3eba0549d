#pragma once
// The title menu of the "Intro" scene: the one-time currency grant of the very first start,
// the word about saved progress that was damaged or cannot be loaded, the sound button, the links to the four sibling apps, the start button that leads home
// through the loading screen, and the exit popup the back key opens.
//
// Index: fields; lifecycle; operations (popups, sound, links, start, quit); language.
#include <string>

#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/foundation/ScreenController.hpp"

namespace game {

class MainManager : public ScreenController<MainManager> {
 public:
  MainManager() : ScreenController(ScreenKind::Title) {}

  // --- fields
  std::string playLang;
  eng::Ref<eng::ui::Text> txtCloseTitle, txtCloseContent, txtCloseOK, txtCloseCancel;
  eng::Ref<eng::ui::Text> txtNetworkTitle, txtNetworkContent, txtNetworkOK;
  eng::Ref<eng::ui::Text> txtPermissionTitle, txtPermissionContent, txtPermissionOK;
  eng::Ref<eng::ui::Image> imgMusicSwitch;  // the sound button; the sound service sets its picture
  eng::Ref<eng::GameObject> PopupExit;  // the common popup state (CurrentPopup, isOpenPopup) is the screen's
  // The notice about the saved progress, shown at the start when the store has one.
  eng::Ref<eng::GameObject> PopupStore;
  eng::Ref<eng::ui::Text> txtStoreTitle, txtStoreContent, txtStoreOK;

  // --- settings: the sound button's pictures when the sound service names none
  std::string musicOnSprite = "ui/buttons/round_sound_on";
  std::string musicOffSprite = "ui/buttons/round_sound_off";

  static void Describe(eng::TypeBuilder<MainManager>& t);

  // --- operations (OpenPopup, ClosePopup and Quit are the screen's)
  void ChangeSoundOption();
  void OpenLink(std::string url);
  void OpenLink1();
  void OpenLink2();
  void OpenLink3();
  void OpenLink4();
  void goHome();
  void setLanguage();
  // Opens the saved-progress notice when the store has one to give; true when it did.
  bool ShowStoreNotice();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // With its own popup closed, the menu also closes the preview's: one key, one answer.
  bool CloseByBackKey() override;
  eng::GameObject* BackRowPopup() override { return PopupExit.get(); }

 private:
  void showMusicSwitch(const std::string& sprite);
};

}  // namespace game
