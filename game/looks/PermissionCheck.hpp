#pragma once
// The storage permission photos and thumbnails need on a phone. A screen that carries this
// component asks for it as soon as it starts and, when the player refuses, shows its notice
// popup, whose settings button opens the app's page in the system settings. Nothing about a
// refusal is stored: the next start asks again, and the phone's own dialog decides whether it
// still shows after "don't ask again". Off Android the check always passes.
//
// The free functions are the one procedure every asker shares (the capture asks per camera tap).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Service.hpp"

namespace game {

inline constexpr const char* READ_MEDIA_PERMISSION = "android.permission.READ_MEDIA_IMAGES";
inline constexpr const char* READ_STORAGE_PERMISSION = "android.permission.READ_EXTERNAL_STORAGE";
inline constexpr const char* WRITE_STORAGE_PERMISSION = "android.permission.WRITE_EXTERNAL_STORAGE";

// What to ask for at an SDK level: the media-images permission above 32, else the storage pair.
std::vector<std::string> StoragePermissionsFor(int sdkLevel);
// True off Android; else whether everything StoragePermissionsFor asks for is granted.
bool CheckStoragePermissions();
// One request for the level's list; onDenied runs once when any name is refused, onGranted
// once when every one is granted.
void RequestStoragePermissions(std::function<void()> onGranted, std::function<void()> onDenied);
// The app's page in the system settings; a failure is only logged.
void OpenStorageSettings();

class PermissionCheck : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> PopupPermission1;
  eng::Ref<eng::GameObject> CurrentPopup;
  bool onCheck = false;

  static void Describe(eng::TypeBuilder<PermissionCheck>& t);

  bool CheckPermissions() const { return CheckStoragePermissions(); }
  void StoragePermissionRequest();
  int GetSDKLevel() const;
  void OpenAppSetting();
  // Hides the notice without a click (the screen's own popups click).
  void ClosePopup();

 protected:
  void Start() override;

 private:
  void showNotice();
};

}  // namespace game
