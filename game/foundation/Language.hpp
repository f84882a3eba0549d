#pragma once
// The game's language codes, how a screen chooses one, and the shape every screen's
// setLanguage() follows: store the code first, match it against the screen's own sets
// ("zh" counts as "cn"), and fall back to English in memory only.
#include <initializer_list>
#include <string>
#include <string_view>

namespace game {

// Every code the game knows, in the order of its language table.
inline constexpr std::string_view kLanguageCodes[] = {"kr", "jp", "en", "es", "fr", "de",
                                                      "ru", "it", "cn", "tw", "vi", "th"};

// How a screen maps the device language when nothing is stored yet.
enum class DeviceMapping {
  KoreanJapaneseEnglish,  // most screens and the start-up
  KoreanEnglish,          // the catalogue, the title preview and the job board
};

// The code from the device language alone.
std::string DeviceLanguageCode(DeviceMapping mapping);

// Step 1 and 2 of a screen start: the stored code, else the device's (not stored here).
std::string ChooseLanguage(DeviceMapping mapping = DeviceMapping::KoreanJapaneseEnglish);

// The setLanguage() steps: writes playLang to the store and saves; returns the code whose
// texts the screen shows (one of `known`, or "en"), and sets playLang to it ("cn" for "zh";
// "en" when nothing matched). The stored code is never replaced by the fallback.
std::string ApplyLanguage(std::string& playLang, std::initializer_list<std::string_view> known);
// The same for a screen that speaks every language the game knows.
std::string ApplyLanguage(std::string& playLang);

// The font stack's language for a code ("zh" as "cn", unknown codes as "en").
std::string CanonicalLanguage(std::string_view code);

}  // namespace game
