/*
 * Turns a text request into a texture that is cached and shared: the text is decoded to code
 * points, broken into lines, split into runs by which face has each glyph, then drawn run by run
 * into one white picture whose alpha holds the letters. measure() does the layout, and render()
 * calls it before drawing, so sizes and pictures come from the same code. Fonts, glyph coverage
 * and textures belong to the current renderer and are dropped together when it changes; font files
 * are located on first use after that. sweep() advances the frame counter by which cached texts
 * age.
 */
#include "engine/ui/TextSystem.hpp"

#include <utility>

#include <utf8.h>

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/ContentFiles.hpp"
#include "engine/ui/internal/LineBreaks.hpp"

namespace eng::ui {

namespace {

// A threshold for sweep(), not a hard cap: render() may go past it, and texts still held elsewhere
// stay. At 4 bytes a pixel a 400 x 50 text takes 80,000 bytes, so about 629 of them fit.
constexpr size_t kCacheBudget = 48u << 20;  // bytes of text pictures kept while unused
// sweep() looks only on every 60th frame, so an unused text goes 301 to 360 frames after its last
// render() call while the budget holds.
constexpr uint64_t kIdleFrames = 300;

// In the order of Face. cjkIndices() compares these strings with the family names in the font
// file, so they are more than labels.
const char* kFaceNames[] = {"Noto Sans", "Noto Sans Thai", "Noto Sans CJK JP", "Noto Sans CJK KR", "Noto Sans CJK SC",
                            "Noto Sans CJK TC"};

bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0; }
// Marks drawn onto the character before them, plus the joiner U+200D and the selector U+FE0F. A
// run or a cut line should not separate them from their base.
bool isCombining(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E) ||
         c == 0x200D || c == 0xFE0F || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x20D0 && c <= 0x20FF);
}
std::u32string decode(const std::string& utf8) {
  // utf8to32 throws on malformed input, so bad sequences are replaced first.
  std::string valid = utf8::replace_invalid(utf8);
  std::u32string out;
  utf8::utf8to32(valid.begin(), valid.end(), std::back_inserter(out));
  return out;
}
std::string encode(const std::u32string& s) {
  std::string out;
  utf8::utf32to8(s.begin(), s.end(), std::back_inserter(out));
  return out;
}

// Font files by name: the font folders are walked once per process, however many worlds and
// faces ask.
std::string findFont(const std::string& file) {
  static std::mutex mutex;
  static std::map<std::string, std::string> found;
  static bool scanned = false;
  std::lock_guard lock(mutex);
  // Set before the walk, so a font installed later is not seen until the process restarts.
  if (!scanned) {
    scanned = true;
    std::vector<std::filesystem::path> roots;
    if (const char* env = std::getenv("VESTORA_FONT_DIR")) roots.emplace_back(env);
    roots.emplace_back("/usr/share/fonts");
    roots.emplace_back("/usr/local/share/fonts");
    for (auto& root : roots) {
      // The error_code overloads keep a missing or unreadable folder from throwing; the walk of
      // that root ends and the next one is tried.
      std::error_code ec;
      if (!std::filesystem::is_directory(root, ec)) continue;
      for (auto it = std::filesystem::recursive_directory_iterator(root, ec); !ec && it != std::filesystem::recursive_directory_iterator();
           it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() > 4 && (name.ends_with(".ttf") || name.ends_with(".ttc") || name.ends_with(".otf")))
          found.try_emplace(name, it->path().string());  // the first root wins, as before
      }
    }
  }
  auto it = found.find(file);
  return it == found.end() ? std::string() : it->second;
}

