#pragma once
// The command-line flags that shape the host: which device to pretend to be, its language,
// whether it is online, and how the offline rewarded videos behave.
//   --device desktop | android:<level>[,deny|,grant|,granted][,notch]
//   --lang <locale>        e.g. ko, ja, de, zh-TW
//   --offline | --online
//   --ads ready|slow|fail
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}

namespace eng {

// How a simulated Android answers the permission dialog.
enum class PermissionAnswer {
  Grant,           // nothing granted at start; a request is granted
  Deny,            // nothing granted at start; a request is denied
  AlreadyGranted,  // everything granted from the start
};

struct DeviceProfile {
  bool android = false;
  int sdkLevel = 0;  // 0 off Android
  PermissionAnswer permissions = PermissionAnswer::Grant;
  bool notch = false;  // a cut-out at the top and a gesture bar at the bottom
};

// Strict: the whole text must be understood. On failure out is unchanged and error says why.
bool parseDeviceProfile(std::string_view text, DeviceProfile& out, std::string& error);
std::string describe(const DeviceProfile& profile);  // "android:33,deny"

enum class AdsBehaviour {
  Ready,  // a video loads in about half a second
  Slow,   // a video takes several seconds to load
  Fail,   // every load fails with an error text
};

struct HostOptions {
  DeviceProfile device;
  std::string lang;  // system language override, normalised ("zh-TW"); empty: ask the system
  bool offline = false;
  bool online = false;  // the device reports a network even when the machine has none
  AdsBehaviour ads = AdsBehaviour::Ready;
};

// Locale codes as --lang takes them: a 2-3 letter language, then up to two subtags
// (script or region) after '-' or '_'. Normalised to "zh-Hant-TW" casing.
bool parseLocaleCode(std::string_view text, std::string& out, std::string& error);

// Declares --device, --lang, --offline, --online and --ads on the program's command line, in
// the group "Device", bound to options. Call FinishHostFlags after the parse.
void AddHostFlags(CLI::App& app, HostOptions& options);
// Settles what depends on the order of the flags: of --offline and --online the later wins.
void FinishHostFlags(const CLI::App& app, HostOptions& options);

}  // namespace eng
