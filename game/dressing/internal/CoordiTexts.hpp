#pragma once
// The dressing room's texts per language code. A null entry keeps the layout's text.
#include <string>

namespace game::coordi {

struct Texts {
  const char* closeTitle;
  const char* closeContent;
  const char* closeOK;
  const char* closeCancel;
  const char* resetTitle;
  const char* resetContent;
  const char* resetOK;
  const char* resetCancel;
  const char* saveTitle;
  const char* saveContent;
  const char* saveOK;
  const char* permissionTitle;
  const char* permissionContent;
  const char* permissionOK;
  const char* alertTitle;
  const char* colorUnlockContent;
  const char* notEnoughCoin;
  const char* notEnoughTicket;
  const char* alertOK;
  const char* saveFailedTitle;  // the photo popup's title when the picture was not saved
};

// The codes with a set of their own, in the order setLanguage() matches them.
inline constexpr const char* kCodes[] = {"kr", "jp", "en", "es", "fr", "de", "ru", "it", "cn", "tw", "vi", "th"};

// The set of a canonical code ("cn", not "zh"); English for any code without one.
const Texts& TextsFor(const std::string& code);

}  // namespace game::coordi