// Merges only the alpha of src into dst, whose colour render() has already made white. Pixels that
// fall outside dst are skipped, so negative offsets are fine.
void blendWhite(eng::Image& dst, const eng::Image& src, int ox, int oy) {
  for (int y = 0; y < src.height; ++y) {
    int dy = oy + y;
    if (dy < 0 || dy >= dst.height) continue;
    for (int x = 0; x < src.width; ++x) {
      int dx = ox + x;
      if (dx < 0 || dx >= dst.width) continue;
      uint8_t a = src.rgba[(static_cast<size_t>(y) * src.width + x) * 4 + 3];
      if (!a) continue;
      uint8_t& d = dst.rgba[(static_cast<size_t>(dy) * dst.width + dx) * 4 + 3];
      // "Over" blending of alphas, so overlapping glyphs add up without overflow: 128 over 128
      // gives 128 + 128 * 127 / 255 = 191.
      d = static_cast<uint8_t>(a + d * (255 - a) / 255);
    }
  }
}

// The faces of the CJK collection, in the order its fonts are looked for.
constexpr Face kCjkFaces[] = {Face::CjkJp, Face::CjkKr, Face::CjkSc, Face::CjkTc};

}  // namespace

const char* FaceName(Face f) { return kFaceNames[std::min(static_cast<int>(f), 5)]; }

RenderedText::~RenderedText() {
  // setRenderer() clears renderer_ in cached texts, so a holder that outlives the renderer does
  // not call into it here.
  if (renderer_ && texture) renderer_->destroyTexture(texture);
}

TextSystem& TextSystem::of(World& world) { return world.module<TextSystem>(); }

void TextSystem::setLanguage(const std::string& code) {
  // Without a current world the call does nothing, and language() answers "en".
  if (World* w = World::currentOrNull()) {
    of(*w).setLang(code);
    w->markChanged();
  }
}
std::string TextSystem::language() {
  World* w = World::currentOrNull();
  return w ? of(*w).lang() : "en";
}

namespace {
TextSystem::Translator& translatorSlot() {
  static TextSystem::Translator t;
  return t;
}
}  // namespace

TextSystem::Translator TextSystem::setTranslator(Translator translator) {
  return std::exchange(translatorSlot(), std::move(translator));
}

std::optional<std::string> TextSystem::translate(const std::string& lang, const std::string& key) {
  const Translator& t = translatorSlot();
  // An empty std::function throws when called, hence the test.
  return t ? t(lang, key) : std::nullopt;
}

// Fonts and coverage are kept, since they depend on the face and not on the language. Cached texts
// need no clearing either: their keys begin with the language.
void TextSystem::setLang(const std::string& code) {
  lang_ = code;
  stack_ = stack(code);
}

// The first face that has a glyph wins, so this order decides whose shapes the shared ideographs
// take. Unknown codes start with Latin.
std::vector<Face> TextSystem::stack(const std::string& code) {
  Face first = Face::Latin;
  if (code == "kr" || code == "ko") first = Face::CjkKr;
  else if (code == "jp" || code == "ja") first = Face::CjkJp;
  else if (code == "cn" || code == "zh") first = Face::CjkSc;
  else if (code == "tw") first = Face::CjkTc;
  else if (code == "th") first = Face::Thai;
  std::vector<Face> out{first};
  // Then Latin and Thai, then the CJK faces with the language's neighbours first.
  Face rest[] = {Face::Latin, Face::Thai, Face::CjkKr, Face::CjkJp, Face::CjkSc, Face::CjkTc};
  // For "cn" the order becomes SC, Latin, Thai, TC, JP, KR; for "tw" it is TC, Latin, Thai, SC,
  // JP, KR.
  if (first == Face::CjkSc) std::swap(rest[2], rest[5]);  // SC, then TC ...
  if (first == Face::CjkTc) std::swap(rest[2], rest[4]);
  for (Face f : rest)
    if (f != first) out.push_back(f);
  return out;
}

// Calls into the renderer if one is still set, so the renderer must outlive this object or be
// taken away first with setRenderer(nullptr).
TextSystem::~TextSystem() { setRenderer(nullptr); }

bool TextSystem::refreshFetchedFonts() {
  ContentFiles* remote = RemoteContent();
  // The arrival counter makes the usual frame cheap: files are asked about only after something
  // new has come in.
  if (fetchingFonts_.empty() || !remote || remote->arrivals() == arrivalsSeen_) return false;
  arrivalsSeen_ = remote->arrivals();
  if (std::erase_if(fetchingFonts_, [remote](const std::string& file) { return remote->ready(file); }) == 0) return false;
  // setRenderer() ignores the pointer it already holds, so the reset has to go through null. It
  // also drops the "no glyph" answers that provides() stored while the file was under way.
  Renderer* r = renderer_;
  setRenderer(nullptr);  // every font, cached text and coverage, made again with the new face
  setRenderer(r);
  return true;
}

