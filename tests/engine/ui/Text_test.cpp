// Text: every code point of the twelve languages' samples comes from some font, each language's
// own face leads its stack, and lines break, truncate and fit as the text asks.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/ui/Text.hpp"
#include "engine/ui/TextSystem.hpp"
#include "support/UiWorld.hpp"

using namespace eng;
using namespace eng::ui;

namespace {

std::u32string u32(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    out += cp;
    i += n;
  }
  return out;
}

TextRequest box(const std::string& text, float w, float h, float size = 40) {
  TextRequest r;
  r.text = text;
  r.fontSize = size;
  r.pixelScale = 1;
  r.boxWidth = w;
  r.boxHeight = h;
  return r;
}

}  // namespace

TEST(TextSystem, EveryLanguageSampleIsCoveredByItsFontStack) {
  uitest::UiWorld u;
  TextSystem& ts = TextSystem::of(u.world);
  ts.setRenderer(u.graphics().renderer);
  ASSERT_TRUE(ts.available()) << ts.error();
  // The home screen's exit question (with its yes) in every language the game knows.
  struct Case {
    const char* code;
    const char* sample;
    Face face;  // the face of the first letter
  } cases[] = {
      {"kr", "게임을 종료 하시겠습니까? 종료하기", Face::CjkKr},
      {"jp", "ゲームを終了しますか? はい", Face::CjkJp},
      {"en", "Are you sure you want to quit? Yes", Face::Latin},
      {"es", "¿Quiere terminar? Sí", Face::Latin},
      {"fr", "Voulez-vous finir? Oui", Face::Latin},
      {"de", "Möchten Sie es beenden? Ja", Face::Latin},
      {"ru", "Выйти? Да", Face::Latin},
      {"it", "Vuole uscire? Sì", Face::Latin},
      {"cn", "你确定要退出吗? 確定", Face::CjkSc},
      {"tw", "確定要結束嗎? 確定", Face::CjkTc},
      {"vi", "Bạn có muốn kết thúc không? Vâng", Face::Latin},
      {"th", "คุณแน่ใจหรือว่าต้องการเลิก? ใช่", Face::Thai},
  };
  for (const Case& c : cases) {
    ts.setLang(c.code);
    std::vector<char32_t> missing;
    auto runs = ts.splitRuns(u32(c.sample), 40, false, &missing);
    EXPECT_TRUE(missing.empty()) << c.code << ": " << missing.size() << " code points without a font";
    ASSERT_FALSE(runs.empty()) << c.code;
    EXPECT_EQ(runs.front().face, c.face) << c.code << " starts in " << FaceName(runs.front().face);
    auto rendered = ts.render(box(c.sample, 2000, 200));
    ASSERT_TRUE(rendered) << c.code;
    EXPECT_TRUE(rendered->missing.empty()) << c.code;
    EXPECT_NE(rendered->texture, 0u) << c.code;
    EXPECT_GT(rendered->width, 100) << c.code;
  }
  // Thai marks stay in the Thai run (shaped together), and a Korean word in English text still shows.
  ts.setLang("th");
  auto thai = ts.splitRuns(u32("ใช่"), 40, false, nullptr);
  EXPECT_EQ(thai.size(), 1u);
  ts.setLang("en");
  std::vector<char32_t> missing;
  auto mixed = ts.splitRuns(u32("Name: 김하나"), 40, false, &missing);
  EXPECT_TRUE(missing.empty());
  ASSERT_EQ(mixed.size(), 2u);
  EXPECT_EQ(mixed[1].face, Face::CjkKr);
}

TEST(TextSystem, TheCollectionsFacesAreChosenByTheirOwnNames) {
  uitest::UiWorld u;
  TextSystem& ts = TextSystem::of(u.world);
  Renderer& r = *u.graphics().renderer;
  ts.setRenderer(&r);
  ASSERT_TRUE(ts.available());
  // A Han character shared by every CJK face renders in the face of the language asked for.
  struct Case {
    const char* code;
    const char* family;
  } cases[] = {{"kr", "Noto Sans CJK KR"}, {"jp", "Noto Sans CJK JP"}, {"cn", "Noto Sans CJK SC"}, {"tw", "Noto Sans CJK TC"}};
  for (const Case& c : cases) {
    ts.setLang(c.code);
    Face f = ts.faceFor(U'確');
    EXPECT_EQ(ts.familyOf(f), c.family) << c.code;
  }
}

