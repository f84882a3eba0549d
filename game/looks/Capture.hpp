#pragma once
// Photos and thumbnails of the dressed character in the dressing room. The camera button asks
// for the storage permission and shows the capture frame; the shoot button renders the
// character camera into an off-screen picture of the screen's size, cuts the area inside the
// frame's panels and saves it as a JPEG (into the gallery, or on older phones a time-named
// file in the app's folder), with the shutter sound and a 0.7 s white flash before the
// dressing room's saved popup. The save button writes the current look's thumbnail for the
// slot screen. The doll button saves the character alone, without the room's background, as
// a see-through PNG at twice the screen's resolution where the photos go. The camera draws the
// world only, so no control is ever in a picture.
//
// Index: fields; lifecycle and the gallery's events; the permission; the frame; the photo;
// the thumbnails; helpers.
#include <string>
#include <vector>

#include "engine/core/Routine.hpp"
#include "engine/core/Service.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"
#include "game/dressing/RoomCamera.hpp"
#include "game/looks/CaptureRules.hpp"
#include "game/looks/LookFiles.hpp"
#include "game/looks/PermissionCheck.hpp"

namespace game {

class Capture : public eng::SceneInstance<Capture>, public RoomCamera {
 public:
  // --- fields
  std::string folderName = kAppFolderName;
  std::vector<eng::Ref<eng::GameObject>> DisableObjests;  // controls hidden while the frame shows
  std::vector<eng::Ref<eng::GameObject>> EnableObjests;   // the frame and its buttons
  eng::Ref<eng::Camera> camera;
  eng::Ref<eng::GameObject> blink;
  eng::Ref<eng::GameObject> ButtonSave, ButtonCancel;
  eng::Ref<eng::ui::Text> PopupPathInfo;
  std::string path;
  std::string playLang;
  std::string SUCCESS_MSG, FAILED_MSG;
  eng::Ref<eng::ui::CanvasScaler> cs;
  eng::Ref<eng::GameObject> left, top, bottom;
  std::string SlotNum;
  float blinkSeconds = 0.7f;  // setting
  int dollScale = 2;          // setting: the doll picture's pixels per screen pixel
  static constexpr const char* READ_MEDIA_PERMISSION = game::READ_MEDIA_PERMISSION;
  static constexpr const char* READ_STORAGE_PERMISSION = game::READ_STORAGE_PERMISSION;
  static constexpr const char* WRITE_STORAGE_PERMISSION = game::WRITE_STORAGE_PERMISSION;

  static void Describe(eng::TypeBuilder<Capture>& t);

  // --- operations
  void StoragePermissionRequest();
  bool CheckPermissions() const { return CheckStoragePermissions(); }
  int GetSDKLevel() const;
  void ReadyCapture();
  // Whether the capture frame is up.
  bool FrameShown() const;
  void CancelCapture();
  void ImageCapture();
  // The dressed character alone as a PNG: no background, no controls, a see-through rest, at
  // dollScale times the screen's resolution, where the photo goes and with its saved text.
  void DollCapture();
  void ThumbnailCapture();
  void ThumbnailCapture2();

  // Whether the last save reported success (for callers that show their own result).
  bool lastSaveSucceeded() const { return lastSaved_; }

  // --- for the dressing room
  bool WriteLookThumbnail() override;
  bool CloseFrame() override;
  std::string ThumbnailFailedText(const std::string& lang) const override { return CaptureFailedText(lang); }
  // Whether the photo of this device goes into the gallery (SDK 30 and up, and the desktop).
  bool PhotoIntoGallery() const;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  eng::Routine Flash();
  void onSaved(const std::string& message);
  void onFailed(const std::string& error);
  FramePanels panels() const;
  ScalerInfo scaler() const;
  std::optional<eng::Image> shoot(const eng::IntRect& rect);
  std::filesystem::path thumbnailPath();
  std::string photoPath(const std::string& fileName);
  void setButtons(bool on);

  int listener_ = 0;
  bool lastSaved_ = false;
};

}  // namespace game
