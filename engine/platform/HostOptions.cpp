/*
 * The command-line flags that describe the simulated host are declared, checked and stored in
 * HostOptions here. AddHostFlags runs before parsing; its validators and its callbacks call the
 * same parse functions, first to refuse bad text and then to store the result. FinishHostFlags
 * must run after parsing, because the two network flags take effect only there. The parse
 * functions write their result only on success.
 */
#include "engine/platform/HostOptions.hpp"

#include <CLI/CLI.hpp>
#include <cctype>

namespace eng {
namespace {

// False for an empty text, which is how "android:" and empty locale parts get refused.
bool allOf(std::string_view s, int (*pred)(int)) {
  for (unsigned char c : s)
    if (!pred(c)) return false;
  return !s.empty();
}

// Returns at least one part and keeps empty ones, so parts[0] is there even for an empty text. The
// parts are views into s, which must outlive them.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(sep, start);
    parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

}  // namespace

bool parseDeviceProfile(std::string_view text, DeviceProfile& out, std::string& error) {
  auto parts = split(text, ',');
  DeviceProfile p;
  std::string_view kind = parts[0];
  if (kind == "desktop") {
    p.android = false;
  } else if (kind.substr(0, 8) == "android:") {
    std::string_view level = kind.substr(8);
    // allOf comes first because it rejects an empty level before level[0] is looked at. The
    // two-digit limit also keeps stoi within range: "33" passes, while "07" and "100" do not.
    if (!allOf(level, [](int c) { return std::isdigit(c); }) || level.size() > 2 || level[0] == '0') {
      error = "bad Android level '" + std::string(level) + "' in --device (expected a number from 1 to 99, e.g. android:33)";
      return false;
    }
    p.android = true;
    p.sdkLevel = std::stoi(std::string(level));
  } else {
    error = "unknown device '" + std::string(text) + "' (expected desktop or android:<level>, e.g. android:33)";
    return false;
  }
  // Tracks that an answer was given, not which one, so "android:33,grant,grant" is refused too.
  bool answered = false;
  for (size_t i = 1; i < parts.size(); ++i) {
    std::string_view opt = parts[i];
    if (opt == "notch") {
      p.notch = true;
      continue;
    }
    PermissionAnswer answer;
    if (opt == "grant") answer = PermissionAnswer::Grant;
    else if (opt == "deny") answer = PermissionAnswer::Deny;
    else if (opt == "granted") answer = PermissionAnswer::AlreadyGranted;
    else {
      error = "unknown device option '" + std::string(opt) + "' in --device (expected grant, deny, granted or notch)";
      return false;
    }
    // notch was dealt with above, so "desktop,notch" is accepted and only the permission answers
    // are refused here.
    if (!p.android) {
      error = "--device desktop takes no permission option: permissions are always granted off Android";
      return false;
    }
    if (answered) {
      error = "--device names more than one permission answer";
      return false;
    }
    answered = true;
    p.permissions = answer;
  }
  out = p;
  return true;
}

// Writes the form parseDeviceProfile reads. Grant is left unsaid, so "android:33,grant" comes back
// as "android:33".
std::string describe(const DeviceProfile& p) {
  std::string s = p.android ? "android:" + std::to_string(p.sdkLevel) : "desktop";
  if (p.android && p.permissions == PermissionAnswer::Deny) s += ",deny";
  if (p.android && p.permissions == PermissionAnswer::AlreadyGranted) s += ",granted";
  if (p.notch) s += ",notch";
  return s;
}

// Brings a code to its usual spelling part by part: "zh_hant_tw" becomes "zh-Hant-TW". Language
// comes first, with at most two more parts after it.
bool parseLocaleCode(std::string_view text, std::string& out, std::string& error) {
  auto bad = [&] {
    error = "bad language '" + std::string(text) + "' for --lang (expected a locale code such as ko, ja, de or zh-TW)";
    return false;
  };
  std::string normal(text);
  for (char& c : normal)
    if (c == '_') c = '-';
  // The parts point into normal, so it must not change from here on.
  auto parts = split(normal, '-');
  if (parts.size() > 3) return bad();
  std::string result;
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string part(parts[i]);
    bool alpha = allOf(part, [](int c) { return std::isalpha(c); });
    if (i == 0) {
      if (!alpha || part.size() < 2 || part.size() > 3) return bad();
      for (char& c : part) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (alpha && part.size() == 4) {  // script: Hant
      for (char& c : part) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      part[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(part[0])));
    } else if ((alpha && part.size() == 2) || (part.size() == 3 && allOf(part, [](int c) { return std::isdigit(c); }))) {
      // toupper leaves digits alone, so "419" passes through unchanged.
      for (char& c : part) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));  // region: TW, 419
    } else {
      // Also reached by an empty part, as in "ko-".
      return bad();
    }
    if (i) result += '-';
    result += part;
  }
  out = result;
  return true;
}