TEST(TextSystem, LinesBreakAtSpacesAndNewlinesTruncateAndFit) {
  uitest::UiWorld u;
  TextSystem& ts = TextSystem::of(u.world);
  ts.setRenderer(u.graphics().renderer);
  ts.setLang("en");
  auto one = ts.measure(box("Are you sure you want to quit?", 4000, 400));
  ASSERT_EQ(one.lines.size(), 1u);
  // Half the width: two lines, broken at a space, none wider than the box.
  auto two = ts.measure(box("Are you sure you want to quit?", one.width * 0.6f, 400));
  ASSERT_EQ(two.lines.size(), 2u);
  EXPECT_LE(two.width, one.width * 0.6f);
  EXPECT_EQ(two.lines[0].back() != U' ', true);
  // Explicit breaks, and no wrapping when the text overflows sideways.
  auto breaks = ts.measure(box("Do you want to reset\nyour coordination ?", 4000, 400));
  EXPECT_EQ(breaks.lines.size(), 2u);
  TextRequest nowrap = box("Are you sure you want to quit?", 50, 400);
  nowrap.wrap = false;
  EXPECT_EQ(ts.measure(nowrap).lines.size(), 1u);
  // A box for one line keeps one line; overflow keeps them all.
  TextRequest tall = box("one two three four five six seven", 120, two.lineHeight + 5);
  auto cut = ts.measure(tall);
  EXPECT_EQ(cut.lines.size(), 1u);
  tall.truncate = false;
  EXPECT_GT(ts.measure(tall).lines.size(), 2u);
  // A word longer than the line is cut between letters, a Korean one too.
  EXPECT_GT(ts.measure(box("Supercalifragilistic", 100, 2000)).lines.size(), 1u);
  ts.setLang("kr");
  auto kr = ts.measure(box("사진앨범에저장되었습니다", 200, 2000));
  EXPECT_GT(kr.lines.size(), 1u);
  EXPECT_LE(kr.width, 200);
  // Best fit: the largest size between the limits that fits the box.
  ts.setLang("en");
  TextRequest fit = box("Are you sure you want to quit?", one.width / 2, one.lineHeight * 1.2f);
  fit.bestFit = true;
  fit.minSize = 10;
  fit.maxSize = 40;
  auto fitted = ts.measure(fit);
  EXPECT_LT(fitted.pixelSize, 40);
  EXPECT_GE(fitted.pixelSize, 10);
  EXPECT_LE(fitted.height, one.lineHeight * 1.2f + 0.5f);
}

// Japanese and Chinese leave no one or two characters alone on the last line: the lines are
// balanced as long as their number stays; other languages keep the greedy lines.
TEST(TextSystem, AShortLastLineOfJapaneseOrChineseIsBalanced) {
  uitest::UiWorld u;
  TextSystem& ts = TextSystem::of(u.world);
  ts.setRenderer(u.graphics().renderer);
  struct Case {
    const char* lang;
    const char* text;  // eleven characters, a break after each
  } cases[] = {{"jp", "あいうえおかきくけこさ"}, {"cn", "你好世界你好世界你好世"}, {"tw", "確定要結束嗎確定要結束"}};
  for (const Case& c : cases) {
    ts.setLang(c.lang);
    const float one = static_cast<float>(ts.measure(box(c.text, 4000, 400)).width) / 11;
    auto lines = ts.measure(box(c.text, one * 10.5f, 400)).lines;
    ASSERT_EQ(lines.size(), 2u) << c.lang;
    EXPECT_GE(lines.back().size(), 5u) << c.lang << ": the last line holds " << lines.back().size();
    EXPECT_GE(lines.front().size(), lines.back().size()) << c.lang;
  }
  ts.setLang("kr");  // Korean wraps at its spaces as they come
  const auto kr = ts.measure(box("가 나 다 라 마 바 사 아 자 차 카", 4000, 400));
  EXPECT_EQ(ts.measure(box("가 나 다 라 마 바 사 아 자 차 카", kr.width * 0.95f, 400)).lines.back().size(), 1u);
}

