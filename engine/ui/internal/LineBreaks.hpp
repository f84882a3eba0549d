#pragma once
// Where a line of text may end: the Unicode line-breaking rules (libunibreak), with Thai, which
// writes no spaces between words, broken only between its words (libthai's dictionary), and
// closing marks of Japanese and Chinese kept on the line before them, and Korean broken only
// between its words (at spaces), never inside one.
#include <string>
#include <vector>

namespace eng::ui {

// breaks[i] is true when a line may end after text[i]. `lang` is the game's language code
// ("jp", "cn", "en", ...), which tunes a few rules for East Asian text.
std::vector<bool> LineBreakOpportunities(const std::u32string& text, const std::string& lang);

}  // namespace eng::ui