void TextSystem::setRenderer(Renderer* r) {
  if (r == renderer_) return;
  // Textures go now, even for texts others still hold. Zeroing both fields leaves those holders an
  // empty text and keeps their destructor from freeing the texture twice.
  for (auto& [k, c] : cache_) {
    if (c.text->renderer_ && c.text->texture) c.text->renderer_->destroyTexture(c.text->texture);
    c.text->texture = 0;
    c.text->renderer_ = nullptr;
  }
  cache_.clear();
  cachedBytes_ = 0;
  if (renderer_)
    for (auto& [k, f] : fonts_) renderer_->closeFont(f);
  fonts_.clear();
  coverage_.clear();
  renderer_ = r;
  // Makes locate() run again, so a failure noted while there was no renderer does not stick.
  located_ = false;
}

bool TextSystem::locate() {
  // Success and failure are both remembered until the renderer changes.
  if (located_) return locateOk_;
  located_ = true;
  locateOk_ = false;
  if (!renderer_) {
    error_ = "text: no renderer";
    return false;
  }
  std::vector<std::string> problems;
  // Only the regular files are reported when absent; without a bold file font() uses the regular
  // one.
  auto need = [&](const char* file, const char* package) {
    std::string p = findFont(file);
    if (p.empty()) problems.push_back(std::string(file) + " (Debian package " + package + ")");
    return p;
  };
  FaceFile& latin = files_[int(Face::Latin)];
  latin.path = need("NotoSans-Regular.ttf", "fonts-noto-core");
  latin.boldPath = findFont("NotoSans-Bold.ttf");
  FaceFile& thai = files_[int(Face::Thai)];
  thai.path = need("NotoSansThai-Regular.ttf", "fonts-noto-core");
  thai.boldPath = findFont("NotoSansThai-Bold.ttf");
  std::string cjk = need("NotoSansCJK-Regular.ttc", "fonts-noto-cjk");
  std::string cjkBold = findFont("NotoSansCJK-Bold.ttc");
  // The collection's faces (JP, KR, SC, TC are 0..3 in Debian's); which is which is read from the
  // file when a text first needs one of them (see cjkIndices): the file is large.
  for (int i = 0; i < 4; ++i) {
    files_[int(kCjkFaces[i])] = {cjk, cjkBold, i, i};
  }
  // With no collection there are no indices to read, so font() must not try to probe it.
  cjkChecked_ = cjk.empty();
  if (!problems.empty()) {
    std::string list;
    for (auto& p : problems) list += (list.empty() ? "" : ", ") + p;
    error_ = "text: fonts missing under /usr/share/fonts: " + list + "; run scripts/install-deps";
    // Drops the leading "text: ", six characters, because the log call passes that tag separately.
    log::error("text", error_.substr(6));
  }
  // Latin alone decides. A missing Thai or CJK file is logged, and characters that only it has end
  // up in RenderedText::missing.
  locateOk_ = !latin.path.empty();
  return locateOk_;
}

bool TextSystem::available() { return locate(); }

// The collection's face index of each CJK family, found by the faces' own family names; read
// once per file and process.
std::array<int, 4> TextSystem::cjkIndices(const std::string& file) {
  static std::mutex mutex;
  static std::map<std::string, std::array<int, 4>> known;
  {
    // Held only for the lookup; the probing below opens fonts without the lock.
    std::lock_guard lock(mutex);
    if (auto it = known.find(file); it != known.end()) return it->second;
  }
  // A family whose name is not found keeps its default index.
  std::array<int, 4> out{0, 1, 2, 3};  // JP, KR, SC, TC
  int found = 0;
  // Stops once four names have matched or an index does not open, which is also how the end of a
  // shorter collection shows.
  for (int index = 0; index < 10 && found < 4; ++index) {
    FontId probe = renderer_->openFont(file, index, 16, nullptr);
    if (!probe) break;
    std::string family = renderer_->fontFamily(probe);
    renderer_->closeFont(probe);
    for (int k = 0; k < 4; ++k)
      if (family == kFaceNames[int(kCjkFaces[k])]) {
        out[k] = index;
        ++found;
      }
  }
  std::lock_guard lock(mutex);
  known[file] = out;
  return out;
}

