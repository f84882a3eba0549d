/*
 * Decides which language code a screen uses. ChooseLanguage takes the stored code or, when there
 * is none, one derived from the device; ApplyLanguage stores it, sets the fonts and narrows it to
 * a code the screen has texts for.
 */
#include "game/foundation/Language.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/Host.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/ui/TextSystem.hpp"

namespace game {

namespace {
eng::SystemLanguage deviceLanguage() {
  eng::World* w = eng::World::currentOrNull();
  eng::Host* host = w ? w->findModule<eng::Host>() : nullptr;
  // Without a world, host or device the answer is English, so callers get a usable language in any
  // case.
  if (!host || !host->device) return eng::SystemLanguage::English;
  return host->device->systemLanguage();
}
}  // namespace

std::string DeviceLanguageCode(DeviceMapping mapping) {
  switch (deviceLanguage()) {
    case eng::SystemLanguage::Korean: return "kr";
    case eng::SystemLanguage::Japanese: return mapping == DeviceMapping::KoreanJapaneseEnglish ? "jp" : "en";
    default: return "en";
  }
}

std::string ChooseLanguage(DeviceMapping mapping) {
  std::string code = eng::Prefs::GetString("Language", "");
  if (code.empty()) code = DeviceLanguageCode(mapping);
  return code;
}

std::string ApplyLanguage(std::string& playLang, std::initializer_list<std::string_view> known) {
  // Stored before it is narrowed: "zh" stays "zh" in the store while playLang becomes "cn", and a
  // code this screen lacks is kept for others although playLang falls back to "en".
  eng::Prefs::SetString("Language", playLang);
  eng::Prefs::Save();
  // The font stack follows the stored language (Thai shaping, the right CJK face).
  eng::ui::TextSystem::setLanguage(CanonicalLanguage(playLang));
  std::string_view wanted = playLang == "zh" ? std::string_view("cn") : std::string_view(playLang);
  for (std::string_view k : known)
    if (k == wanted) {
      playLang = std::string(k);
      return playLang;
    }
  playLang = "en";
  return playLang;
}

std::string ApplyLanguage(std::string& playLang) {
  return ApplyLanguage(playLang, {"kr", "jp", "en", "es", "fr", "de", "ru", "it", "cn", "tw", "vi", "th"});
}

std::string CanonicalLanguage(std::string_view code) {
  // The alias is handled first, since the loop accepts exact matches only.
  if (code == "zh") return "cn";
  for (std::string_view k : kLanguageCodes)
    if (k == code) return std::string(k);
  return "en";
}

}  // namespace game