// The callbacks keep a reference to options, so it must live until the app has finished parsing.
void AddHostFlags(CLI::App& app, HostOptions& options) {
  const char* group = "Device";
  app.add_option_function<std::string>(
         "--device",
         [&options](const std::string& text) {
           std::string error;
           // The error is dropped because the validator below has already refused any text that
           // does not parse.
           parseDeviceProfile(text, options.device, error);
         },
         "the device to simulate: desktop (default) or android:<level>, with ,grant ,deny or ,granted "
         "(the permission dialog's answer) and ,notch")
      ->type_name("DEVICE")
      ->check(CLI::Validator(
          [](std::string& text) {
            DeviceProfile p;
            std::string error;
            // An empty string tells CLI11 the value is valid; any other text is its error message.
            return parseDeviceProfile(text, p, error) ? std::string() : error;
          },
          "", "device"))
      ->group(group);
  app.add_option_function<std::string>(
         "--lang",
         [&options](const std::string& text) {
           std::string error;
           parseLocaleCode(text, options.lang, error);
         },
         "the system language as a locale code, e.g. ko, ja, de, zh-TW")
      ->type_name("LOCALE")
      ->check(CLI::Validator(
          [](std::string& text) {
            std::string out, error;
            return parseLocaleCode(text, out, error) ? std::string() : error;
          },
          "", "locale"))
      ->group(group);
  // Neither network flag is bound to a variable; FinishHostFlags reads them from the parse order.
  app.add_flag("--offline", "no network")->group(group);
  app.add_flag("--online", "a network whatever this machine has (scripts that must not depend on it)")->group(group);
  app.add_option_function<std::string>(
         "--ads",
         [&options](const std::string& text) {
           // Falling through to Ready covers only "ready", since the validator lets no other word
           // past.
           options.ads = text == "slow" ? AdsBehaviour::Slow : text == "fail" ? AdsBehaviour::Fail : AdsBehaviour::Ready;
         },
         "how the offline rewarded videos load (default ready)")
      ->type_name("ready|slow|fail")
      ->check(CLI::Validator(
          [](std::string& text) {
            if (text == "ready" || text == "slow" || text == "fail") return std::string();
            return "unknown --ads behaviour '" + text + "' (expected ready, slow or fail)";
          },
          "", "ads"))
      ->group(group);
}

// Walks the options in the order they were given: "--offline --online" ends with online true and
// offline false. With neither flag, both values stay as they were.
void FinishHostFlags(const CLI::App& app, HostOptions& options) {
  // The later of the two wins, so the command line overrides a script's own line.
  for (const CLI::Option* o : app.parse_order()) {
    // Setting one clears the other, so the two are not left true together by these flags.
    if (o->check_lname("offline")) options.offline = true, options.online = false;
    if (o->check_lname("online")) options.online = true, options.offline = false;
  }
}

}  // namespace eng
