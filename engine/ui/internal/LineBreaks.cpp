#include "engine/ui/internal/LineBreaks.hpp"

#include <linebreak.h>
#include <thai/thbrk.h>
#include <thai/thwbrk.h>

#include <mutex>

namespace eng::ui {
namespace {

bool isThai(char32_t c) { return c >= 0x0E00 && c <= 0x0E7F; }
bool isHangul(char32_t c) {
  return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) ||
         (c >= 0xA960 && c <= 0xA97F) || (c >= 0xD7B0 && c <= 0xD7FF);
}
bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000 || c == 0x00A0; }

// Closing punctuation and small kana never start a line; opening punctuation never ends one.
bool noBreakBefore(char32_t c) {
  static const std::u32string s = U"、。，．：；？！）」』】〕〉》ー・…ゃゅょっぁぃぅぇぉャュョッァィゥェォ!?,.:;)]}%";
  return s.find(c) != std::u32string::npos;
}
bool noBreakAfter(char32_t c) {
  static const std::u32string s = U"（「『【〔〈《([{";
  return s.find(c) != std::u32string::npos;
}

const char* unibreakLang(const std::string& lang) {
  if (lang == "jp") return "ja";
  if (lang == "cn" || lang == "zh" || lang == "tw") return "zh";
  if (lang == "kr") return "ko";
  return "";
}

// libthai's word breaker: one for the run, made on first use (its dictionary is a few MB).
ThBrk* thaiBreaker() {
  static ThBrk* brk = th_brk_new(nullptr);
  return brk;
}

}  // namespace

std::vector<bool> LineBreakOpportunities(const std::u32string& text, const std::string& lang) {
  static std::once_flag once;
  std::call_once(once, init_linebreak);
  const size_t n = text.size();
  std::vector<bool> out(n, false);
  if (n == 0) return out;
  std::vector<char> brks(n);
  static_assert(sizeof(utf32_t) == sizeof(char32_t));
  set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(text.data()), n, unibreakLang(lang), brks.data());
  for (size_t i = 0; i + 1 < n; ++i) out[i] = brks[i] == LINEBREAK_ALLOWBREAK || brks[i] == LINEBREAK_MUSTBREAK;

  // Thai runs: only between the words the dictionary finds.
  for (size_t start = 0; start < n;) {
    if (!isThai(text[start])) {
      ++start;
      continue;
    }
    size_t end = start;
    while (end < n && isThai(text[end])) ++end;
    std::vector<thwchar_t> run(text.begin() + static_cast<long>(start), text.begin() + static_cast<long>(end));
    run.push_back(0);
    std::vector<int> pos(end - start + 1);
    for (size_t i = start; i + 1 < end; ++i) out[i] = false;
    if (ThBrk* brk = thaiBreaker()) {
      int found = th_brk_wc_find_breaks(brk, run.data(), pos.data(), pos.size());
      for (int k = 0; k < found; ++k)
        if (pos[static_cast<size_t>(k)] > 0 && start + static_cast<size_t>(pos[static_cast<size_t>(k)]) < end)
          out[start + static_cast<size_t>(pos[static_cast<size_t>(k)]) - 1] = true;
    }
    start = end;
  }

  // Korean keeps its words whole: a line ends only where a space does, never between the
  // syllables of one word (a word wider than the line is still cut by the layout).
  for (size_t i = 0; i + 1 < n; ++i)
    if (!isSpace(text[i]) && !isSpace(text[i + 1]) && (isHangul(text[i]) || isHangul(text[i + 1]))) out[i] = false;

  for (size_t i = 0; i + 1 < n; ++i)
    if (noBreakBefore(text[i + 1]) || noBreakAfter(text[i])) out[i] = false;
  return out;
}

}  // namespace eng::ui
