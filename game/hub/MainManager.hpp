#pragma once
// The title menu of the "Intro" scene: the one-time currency grant of the very first start,
// the sound button, the links to the four sibling apps, the start button that leads home
// through the loading screen, and the exit popup the back key opens.
//
// Index: fields; lifecycle; operations (popups, sound, links, start, quit); language.
#include <string>

#include "engine/core/Service.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class MainManager : public eng::SceneInstance<MainManager> {
 public:
  // --- fields
  std::string playLang;
  eng::Ref<eng::ui::Text> txtCloseTitle, txtCloseContent, txtCloseOK, txtCloseCancel;
  eng::Ref<eng::ui::Text> txtNetworkTitle, txtNetworkContent, txtNetworkOK;
  eng::Ref<eng::ui::Text> txtPermissionTitle, txtPermissionContent, txtPermissionOK;
  eng::Ref<eng::ui::Image> imgMusicSwitch;  // the sound button; the sound service sets its picture
  eng::Ref<eng::GameObject> PopupExit;
  bool isOpenPopup = false;
  eng::Ref<eng::GameObject> CurrentPopup;

  // --- settings: the sound button's pictures when the sound service names none
  std::string musicOnSprite = "ui/buttons/round_sound_on";
  std::string musicOffSprite = "ui/buttons/round_sound_off";

  static void Describe(eng::TypeBuilder<MainManager>& t);

  // --- operations
  void OpenPopup(eng::GameObject* popup);
  void ClosePopup();
  void ChangeSoundOption();
  void OpenLink(std::string url);
  void OpenLink1() { openSibling(0); }
  void OpenLink2() { openSibling(1); }
  void OpenLink3() { openSibling(2); }
  void OpenLink4() { openSibling(3); }
  void goHome();
  void Quit();
  void setLanguage();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void openSibling(int which);
  void showMusicSwitch(const std::string& sprite);
};

}  // namespace game
