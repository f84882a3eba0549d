#pragma once
// The dressing room, scene "Coordi". On entry it draws the look of the current slot prefix
// on the live character and on the preview clone and records it as the working look; then
// the player browses sixteen category tabs of owned items, wears and takes off items and
// colour variants (every change goes to the Temp_ keys and is saved at once), unlocks
// colours with coins or a colour pass, resets the character, dresses it at random, undoes
// and redoes changes, and leaves for the home screen, the shop, the catalogue or another screen.
//
// The screen routes: a tap becomes a LookChange, LookModel says what the look becomes, the
// store keeps it, the two CharacterRigs draw the parts it set and the lists mark them.
//
// Index: fields and settings; lifecycle; drawing a look; tabs and the mapping functions;
// wearing items and colours; reset and whole looks (the dice, undo and redo); colour lists;
// colour unlock; navigation and sound; language; helpers. The preview clone is drawn as the
// live character is, by its rig from the same look.
#include <array>
#include <string>
#include <vector>

#include "engine/render/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"
#include "game/dressing/CharacterRig.hpp"
#include "game/dressing/LookHistory.hpp"
#include "game/dressing/RandomLook.hpp"
#include "game/foundation/ScreenController.hpp"

namespace game {

class Item;
class ItemListMng;
class ColorListMng;

// The common popup pattern (CurrentPopup, isOpenPopup, OpenPopup, ClosePopup, ShowAlert with
// PopupAlert and txtAlertContent), the back key, MoveScene and Quit come with the screen.
class CoordiManager : public ScreenController<CoordiManager> {
 public:
  CoordiManager() : ScreenController(ScreenKind::DressingRoom) {}

  using ButtonRef = eng::Ref<Item>;
  using ByCategory = std::vector<eng::Ref<eng::GameObject>>;  // entry n for category n, 0 unused

  // --- the character
  eng::Ref<CharacterRig> live;
  eng::Ref<CharacterRig> clone;
  // The area (in the clone's background units) a tiled background covers in the preview: the
  // size of a picture background, so both fill the mirror's window alike. 0 by 0 keeps the rig's.
  eng::Vec2 previewBackgroundSize{0, 0};

  // --- screen fields
  eng::Ref<eng::GameObject> UI;
  eng::Ref<eng::GameObject> BottomUI;
  std::string SlotNum;
  bool isLoaded = false;  // the look has been drawn this visit
  std::string playLang;
  eng::Ref<eng::ui::Text> jewelAmountLabel, coinAmountLabel, colorPassAmountLabel;
  eng::Ref<eng::GameObject> PopupReset, PopupExit, PopupPermission1, PopupSave, PopupUnlockColor;

  // --- texts set by setLanguage()
  eng::Ref<eng::ui::Text> txtCloseTitle, txtCloseContent, txtCloseOK, txtCloseCancel;
  eng::Ref<eng::ui::Text> txtResetTitle, txtResetContent, txtResetOK, txtResetCancel;
  eng::Ref<eng::ui::Text> txtSaveTitle, txtSaveContent, txtSaveOK;
  eng::Ref<eng::ui::Text> txtPermissionTitle, txtPermissionContent, txtPermissionOK;
  eng::Ref<eng::ui::Text> txtAlertTitle, txtColorUnlockContent, txtAlertOK;
  std::string notEnoughCoin = "Not Enough Coin!";
  std::string savedTitle, saveFailedTitle = "Save Failed";  // the photo popup's two titles
  std::string notEnoughTicket = "Not Enough ColorPass!";

  // --- tabs and lists
  ByCategory TabList;        // the item list page of each category (carries ItemListMng)
  ByCategory TabOnButtons;   // the selected tab's highlight
  ByCategory CategoryNewBtns;
  ByCategory ColorTabList;   // the colour list of each category (carries ColorListMng)
  std::array<int, 17> itemListHeight{};
  std::array<int, 17> colorListHeight{};
  eng::Ref<eng::GameObject> ScrollView, ScrollViewLine, ScrollContent;
  eng::Ref<eng::ui::Scrollbar> listScrollbar;
  eng::Ref<eng::GameObject> ColorScrollView, ColorScrollViewLine, ColorScrollContent;
  eng::Ref<eng::GameObject> BtnColor, BtnColorBack;
  eng::Ref<eng::GameObject> CurrentList;
  eng::Ref<eng::GameObject> currentColorTab;
  int selectedColorArrayNum = 0;
  std::string itemIdx;
  std::vector<eng::Sprite> ItemBg;  // 0 normal frame, 1 selected (worn)
  int readyCnt = 0;                 // item and colour lists that have reported

