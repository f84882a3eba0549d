#pragma once
// Text in twelve languages: a font stack per language, runs split by glyph coverage (so no
// text shows a missing-glyph box), line breaking, and a cache of rendered texts.
//
//   en es fr de ru it vi   Noto Sans (Latin, Cyrillic, Vietnamese), then the fallbacks
//   kr jp cn tw            the matching face of Noto Sans CJK (KR, JP, SC, TC), then Noto Sans ...
//   th                     Noto Sans Thai, shaped by HarfBuzz with the script "Thai"
// Every stack ends with all other faces, so a Korean name in an English screen still shows.
// The game sets the language: TextSystem::setLanguage("kr").
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.hpp"

namespace eng {
class World;
}

namespace eng::ui {

enum class Face : uint8_t { Latin = 0, Thai, CjkJp, CjkKr, CjkSc, CjkTc, Count };
const char* FaceName(Face f);

// Horizontal alignment of lines inside the text block.
enum class LineAlign : uint8_t { Left, Center, Right };

struct TextRequest {
  std::string text;
  float fontSize = 14;      // canvas units
  float pixelScale = 1;     // target pixels per canvas unit
  float boxWidth = 0;       // target pixels; wrapping width
  float boxHeight = 0;      // target pixels; truncation and best fit
  LineAlign align = LineAlign::Left;
  bool wrap = true;         // false: lines overflow the box sideways
  bool truncate = true;     // false: lines overflow the box downwards
  bool bestFit = false;
  int minSize = 10, maxSize = 40;  // canvas units, with bestFit
  float lineSpacing = 1;
  bool bold = false;
  bool operator==(const TextRequest&) const = default;
};

struct RenderedText {
  TextureId texture = 0;
  int width = 0, height = 0;  // target pixels
  int pixelSize = 0;          // the size the text was set at
  int lines = 0;
  std::vector<char32_t> missing;  // code points no face provides (drawn with the first face)
  ~RenderedText();

 private:
  friend class TextSystem;
  Renderer* renderer_ = nullptr;  // frees the texture with the last holder
};

class TextSystem {
 public:
  static TextSystem& of(World& world);
  static void setLanguage(const std::string& code);  // on the current world
  static std::string language();

  // Where keyed texts find their words (the game's text tables): the text of `key` in `lang`,
  // or nothing. One for the process, set by the game; none leaves keyed texts as authored.
  using Translator = std::function<std::optional<std::string>(const std::string& lang, const std::string& key)>;
  static Translator setTranslator(Translator translator);  // gives back the one it replaces
  static std::optional<std::string> translate(const std::string& lang, const std::string& key);

  // Null frees every font and cached text (before the renderer goes away).
  void setRenderer(Renderer* r);
  const std::string& lang() const { return lang_; }
  void setLang(const std::string& code);

  // The faces in order for a language code.
  static std::vector<Face> stack(const std::string& code);

  // Fonts could be found and opened (otherwise texts draw nothing and error() says why).
  bool available();
  const std::string& error() const { return error_; }

  // A run of text set in one face.
  struct Run {
    Face face;
    std::u32string text;
  };
  // Splits by glyph coverage under the current language; `missing` collects what no face has.
  std::vector<Run> splitRuns(const std::u32string& text, int pixelSize, bool bold, std::vector<char32_t>* missing);
  // Which face provides the code point first under the current language (Count: none).
  Face faceFor(char32_t cp);
  // The family name the font file gives the face it opened for f ("Noto Sans CJK KR").
  std::string familyOf(Face f);

  // Sets, rasterises and caches a text; null when there is no renderer or no font.
  std::shared_ptr<RenderedText> render(const TextRequest& request);
  // Lines and size only, no picture (tests and best fit).
  struct Measured {
    std::vector<std::u32string> lines;
    int width = 0, height = 0, lineHeight = 0, pixelSize = 0;
  };
  Measured measure(const TextRequest& request);

  // Frees cached texts nothing uses; called once a frame.
  void sweep();
  // Once a frame: a font file that was still being fetched when a text asked for it (a browser
  // page's CJK faces) has arrived, so every text is set again with it. True when it did.
  bool refreshFetchedFonts();
  size_t cachedTexts() const { return cache_.size(); }
  uint64_t rasterised() const { return rasterised_; }

  ~TextSystem();

 private:
  struct FaceFile {
    std::string path, boldPath;
    int index = 0, boldIndex = 0;
  };
  FontId font(Face f, int px, bool bold);
  bool provides(Face f, char32_t cp);
  bool locate();
  std::array<int, 4> cjkIndices(const std::string& file);
  Measured layout(const TextRequest& r, int px);
  // Break opportunities of a paragraph: the same at every size, so one measure() (which lays a
  // best-fit text out at several sizes) works them out once per paragraph.
  const std::vector<bool>& breaksOf(const std::u32string& paragraph);
  std::unordered_map<std::u32string, std::vector<bool>> breaks_;
  int measureRun(const Run& run, int px, bool bold);
  int measureLine(const std::u32string& line, int px, bool bold);

  Renderer* renderer_ = nullptr;
  std::string lang_ = "en";
  std::vector<Face> stack_ = stack("en");
  bool located_ = false, locateOk_ = false;
  bool cjkChecked_ = false;  // the CJK collection's face indices were read
  std::set<std::string> fetchingFonts_;  // asked for while their files were still on their way
  uint64_t arrivalsSeen_ = 0;
  std::string error_;
  FaceFile files_[static_cast<int>(Face::Count)];
  std::map<std::tuple<int, int, bool>, FontId> fonts_;
  std::unordered_map<uint64_t, bool> coverage_;  // (face << 32 | cp)
  struct Cached {
    std::shared_ptr<RenderedText> text;
    uint64_t lastUsed = 0;
  };
  std::unordered_map<std::string, Cached> cache_;
  uint64_t frame_ = 0;
  uint64_t rasterised_ = 0;
  size_t cachedBytes_ = 0;
};

}  // namespace eng::ui