TEST(TextSystem, OneLineTitlesShrinkToTheirFloorThenWrapInsideTheBox) {
  // The longest titles and labels the screens show, in a ribbon's box: 220 x 50 pixels, set
  // at 28 and never below 14 (half), on one line while that fits.
  struct Case {
    const char* lang;
    const char* text;
  } cases[] = {
      {"kr", "스크린샷을 저장하기 위해 저장소 권한이 필요합니다."},
      {"jp", "スクリーンショットを保存するにはストレージの権限が必要です。"},
      {"en", "Storage permission is required to save screenshots."},
      {"es", "¿Quiere terminar?"},
      {"fr", "Voulez-vous finir?"},
      {"de", "Möchten Sie es beenden?"},
      {"ru", "Выйти?"},
      {"it", "Vuole uscire?"},
      {"cn", "你确定要退出吗?"},
      {"tw", "確定要結束嗎?"},
      {"vi", "Bạn có muốn kết thúc không?"},
      {"th", "คุณแน่ใจหรือว่าต้องการเลิก?"},
  };
  uitest::UiWorld u;
  TextSystem& ts = TextSystem::of(u.world);
  ts.setRenderer(u.graphics().renderer);
  for (const Case& c : cases) {
    ts.setLang(c.lang);
    TextRequest r = box(c.text, 220, 50, 28);
    r.wrap = false;
    r.bestFit = true;
    r.minSize = 14;
    r.maxSize = 28;
    auto m = ts.measure(r);
    EXPECT_LE(m.width, 220) << c.lang << ": " << c.text;
    EXPECT_LE(m.height, 50) << c.lang << ": " << c.text;
    EXPECT_GE(m.pixelSize, 14) << c.lang;
    // A second line only when one line does not fit even at the smallest size.
    if (m.lines.size() > 1) {
      TextRequest floor = r;
      floor.bestFit = false;
      floor.fontSize = 14;
      EXPECT_GT(ts.measure(floor).width, 220) << c.lang << ": wrapped though it fits one line: " << c.text;
    }
  }
}

TEST(Text, ATextIsRasterisedOnceUntilItChanges) {
  uitest::UiWorld u;
  u.scene("S", uitest::canvasScene(R"({"name": "Label", "rect": {"anchor": [0.5, 0.5], "size": [800, 200]},
      "components": [{"type": "Text", "text": "Hello", "fontSize": 60, "alignment": "MiddleCenter", "color": "FF0000"}]})"));
  ASSERT_TRUE(u.load("S"));
  TextSystem& ts = TextSystem::of(u.world);
  u.frames();
  uint64_t first = ts.rasterised();
  EXPECT_EQ(first, 1u);
  auto* label = u.find("Canvas/Label")->GetComponent<Text>();
  ASSERT_TRUE(label->rendered());
  EXPECT_EQ(label->rendered()->pixelSize, 30);  // 60 reference pixels at the canvas scale of one half
  label->color = Color::black();  // a colour is a tint: no new picture
  u.frames(3);
  EXPECT_EQ(ts.rasterised(), first);
  label->text = "Hello again";
  u.frames();
  EXPECT_EQ(ts.rasterised(), first + 1);
  label->text = "Hello";  // back to a text still in the cache
  u.frames();
  EXPECT_EQ(ts.rasterised(), first + 1);
  // Centred in its rect on the screen.
  auto shot = eng::ui::CaptureScreen(u.world);
  ASSERT_TRUE(shot);
  int minX = 540, maxX = 0;
  for (int x = 0; x < 540; ++x)
    for (int y = 430; y < 530; ++y)
      if ((uitest::pixel(*shot, x, y) >> 8) == 0) {  // black glyph pixels
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
      }
  EXPECT_NEAR((minX + maxX) / 2.0, 270, 3);
}

// A keyed text takes its words from the tables in the language texts are drawn in, and again
// when that language changes; a text the code has set meanwhile stays the code's.
TEST(Text, AKeyedTextFollowsTheLanguageUnlessTheCodeHasSetIt) {
  TextSystem::Translator game = TextSystem::setTranslator([](const std::string& lang, const std::string& key) {
    return std::optional<std::string>(key + "@" + lang);
  });
  uitest::UiWorld u;
  u.scene("S", uitest::canvasScene(R"({"name": "Title", "rect": {"size": [800, 200]}, "components": [{"type": "Text", "text": "Shop", "key": "shop.title"}]},
      {"name": "Count", "rect": {"size": [800, 200]}, "components": [{"type": "Text", "text": "0/9", "key": "shop.count"}]})"));
  ASSERT_TRUE(u.load("S"));
  auto* title = u.find("Canvas/Title")->GetComponent<Text>();
  auto* count = u.find("Canvas/Count")->GetComponent<Text>();
  EXPECT_EQ(title->text, "shop.title@en");
  TextSystem::setLanguage("de");  // a screen's start sets the language, then its own texts
  count->text = "3/9";
  u.frames();
  EXPECT_EQ(title->text, "shop.title@de");
  EXPECT_EQ(count->text, "3/9");
  TextSystem::setLanguage("th");
  u.frames();
  EXPECT_EQ(title->text, "shop.title@th");
  EXPECT_EQ(count->text, "3/9");
  TextSystem::setTranslator(std::move(game));
}
