// Where lines may break: Thai only between words, Korean only at spaces, closing marks kept on
// their line, and the ordinary rules for spaced scripts.
#include "engine/ui/internal/LineBreaks.hpp"

#include <gtest/gtest.h>

#include <utf8.h>

namespace {

// The text with a "|" at every break opportunity.
std::string marked(const std::string& utf8, const std::string& lang) {
  std::u32string text;
  utf8::utf8to32(utf8.begin(), utf8.end(), std::back_inserter(text));
  const std::vector<bool> breaks = eng::ui::LineBreakOpportunities(text, lang);
  std::u32string out;
  for (size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (breaks[i]) out += U'|';
  }
  std::string result;
  utf8::utf32to8(out.begin(), out.end(), std::back_inserter(result));
  return result;
}

TEST(LineBreaks, FollowWordsInEveryScript) {
  struct Case {
    const char* lang;
    const char* text;
    const char* expected;
  } cases[] = {
      {"th", "ฉันรักเธอ", "ฉัน|รัก|เธอ"},
      {"th", "ภาษาไทยง่ายนิดเดียว", "ภาษา|ไทย|ง่าย|นิดเดียว"},
      {"th", "ดูวิดีโอ", "ดู|วิดีโอ"},
      {"en", "Watch a video", "Watch |a |video"},
      {"de", "Möchtest du gehen?", "Möchtest |du |gehen?"},
      {"jp", "はい。いいえ", "は|い。|い|い|え"},
      {"cn", "你好，世界！", "你|好，|世|界！"},
      {"jp", "「本」を", "「本」|を"},
      // Korean between words only, in any screen's language.
      {"kr", "코인을 얻으시겠습니까?", "코인을 |얻으시겠습니까?"},
      {"en", "성공!", "성공!"},
      {"kr", "광고 보기(1/3)", "광고 |보기(1/3)"},
  };
  for (const Case& c : cases) EXPECT_EQ(marked(c.text, c.lang), c.expected) << c.lang << " " << c.text;
}

}  // namespace