// Gives the font for a face, pixel size and weight, opening it on first request; 0 means the face
// cannot be used now.
FontId TextSystem::font(Face f, int px, bool bold) {
  if (!locate()) return 0;
  auto key = std::make_tuple(int(f), px, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const FaceFile& wanted = files_[int(f)];
  if (const std::string& file = bold && !wanted.boldPath.empty() ? wanted.boldPath : wanted.path; !ContentReady(file)) {
    fetchingFonts_.insert(file);  // drawn without this face until its file is here; nothing is kept
    return 0;
  }
  // Must come after the readiness check, because it opens the file, and before ff is used, because
  // it rewrites the indices. The bold collection is taken to have the same order as the regular
  // one. The comparison relies on the CJK faces being last in Face.
  if (f >= Face::CjkJp && !cjkChecked_) {
    cjkChecked_ = true;
      std::array<int, 4> idx = cjkIndices(files_[int(Face::CjkJp)].path);
    for (int k = 0; k < 4; ++k) files_[int(kCjkFaces[k])].index = files_[int(kCjkFaces[k])].boldIndex = idx[k];
  }
  const FaceFile& ff = files_[int(f)];
  bool useBold = bold && !ff.boldPath.empty();
  const std::string& path = useBold ? ff.boldPath : ff.path;
  FontId id = 0;
  if (!path.empty()) {
    std::string err;
    id = renderer_->openFont(path, useBold ? ff.boldIndex : ff.index, px, &err);
    if (!id) log::error("text", err);
    else if (f == Face::Thai) renderer_->setFontScript(id, "Thai");
  }
  // A 0 is stored too, so a file that fails to open is logged once per size and weight, not for
  // each text.
  fonts_[key] = id;
  return id;
}

// Coverage is asked of the regular font at 16 pixels and applied to other sizes and to bold. The
// face sits above the 32 bits of the code point: Thai (1) with U+0E01 gives 0x100000E01.
bool TextSystem::provides(Face f, char32_t cp) {
  uint64_t key = (uint64_t(f) << 32) | cp;
  if (auto it = coverage_.find(key); it != coverage_.end()) return it->second;
  FontId id = font(f, 16, false);
  bool ok = id && renderer_->fontHasGlyph(id, cp);
  coverage_[key] = ok;
  return ok;
}

Face TextSystem::faceFor(char32_t cp) {
  for (Face f : stack_)
    if (provides(f, cp)) return f;
  return Face::Count;
}

std::string TextSystem::familyOf(Face f) {
  FontId id = font(f, 16, false);
  return id ? renderer_->fontFamily(id) : std::string();
}

// Size and weight are ignored, since coverage does not depend on them here. "A 한 B" under "en"
// gives three runs: "A " in Latin, "한 " in CjkKr and "B" in Latin, each space staying with the run
// before it.
std::vector<TextSystem::Run> TextSystem::splitRuns(const std::u32string& text, int, bool, std::vector<char32_t>* missing) {
  std::vector<Run> runs;
  for (char32_t cp : text) {
    // Spaces and combining marks stay with the run before them when its face has them.
    if ((isSpace(cp) || isCombining(cp)) && !runs.empty() && provides(runs.back().face, cp)) {
      runs.back().text += cp;
      continue;
    }
    Face f = faceFor(cp);
    // An uncovered character is still set, in the face of the run before it or the first of the
    // stack. It is reported once per occurrence, so missing may hold duplicates.
    if (f == Face::Count) {
      if (missing) missing->push_back(cp);
      f = runs.empty() ? stack_.front() : runs.back().face;
    }
    if (runs.empty() || runs.back().face != f) runs.push_back({f, {}});
    runs.back().text += cp;
  }
  return runs;
}

int TextSystem::measureRun(const Run& run, int px, bool bold) {
  FontId id = font(run.face, px, bold);
  // A run without a font counts as zero wide, which matches render(): it skips such a run without
  // advancing.
  return id ? renderer_->measureText(id, encode(run.text)) : 0;
}

int TextSystem::measureLine(const std::u32string& line, int px, bool bold) {
  int w = 0;
  for (auto& run : splitRuns(line, px, bold, nullptr)) w += measureRun(run, px, bold);
  return w;
}

TextSystem::Measured TextSystem::layout(const TextRequest& r, int px) {
  Measured m;
  m.pixelSize = px;
  FontId primary = font(stack_.front(), px, r.bold);
  if (!primary) primary = font(Face::Latin, px, r.bold);
  FontMetrics fm = primary ? renderer_->fontMetrics(primary) : FontMetrics{};
  // Line distance follows the primary font even when a line uses other faces: a lineSkip of 19 at
  // spacing 1.2 gives 23. It is at least 1.
  m.lineHeight = std::max(1, static_cast<int>(std::lround(fm.lineSkip * r.lineSpacing)));
  std::u32string text = decode(r.text);
  // Starts with one empty paragraph, so an empty text still has one line, and a trailing newline
  // adds an empty one.
  std::vector<std::u32string> paragraphs{{}};
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\n' || text[i] == '\r') paragraphs.emplace_back();
    else paragraphs.back() += text[i];
  }
  float maxW = r.boxWidth;
  // Spaces at a line's end neither count towards its width nor stay in it.
  auto trimmed = [](std::u32string s) {
    while (!s.empty() && isSpace(s.back())) s.pop_back();
    return s;
  };
  // Greedy lines of one paragraph at a width.
  auto wrapAt = [&](const std::u32string& para, float width) {
    std::vector<std::u32string> lines;
    const std::vector<bool>& breaks = breaksOf(para);
    std::vector<std::u32string> pieces{{}};  // pieces that end at a break opportunity
    for (size_t i = 0; i < para.size(); ++i) {
      pieces.back() += para[i];
      if (i + 1 < para.size() && breaks[i]) pieces.emplace_back();
    }
    // A piece wider than the line: cut it between characters.
    auto cutLong = [&](std::u32string& line) {
      // At least one character is taken each time, so this ends even when the width is narrower
      // than a glyph. The cut moves back while the rest would begin with a combining mark.
      while (measureLine(trimmed(line), px, r.bold) > width && line.size() > 1) {
        size_t cut = line.size() - 1;
        while (cut > 1 && (measureLine(trimmed(line.substr(0, cut)), px, r.bold) > width || isCombining(line[cut]))) --cut;
        lines.push_back(trimmed(line.substr(0, cut)));
        line = line.substr(cut);
      }
    };
    std::u32string line;
    for (auto& piece : pieces) {
      std::u32string candidate = line + piece;
      // An empty line takes the piece however wide it is, and cutLong() then splits it. What is
      // left stays open for the next piece.
      if (line.empty() || measureLine(trimmed(candidate), px, r.bold) <= width) {
        line = candidate;
        cutLong(line);
        continue;
      }
      lines.push_back(trimmed(line));
      line = piece;
      cutLong(line);
    }
    lines.push_back(trimmed(line));
    return lines;
  };
  // Japanese and Chinese leave no one or two characters alone on a last line: the lines are
  // balanced instead (the narrowest width that keeps their number).
  const bool balance = lang_ == "jp" || lang_ == "cn" || lang_ == "tw";
  for (auto& para : paragraphs) {
    if (!r.wrap || maxW <= 0 || para.empty()) {
      m.lines.push_back(para);
      continue;
    }
    std::vector<std::u32string> lines = wrapAt(para, maxW);
    if (balance && lines.size() > 1 && lines.back().size() <= 2) {
      // Halves the range while hi remains a width that gives the same number of lines. Eleven
      // characters of 20 pixels in a box of 200 break as 10 + 1; the search closes in on 120 and
      // they become 6 + 5.
      float lo = maxW / 2, hi = maxW;
      for (int step = 0; step < 12 && hi - lo > 1; ++step) {
        const float mid = (lo + hi) / 2;
        if (wrapAt(para, mid).size() == lines.size()) hi = mid;
        else lo = mid;
      }
      lines = wrapAt(para, hi);
    }
    m.lines.insert(m.lines.end(), lines.begin(), lines.end());
  }
  int full = fm.ascent + fm.descent;
  // With lineHeight 20, full 18 and a box of 60, three lines need 58 and fit, while a fourth would
  // need 78. Half a pixel of slack absorbs rounding.
  if (r.truncate && r.boxHeight > 0 && m.lines.size() > 1) {
    // Whole lines only, and always the first one.
    size_t fit = 1;
    while (fit < m.lines.size() && static_cast<float>(fit * m.lineHeight + full) <= r.boxHeight + 0.5f) ++fit;
    m.lines.resize(fit);
  }
  for (auto& l : m.lines) m.width = std::max(m.width, measureLine(l, px, r.bold));
  // The last line counts with its ascent and descent, not the line distance: three lines at 20
  // with full 18 are 58 high.
  m.height = m.lines.empty() ? 0 : static_cast<int>((m.lines.size() - 1) * m.lineHeight) + full;
  return m;
}

