#include "engine/backends/desktop/ProfileAndroid.hpp"

#include "engine/core/Log.hpp"

namespace eng {

ProfilePermissions::ProfilePermissions(const DeviceProfile& profile)
    : android_(profile.android), answer_(profile.permissions) {}

void ProfilePermissions::setAnswer(PermissionAnswer answer) { answer_ = answer; }

bool ProfilePermissions::isGranted(const std::string& name) const {
  return !android_ || answer_ == PermissionAnswer::AlreadyGranted || granted_.count(name) > 0;
}

void ProfilePermissions::request(const std::vector<std::string>& names, PermissionCallbacks callbacks) {
  for (const auto& name : names) {
    requested_.push_back(name);
    bool yes = isGranted(name) || answer_ == PermissionAnswer::Grant;
    if (yes) granted_.insert(name);
    if (android_) log::info("permissions", name, yes ? ": granted" : ": denied");
    auto& cb = yes ? callbacks.granted : callbacks.denied;
    if (cb) cb(name);
  }
}

ProfileAndroidBridge::ProfileAndroidBridge(const DeviceProfile& profile, std::filesystem::path dataDir)
    : android_(profile.android), level_(profile.sdkLevel) {
  // A phone keeps the app's files in its shared storage; the simulated one lays the same
  // folders out under the data folder, so "the storage root" is a real folder of ours.
  persistent_ = android_ ? dataDir / "phone" / "storage" / "emulated" / "0" / "Android" / "data" / kPackage / "files"
                         : std::move(dataDir);
}

void ProfileAndroidBridge::openAppSettings() {
  ++settingsOpened_;
  if (android_) log::info("android", "opened the settings page of ", kPackage);
  else log::info("android", "app settings page: not on Android, nothing to open");
}

}  // namespace eng