  // The marked buttons: SelectedItemHair ... SelectedItemBg by category number, and one entry
  // per catalogue item for the multi-select groups (SelectedItemAccA ... SelectedItemAccG).
  std::array<ButtonRef, 17> SelectedItem;
  std::array<ButtonRef, 17> SelectedItemColor;
  std::array<std::vector<ButtonRef>, 17> SelectedItemAcc;
  std::array<std::vector<ButtonRef>, 17> SelectedItemAccColor;

  // --- colour unlock
  int colorOpenCoast = 1000;  // setting
  int colorCategoryNum = 0;
  std::string colorItemIndex;
  eng::Ref<eng::ui::Text> txtColorUnlockCoin;

  // Pictures the first frame shows that no object of the scene file names (the hair tab's
  // thumbnails, the body): named here, the loading screen decodes them while it is shown.
  std::vector<eng::Sprite> preload;

  // --- sound button
  eng::Ref<eng::ui::Image> soundButtonImage;
  eng::Sprite imgSoundOn, imgSoundOff;

  // --- whole looks: the dice, undo and redo (the history lives as long as the visit)
  eng::Ref<eng::GameObject> BtnRandom, BtnUndo, BtnRedo;
  RandomLookChances randomChances;  // setting
  LookHistory lookHistory{50};

  static void Describe(eng::TypeBuilder<CoordiManager>& t);

  // --- drawing a look
  void setItemState();

  // --- tabs and the mapping functions (c is the category number minus 1)
  void SelectCategory(int num);
  void ResetCategory();
  void OpenAll();
  int GetIndexOfMyCategory(int c, const std::string& idx) const;
  int GetIndexOfAllCategory(int c, const std::string& idx) const;
  int GetIndexOfAllColorList(int c, int num, const std::string& idx) const;
  int GetIndexOfMyColorList(int c, const std::string& idx) const;

  // --- wearing: Set<Category>(idx, arrayNum) for each category goes through Wear
  void Wear(int category, const std::string& idx, int arrayNum);
  void SetHair(std::string idx, int arrayNum) { Wear(1, idx, arrayNum); }
  void SetEyebrow(std::string idx, int arrayNum) { Wear(2, idx, arrayNum); }
  void SetEye(std::string idx, int arrayNum) { Wear(3, idx, arrayNum); }
  void SetMouth(std::string idx, int arrayNum) { Wear(4, idx, arrayNum); }
  void SetTop(std::string idx, int arrayNum) { Wear(5, idx, arrayNum); }
  void SetPants(std::string idx, int arrayNum) { Wear(6, idx, arrayNum); }
  void SetOnepiece(std::string idx, int arrayNum) { Wear(7, idx, arrayNum); }
  void SetShoes(std::string idx, int arrayNum) { Wear(8, idx, arrayNum); }
  void SetAccA(std::string idx, int arrayNum) { Wear(9, idx, arrayNum); }
  void SetAccB(std::string idx, int arrayNum) { Wear(10, idx, arrayNum); }
  void SetAccC(std::string idx, int arrayNum) { Wear(11, idx, arrayNum); }
  void SetAccD(std::string idx, int arrayNum) { Wear(12, idx, arrayNum); }
  void SetAccE(std::string idx, int arrayNum) { Wear(13, idx, arrayNum); }
  void SetAccF(std::string idx, int arrayNum) { Wear(14, idx, arrayNum); }
  void SetAccG(std::string idx, int arrayNum) { Wear(15, idx, arrayNum); }
  void SetBg(std::string idx, int arrayNum) { Wear(16, idx, arrayNum); }
  void ResetChar();

