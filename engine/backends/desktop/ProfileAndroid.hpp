#pragma once
// Permissions and the Android bridge as the device profile describes them. On the desktop
// profile everything is granted and there is no Android. An android:<level> profile
// reports that level, keeps the app's folders under the data folder as a phone lays them
// out, and answers permission requests the way the profile (or a test) says.
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/HostOptions.hpp"
#include "engine/platform/Permissions.hpp"

namespace eng {

class ProfilePermissions final : public Permissions {
 public:
  explicit ProfilePermissions(const DeviceProfile& profile);

  bool isGranted(const std::string& name) const override;
  void request(const std::vector<std::string>& names, PermissionCallbacks callbacks) override;

  // Scripting: how the next requests are answered, and granting or revoking by hand (as a
  // player does on the settings page).
  void setAnswer(PermissionAnswer answer);
  void grant(const std::string& name) { granted_.insert(name); }
  void revoke(const std::string& name) { granted_.erase(name); }

  // Every name asked for, in order.
  const std::vector<std::string>& requested() const { return requested_; }

 private:
  bool android_;
  PermissionAnswer answer_;
  std::set<std::string> granted_;
  std::vector<std::string> requested_;
};

class ProfileAndroidBridge final : public AndroidBridge {
 public:
  ProfileAndroidBridge(const DeviceProfile& profile, std::filesystem::path dataDir);

  bool isAndroid() const override { return android_; }
  int sdkLevel() const override { return android_ ? level_ : 0; }
  void openAppSettings() override;
  std::filesystem::path persistentDataPath() const override { return persistent_; }

  int settingsOpened() const { return settingsOpened_; }

  static constexpr const char* kPackage = "app.vestora";

 private:
  bool android_;
  int level_;
  std::filesystem::path persistent_;
  int settingsOpened_ = 0;
};

}  // namespace eng
