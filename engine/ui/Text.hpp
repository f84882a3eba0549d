#pragma once
// UI text: size, colour, 9-way alignment, line breaks and word wrap, overflow (wrap or not,
// truncate or not), best fit between a minimum and maximum size. Set at the screen's pixel
// size for crisp glyphs and cached; fonts follow the language (TextSystem). Shadow and Outline
// on the same object draw the text again behind itself.
#include <memory>
#include <string>

#include "engine/ui/Image.hpp"
#include "engine/ui/TextSystem.hpp"

namespace eng::ui {

enum class TextAnchor {
  UpperLeft = 0, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };
enum class FontStyle { Normal = 0, Bold = 1 };

class Text : public Graphic {
 public:
  std::string text;
  // A key of the game's text tables ("jobs.timedTab"): the text is the table's, in the language
  // the texts are drawn in, set when the object wakes and again whenever that language changes,
  // unless code has set `text` since (a count, a message): that text stays until code changes it.
  std::string key;
  int fontSize = 40;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  float lineSpacing = 1;
  FontStyle fontStyle = FontStyle::Normal;

  static void Describe(TypeBuilder<Text>& t);
  void Awake() override { applyKey(); }

  void record(const GraphicContext& ctx) override;
  // What the last drawing produced (null before the first draw).
  const RenderedText* rendered() const { return rendered_.get(); }
  // The request this text makes for a given canvas scale and rect size (canvas units).
  TextRequest request(float canvasScale, Vec2 rectSize) const;

 private:
  void applyKey();
  std::shared_ptr<RenderedText> rendered_;
  TextRequest last_;
  std::string lastLang_;
  std::string keyLang_;  // the language `key` was last looked up in
  std::string keyText_;  // what that gave
};

class Shadow : public Component {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vec2 effectDistance{1, -1};  // canvas units; y up
  static void Describe(TypeBuilder<Shadow>& t);
};

class Outline : public Shadow {
 public:
  static void Describe(TypeBuilder<Outline>& t);
};

}  // namespace eng::ui

ENG_ENUM_FIELD(eng::ui::TextAnchor, {"UpperLeft", eng::ui::TextAnchor::UpperLeft}, {"UpperCenter", eng::ui::TextAnchor::UpperCenter},
               {"UpperRight", eng::ui::TextAnchor::UpperRight}, {"MiddleLeft", eng::ui::TextAnchor::MiddleLeft},
               {"MiddleCenter", eng::ui::TextAnchor::MiddleCenter}, {"MiddleRight", eng::ui::TextAnchor::MiddleRight},
               {"LowerLeft", eng::ui::TextAnchor::LowerLeft}, {"LowerCenter", eng::ui::TextAnchor::LowerCenter},
               {"LowerRight", eng::ui::TextAnchor::LowerRight})
ENG_ENUM_FIELD(eng::ui::HorizontalWrapMode, {"Wrap", eng::ui::HorizontalWrapMode::Wrap}, {"Overflow", eng::ui::HorizontalWrapMode::Overflow})
ENG_ENUM_FIELD(eng::ui::VerticalWrapMode, {"Truncate", eng::ui::VerticalWrapMode::Truncate}, {"Overflow", eng::ui::VerticalWrapMode::Overflow})
ENG_ENUM_FIELD(eng::ui::FontStyle, {"Normal", eng::ui::FontStyle::Normal}, {"Bold", eng::ui::FontStyle::Bold})