  // --- colours: Set<Category>Color(idx, arrayNum) goes through WearColor
  void OpenColorList();
  void CloseColorList();
  void WearColor(int category, const std::string& idx, int arrayNum);
  void SetHairColor(std::string idx, int arrayNum) { WearColor(1, idx, arrayNum); }
  void SetEyebrowColor(std::string idx, int arrayNum) { WearColor(2, idx, arrayNum); }
  void SetEyeColor(std::string idx, int arrayNum) { WearColor(3, idx, arrayNum); }
  void SetMouthColor(std::string idx, int arrayNum) { WearColor(4, idx, arrayNum); }
  void SetTopColor(std::string idx, int arrayNum) { WearColor(5, idx, arrayNum); }
  void SetPantsColor(std::string idx, int arrayNum) { WearColor(6, idx, arrayNum); }
  void SetOnepieceColor(std::string idx, int arrayNum) { WearColor(7, idx, arrayNum); }
  void SetShoesColor(std::string idx, int arrayNum) { WearColor(8, idx, arrayNum); }
  void SetAccAColor(std::string idx, int arrayNum) { WearColor(9, idx, arrayNum); }
  void SetAccBColor(std::string idx, int arrayNum) { WearColor(10, idx, arrayNum); }
  void SetAccCColor(std::string idx, int arrayNum) { WearColor(11, idx, arrayNum); }
  void SetAccDColor(std::string idx, int arrayNum) { WearColor(12, idx, arrayNum); }
  void SetAccEColor(std::string idx, int arrayNum) { WearColor(13, idx, arrayNum); }
  void SetAccFColor(std::string idx, int arrayNum) { WearColor(14, idx, arrayNum); }
  void SetAccGColor(std::string idx, int arrayNum) { WearColor(15, idx, arrayNum); }
  void SetBgColor(std::string idx, int arrayNum) { WearColor(16, idx, arrayNum); }

  // --- colour unlock
  void ShowColorUnlockPopup();
  void UnlockColorByCoin();
  void UnlockColorByTicket();
  void UnlockColorItem();

  // --- navigation, sound, system
  void goMain();
  void goShop();
  // The current look's thumbnail for the slot screen, written before it opens.
  void ThumbnailCapture();
  // The photo popup's title follows what the gallery answered: saved, or not.
  void ShowPhotoSaved(bool saved);
  void OpenAppSetting();
  void PlayClick();
  void ChangeSoundOptions();
  void PlayFx(std::string ac);

  void setLanguage();


  // --- whole looks
  void RollRandomLook();
  void UndoLook();
  void RedoLook();
  // Stores the look under the working prefix and draws it as entering the room would; `step`:
  // one step of the undo history (the dice), or none (a step of the history itself).
  void ApplyLook(const LookSnapshot& look, bool step = false);
  // The working look as stored now (empty without a store or catalogue).
  LookSnapshot WorkingLook() const;

  // --- for the lists
  // The working look's value of a category (of catalogue item `position` in a multi-select group).
  std::string WornValue(int category, int position = -1) const;
  void ShowCategoryNewMark(int category, bool on);
  ItemListMng* itemList(int category) const;
  ColorListMng* colorList(int category) const;

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  // With the capture frame up, the back key takes the player back to the room first.
  void BackAction() override;

 private:
  // One change of the working look; `step`: one step of the undo history; `current`: the
  // working look as stored now, when the caller has read it.
  LookEdit change(const LookChange& what, bool step = true, const LookSnapshot* current = nullptr);
  void showWholeLook(const LookSnapshot& look, bool step, const LookSnapshot* current);
  void markParts(const std::vector<LookPart>& parts, const LookSource& worn);
  void clearMarks();
  void clearNewMark(int n, ClothesDB::Color& entry, Item* button);
  void offerColors(int n, int arrayNum);
  void showColourButton(int n, int position);
  void closeColors();
  void setFrame(Item* button, bool selected) const;
  Item* listButton(int category, int position) const;
  Item* colorButton(int category, int position) const;
  void refreshHistoryButtons();
  void fitPreviewBackground();
  int shownCategory() const;
  void refreshBalances();
  void refreshSoundButton();
  size_t itemListCount() const;
};

}  // namespace game
