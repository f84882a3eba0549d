#pragma once
// The slot screen, scene "Slots": the player's saved looks as a gallery of cards. A slot is
// locked, open and empty, or holds a look shown by its thumbnail. The player opens further
// slots by watching a video, saves the look being edited into the selected slot, makes a
// slot the main look (the one the home screen shows and the dressing room starts from), or
// clears it; the way back goes to whichever screen opened this one.
//
// Index: fields and texts; lifecycle; the slots; save, make main, delete; navigation; language;
// helpers (the thumbnail drawn afresh when the look's own is missing).
#include <string>
#include <vector>

#include "engine/render/Camera.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/dressing/CharacterRig.hpp"
#include "game/foundation/ScreenController.hpp"
#include "game/looks/LookFiles.hpp"
#include "game/looks/SlotBook.hpp"

namespace game {

class ListManager : public ScreenController<ListManager> {
 public:
  ListManager() : ScreenController(ScreenKind::Slots) {}

  // --- fields (one entry per slot in each array; the slots are as many as CloseImg holds)
  std::string folderName = kAppFolderName;
  std::vector<eng::Ref<eng::GameObject>> CloseImg, OpenImg, SelectImg, DelBtn, EditBtn;
  std::vector<eng::Ref<eng::ui::Image>> CharImg;
  std::vector<eng::Ref<eng::GameObject>> MainMark;  // the star on the main look's slot
  // Behind each thumbnail: the card's window in the colour of the picture's edge, so a narrow
  // picture sits in its own background rather than in a white frame.
  std::vector<eng::Ref<eng::ui::Image>> CharBg;
  std::string latestSlotNum = "Temp";
  int selectedSlotNum = -1;
  int savedBodyNum = 0;
  std::string playLang;
  eng::Ref<eng::GameObject> PopupUnlock, PopupSave, PopupChangeMain, PopupDelete, PopupPermission1;
  std::string selectMsg = "Select a target first";
  std::string emptyMsg = "Slot is empty";
  std::string failMsg = "Sorry. The file has not been saved.";
  bool isOpenPopup2 = false;
  eng::Ref<eng::GameObject> CurrentPopup2;
  std::string folderPath, thumb_name;

  // --- texts set by setLanguage()
  eng::Ref<eng::ui::Text> txtSaveBtn, txtPermissionTitle, txtPermissionContent, txtPermissionOK;
  eng::Ref<eng::ui::Text> txtUnlockContent, txtUnlockOK, txtUnlockCancel, txtSaveContent, txtSaveOK, txtChangeOK;
  eng::Ref<eng::ui::Text> txtDeleteOK, txtAlertOK, txtChangeContent, txtDeleteContent, txtDeleteCancel;
  eng::Ref<eng::ui::Text> txtTitle, txtMainBtn, txtDeleteBtn;

  // --- drawing a look whose thumbnail is missing: a character and a camera off to the side,
  // cut as the dressing room cuts its thumbnails (the frame's panels in UI units)
  eng::Ref<CharacterRig> lookRig;
  eng::Ref<eng::Camera> lookCamera;
  float thumbLeft = 120, thumbTop = 220, thumbBottom = 220;

  // --- sound button
  eng::Ref<eng::ui::Image> soundButtonImage;
  eng::Sprite imgSoundOn, imgSoundOff;

  static void Describe(eng::TypeBuilder<ListManager>& t);

  // --- the slots
  void SelectSlot(int num);
  void RequestUnlockSlot();
  void UnlockSlot();
  void SetCharSlot(int slotNum);
  void setCurrentSlot(int num) { selectedSlotNum = num; }
  void ResetChar(int slotNum);
  std::string GetFolderPath() const;
  int GetSDKLevel() const;
  void DeleteThumbnails();

  // --- save, make main, delete
  void Save();
  void ChangeMain();
  void DeleteSlotChar();

  // --- navigation and sound
  void goBack();
  void goHome();
  void goCoordi();
  void ChangeSoundOption();

  void setLanguage();

  int slotCount() const { return static_cast<int>(CloseImg.size()); }
  SlotBook book() const;

 protected:
  void Start() override;

 private:
  bool renderThumbnail(const std::string& prefix, const std::filesystem::path& file);
  void repairThumbnails();
  void showMainMark();
  void refreshSoundButton();
};

}  // namespace game
