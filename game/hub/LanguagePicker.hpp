#pragma once
// The language choice of the settings: twelve buttons, each language named in its own
// script. A choice is stored under `Language` at once and every screen that is open shows
// its texts in it before the next frame is drawn. The popup is a prefab ("LanguagePicker")
// that a screen includes in its canvas and opens as its own popup.
//
// Index: the names; switching; the popup; the label that names the current language.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace game {

// "한국어" for "kr", "ไทย" for "th"; empty for a code the game does not know.
std::string_view LanguageName(std::string_view code);
// The word "Language" in the language of the code (English for an unknown one).
std::string LanguageWord(std::string_view code);

// Stores the code and re-runs setLanguage() of the open screens and of the services that
// show texts. False (and nothing changes) for a code that is not one of the twelve.
bool SwitchLanguage(const std::string& code);

class LanguagePicker : public eng::Behaviour {
 public:
  // --- layout
  std::vector<eng::Ref<eng::GameObject>> buttons;  // one per code, in the order of kLanguageCodes
  eng::Ref<eng::ui::Text> txtTitle;
  eng::Sprite normalSprite, selectedSprite;        // a button's face; the current language's

  static void Describe(eng::TypeBuilder<LanguagePicker>& t);

  // A tap on a language: switch, then close the popup so the screen shows its new texts.
  void Choose(std::string code);
  void Close();
  // Marks the stored language and titles the popup in it.
  void Refresh();

 protected:
  void OnEnable() override { Refresh(); }
};

// A text that names the stored language ("English"), refreshed whenever it is shown and after
// every switch: the button that opens the picker carries it.
class LanguageLabel : public eng::Behaviour {
 public:
  static void Describe(eng::TypeBuilder<LanguageLabel>& t);
  void Refresh();

 protected:
  void OnEnable() override { Refresh(); }
};

}  // namespace game