// The key is the paragraph without the language, so breaks_ has to be cleared before a text in
// another language; measure() does that. References stay valid while other paragraphs are added.
const std::vector<bool>& TextSystem::breaksOf(const std::u32string& paragraph) {
  auto it = breaks_.find(paragraph);
  if (it == breaks_.end()) it = breaks_.emplace(paragraph, LineBreakOpportunities(paragraph, lang_)).first;
  return it->second;
}

TextSystem::Measured TextSystem::measure(const TextRequest& r) {
  if (!locate()) return {};
  breaks_.clear();  // one text's paragraphs at a time (the language may change between texts)
  auto pxOf = [&](float size) { return std::max(1, static_cast<int>(std::lround(size * r.pixelScale))); };
  if (!r.bestFit) return layout(r, pxOf(r.fontSize));
  // The largest size whose lines fit the box.
  int lo = std::max(1, r.minSize), hi = std::max(lo, r.maxSize);
  TextRequest probe = r;
  // Truncation would drop the lines that stick out and make every size seem to fit in height.
  probe.truncate = false;
  auto fits = [&](int size) {
    Measured m = layout(probe, pxOf(static_cast<float>(size)));
    return m.height <= r.boxHeight + 0.5f && (r.wrap || m.width <= r.boxWidth + 0.5f);
  };
  if (!fits(lo)) {
    // A one-line text too long for its box even at the smallest size wraps inside the box
    // instead of running out of it.
    if (!r.wrap && r.boxWidth > 0) {
      // The nested call has wrap set, so it cannot come back here.
      TextRequest wrapped = r;
      wrapped.wrap = true;
      return measure(wrapped);
    }
    return layout(r, pxOf(static_cast<float>(lo)));
  }
  while (lo < hi) {
    // Rounds up so that lo = mid always makes progress: from 10 and 11, rounding down would give
    // 10 again and never end. From 10 to 40 it tries 25, then 33 if that fits, then 29 if 33 does
    // not.
    int mid = (lo + hi + 1) / 2;
    if (fits(mid)) lo = mid;
    else hi = mid - 1;
  }
  return layout(r, pxOf(static_cast<float>(lo)));
}

