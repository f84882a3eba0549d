#pragma once
// Runtime permissions and the few facts of the Android runtime the game asks for. Off
// Android every permission is granted and the bridge says "not Android"; a device profile
// (--device android:<level>) simulates a phone so both answers can be played through.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace eng {

struct PermissionCallbacks {
  std::function<void(const std::string& name)> granted;
  std::function<void(const std::string& name)> denied;
};

class Permissions {
 public:
  virtual ~Permissions() = default;
  virtual bool isGranted(const std::string& name) const = 0;
  // One answer per name, granted or denied, in the order asked. The desktop and the
  // simulated phone answer before request() returns.
  virtual void request(const std::vector<std::string>& names, PermissionCallbacks callbacks) = 0;
};

class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;
  virtual bool isAndroid() const = 0;
  // android.os.Build$VERSION.SDK_INT; 0 off Android.
  virtual int sdkLevel() const = 0;
  // The app's page in the system settings, where the player can grant permissions by hand.
  virtual void openAppSettings() = 0;
  // The app's own data folder ("persistent data path"). On a phone it lies inside the
  // shared storage, ".../Android/data/<package>/files".
  virtual std::filesystem::path persistentDataPath() const = 0;
};

}  // namespace eng
