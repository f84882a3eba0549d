#pragma once
// The title preview of the "Intro" scene: the intro layout with the balances, a character
// drawn from the preview's own keys (sprite positions and names per category, under the slot
// number `SlotNum`), a second start button, the app-settings button, the sibling-app links and
// two popup layers. It reads its keys and writes none. The scene may add a few accessories the
// title's character always wears (keyArtAccessories), on groups the keys never touch.
//
// Index: fields; lifecycle; drawing the preview (lists, positions, the background);
// operations (navigation, links, sound, popups); language.
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Text.hpp"
#include "game/dressing/CharacterRig.hpp"
#include "game/foundation/ScreenController.hpp"

namespace game {

class GameManager : public ScreenController<GameManager> {
 public:
  GameManager() : ScreenController(ScreenKind::Title) {}

  // --- fields
  eng::Ref<eng::GameObject> IntroUI, CurrencyUI, CodiTab;
  int SlotNum = 0;
  eng::Ref<CharacterRig> rig;  // the layers the preview is drawn on
  eng::Ref<eng::GameObject> BodyUpper, BodyLower;
  bool isLoaded = false;
  eng::Ref<eng::SpriteRenderer> HairBack, TopBack, Mouth, Eye, Eyebrow, HairFront, Shoes, Pants, Onepiece, TopFront,
      AccFront, Bg;
  eng::Ref<eng::GameObject> Bg11;

  std::vector<eng::Sprite> HairFrontImages, HairBackImages, MouthImages, EyeImages, EyebrowImages, TopFrontImages,
      TopBackImages, PantsImages, OnepieceImages, ShoesImages, AccFrontImages;
  std::vector<eng::Sprite> BgImages;  // background pictures by position
  // The scene names them (a list of pictures would be decoded whenever the scene is prepared).
  std::vector<std::string> BgImageNames;
  std::vector<eng::Sprite> BgIcons;
  // Accessories the title's character always wears, as "<category code> <index>" ("accA 101_1"):
  // the groups A-E and G, whose layers the preview's keys never touch. Scene content.
  std::vector<std::string> keyArtAccessories;
  bool keyArtDressed = false;
  eng::Sprite BgImageDefault;
  std::vector<std::string> HairFrontFileNumbers, HairBackFileNumbers, EyebrowFileNumbers, EyeFileNumbers,
      MouthFileNumbers, TopFrontFileNumbers, TopBackFileNumbers, PantsFileNumbers, OnepieceFileNumbers,
      ShoesFileNumbers, AccFileNumbers, BgFileNumbers;

  // The first popup layer is the screen's (CurrentPopup, isOpenPopup); the second is the preview's.
  eng::Ref<eng::GameObject> PopupExit, PopupAll, PopupPermission1;
  bool isOpenPopup2 = false;
  eng::Ref<eng::GameObject> CurrentPopup2;
  std::string playLang;

  eng::Ref<eng::ui::Text> txtCloseTitle, txtCloseContent, txtCloseOK, txtCloseCancel;
  eng::Ref<eng::ui::Text> txtResetTitle, txtResetContent, txtResetOK, txtResetCancel;
  eng::Ref<eng::ui::Text> txtSaveTitle, txtSaveContent, txtSaveOK;
  eng::Ref<eng::ui::Text> txtPermissionTitle, txtPermissionContent, txtPermissionOK;
  eng::Ref<eng::ui::Text> txtAlertTitle, txtAlertContent, txtAlertOK;
  eng::Ref<eng::ui::Text> txtNetworkTitle, txtNetworkContent, txtNetworkOK;
  eng::Ref<eng::ui::Text> coinAmountLabel, jewelAmountLabel;

  // Categories of the preview, by their category numbers: 1 hair, 2 eyebrow, 3 eye, 4 mouth,
  // 5 top, 6 pants, 7 one-piece, 8 shoes, 14 accessory, 16 background.
  static constexpr int kNotFound = 9999;

  static void Describe(eng::TypeBuilder<GameManager>& t);

  // --- drawing the preview
  void LoadCodiImages();
  void setItemState(int n);
  // The last position in the category's name list whose name equals uniqueName; 0 when none.
  int getImageNum(int category, const std::string& uniqueName) const;
  // The first position in the back name list (hair 1, top 5) named uniqueName + "_1"; 9999 when none.
  int getBackImageNum(int category, const std::string& uniqueName) const;

  // --- operations
  void intoGame();
  void goMain();
  void OpenAppSetting();
  int GetSDKLevel();
  void OpenLink1();
  void OpenLink2();
  void OpenLink3();
  void OpenLink4();
  void ChangeSoundOptions();
  void PlayClick();
  void PlayFx(std::string ac);
  void OpenPopup2(eng::GameObject* popup);
  void ClosePopup2();
  void CloseAll();
  void setLanguage();

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  // Beside the title menu, the menu answers the back key (and closes this layer's popup too).
  bool CloseByBackKey() override;
  eng::GameObject* BackRowPopup() override { return PopupExit.get(); }

 private:
  const std::vector<std::string>* namesOf(int category) const;
  int positionOf(int n, const char* key, int def) const;
  void show(const eng::Ref<eng::SpriteRenderer>& layer, const std::vector<eng::Sprite>& images, int position) const;
  void showBackground(int b);
  // Puts keyArtAccessories on once the catalogue is there (the rig makes their layers from it).
  void dressKeyArt();
};

}  // namespace game
