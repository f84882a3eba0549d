/*
 * Maps locale codes to the languages the game knows, and works out which part of the screen is
 * free of cut-outs. Both results are computed afresh on each call, the second from the size,
 * insets and notch flag stored in Device.
 */
#include "engine/platform/Device.hpp"

#include <algorithm>
#include <cctype>
#include <string>

namespace eng {

SystemLanguage languageOfLocale(std::string_view locale) {
  std::string s(locale);
  // The cast matters: tolower is undefined for a negative char.
  for (char& c : s) c = c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string lang = s.substr(0, s.find('-'));
  // The added dash lets a last subtag match whole: "zh_TW" gives "-tw-".
  std::string rest = s.size() > lang.size() ? s.substr(lang.size()) + "-" : "";
  if (lang == "ko") return SystemLanguage::Korean;
  if (lang == "ja") return SystemLanguage::Japanese;
  if (lang == "en") return SystemLanguage::English;
  if (lang == "es") return SystemLanguage::Spanish;
  if (lang == "fr") return SystemLanguage::French;
  if (lang == "de") return SystemLanguage::German;
  if (lang == "ru") return SystemLanguage::Russian;
  if (lang == "it") return SystemLanguage::Italian;
  if (lang == "vi") return SystemLanguage::Vietnamese;
  if (lang == "th") return SystemLanguage::Thai;
  if (lang == "zh") {
    // Traditional characters by script, or by the regions that write them.
    for (const char* t : {"-hant-", "-tw-", "-hk-", "-mo-"})
      if (rest.find(t) != std::string::npos) return SystemLanguage::ChineseTraditional;
    return SystemLanguage::ChineseSimplified;
  }
  return SystemLanguage::Other;
}

const char* platformName(Platform p) { return p == Platform::Android ? "android" : "desktop"; }

ScreenRect Device::safeArea() const {
  ScreenRect r{0, 0, screen_.width, screen_.height};
  if (notch_) {
    // About what a current phone loses to its camera cut-out and gesture bar.
    int top = static_cast<int>(screen_.height * 0.05f + 0.5f);
    int bottom = static_cast<int>(screen_.height * 0.025f + 0.5f);
    r.y = top;
    // At 540x960, top is 48 and bottom 24, leaving 888.
    r.height = std::max(0, screen_.height - top - bottom);
    return r;
  }
  // Reported insets count only without the simulated notch, which replaces them.
  const ScreenInsets& in = insets_;
  r.x = std::clamp(in.left, 0, screen_.width);
  r.y = std::clamp(in.top, 0, screen_.height);
  // Oversized insets give zero width, not a negative one; a negative inset counts as none.
  r.width = std::max(0, screen_.width - r.x - std::max(0, in.right));
  r.height = std::max(0, screen_.height - r.y - std::max(0, in.bottom));
  return r;
}

}  // namespace eng