std::shared_ptr<RenderedText> TextSystem::render(const TextRequest& r) {
  if (!renderer_ || !locate()) return nullptr;
  std::ostringstream k;
  // Whatever changes the picture must be in this key. The text comes last, so a separator inside
  // it cannot be mistaken for the start of another field.
  k << lang_ << '\x1f' << r.fontSize << '\x1f' << r.pixelScale << '\x1f' << std::lround(r.boxWidth) << '\x1f'
    << std::lround(r.boxHeight) << '\x1f' << int(r.align) << r.wrap << r.truncate << r.bestFit << r.bold << '\x1f'
    << r.minSize << ',' << r.maxSize << ',' << r.lineSpacing << '\x1f' << r.text;
  std::string key = k.str();
  if (auto it = cache_.find(key); it != cache_.end()) {
    it->second.lastUsed = frame_;
    return it->second.text;
  }
  TextRequest req = r;
  // Rounded as in the key, so boxes that share a key also get the same layout, whichever is
  // rendered first.
  req.boxWidth = std::round(r.boxWidth);
  req.boxHeight = std::round(r.boxHeight);
  Measured m = measure(req);
  auto out = std::make_shared<RenderedText>();
  out->renderer_ = renderer_;
  out->pixelSize = m.pixelSize;
  out->lines = static_cast<int>(m.lines.size());
  FontId primary = font(stack_.front(), m.pixelSize, r.bold);
  FontMetrics pm = primary ? renderer_->fontMetrics(primary) : FontMetrics{};
  // A text with no area gets no texture but is cached all the same, with texture 0.
  if (m.width > 0 && m.height > 0) {
    eng::Image block;
    block.width = m.width;
    block.height = m.height;
    // Transparent pixels are white too, so smooth sampling at glyph edges brings in no darker
    // colour.
    block.rgba.assign(static_cast<size_t>(m.width) * m.height * 4, 255);
    for (size_t i = 3; i < block.rgba.size(); i += 4) block.rgba[i] = 0;
    for (size_t li = 0; li < m.lines.size(); ++li) {
      auto runs = splitRuns(m.lines[li], m.pixelSize, r.bold, &out->missing);
      int lineW = 0;
      for (auto& run : runs) lineW += measureRun(run, m.pixelSize, r.bold);
      // In a block 100 wide, a line of 60 starts at 0, 20 or 40 for left, centre and right.
      int x = r.align == LineAlign::Left ? 0 : r.align == LineAlign::Center ? (m.width - lineW) / 2 : m.width - lineW;
      int top = static_cast<int>(li) * m.lineHeight;
      for (auto& run : runs) {
        FontId id = font(run.face, m.pixelSize, r.bold);
        if (!id) continue;
        std::string utf8 = encode(run.text);
        eng::Image glyphs = renderer_->rasterizeText(id, utf8);
        FontMetrics rm = renderer_->fontMetrics(id);
        // Puts each face on the primary font's baseline: with ascents of 20 and 24 the run starts
        // 4 pixels above the line's top.
        if (glyphs.valid()) blendWhite(block, glyphs, x, top + pm.ascent - rm.ascent);
        // Advances by the measured width, the same figure lineW was summed from, and not by the
        // picture's width.
        x += renderer_->measureText(id, utf8);
      }
    }
    out->texture = renderer_->createTexture(block);
    out->width = m.width;
    out->height = m.height;
    cachedBytes_ += block.rgba.size();
    ++rasterised_;
  }
  // Cache hits return earlier, so the warning comes once per cached text and not each frame.
  if (!out->missing.empty()) {
    std::string cps;
    for (char32_t c : out->missing) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "U+%04X ", static_cast<unsigned>(c));
      cps += buf;
    }
    log::warn("text", "no font has ", cps, "in \"", r.text, "\"");
  }
  cache_[key] = {out, frame_};
  return out;
}

void TextSystem::sweep() {
  ++frame_;
  if (frame_ % 60 != 0) return;
  for (auto it = cache_.begin(); it != cache_.end();) {
    // A count of 1 means only the cache holds the text.
    bool unused = it->second.text.use_count() == 1;
    // Over budget, unused texts go in map order whatever their age, until the total is back under
    // the limit.
    if (unused && (it->second.lastUsed + kIdleFrames < frame_ || cachedBytes_ > kCacheBudget)) {
      cachedBytes_ -= std::min(cachedBytes_, static_cast<size_t>(it->second.text->width) * it->second.text->height * 4);
      // Erasing the last holder runs ~RenderedText(), which frees the texture.
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace eng::ui
