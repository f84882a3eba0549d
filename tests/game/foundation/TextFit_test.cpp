// Every screen with every popup open, in all twelve languages, on a tall phone with a notch, a
// 16:9 phone and a tablet: each drawn text stays inside its box with none of its lines cut off,
// a button's label and a ribbon's title stay on one line, no glyph is missing, Korean lines end
// only between words,
// and a text shown in a language other than English is not the English text of the same object
// (numbers, names and a few words every language writes alike aside).
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <utf8.h>

#include "engine/platform/Prefs.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/TextSystem.hpp"
#include "support/LooksWorld.hpp"

namespace {

const char* const kLanguages[] = {"en", "kr", "jp", "es", "fr", "de", "ru", "it", "cn", "tw", "vi", "th"};
const char* const kScenes[] = {"Splash", "Intro",     "Home",       "Coordi",       "Slots", "Work 1", "Shop",
                               "LuckyDraw", "MemoryTest", "MatchingGame", "Story", "MiniGame1"};

struct Size {
  int w, h;
  bool notch;
};
const Size kSizes[] = {{1080, 1920, false}, {540, 1170, true}, {768, 1024, false}};
void PrintTo(const Size& s, std::ostream* os) { *os << s.w << "x" << s.h << (s.notch ? " with a notch" : ""); }

// Texts every language writes the same way: the game's name, the feed's people, the languages'
// own names in the picker, and the few words the screens' Japanese keeps in Latin letters.
bool writtenAlike(const std::string& text, const std::string& path, const std::string& lang) {
  static const char* const kWords[] = {"Vestora", "OK", "Mimi", "X"};
  for (const char* w : kWords)
    if (text == w) return true;
  // Words a language writes as English does.
  static const std::pair<const char*, const char*> kSameWord[] = {{"es", "No"}, {"it", "No"}, {"de", "Shop"}};
  for (auto [code, word] : kSameWord)
    if (lang == code && text == word) return true;
  if (path.find("/PopupLanguage/") != std::string::npos && path.find("/Languages/") != std::string::npos) return true;
  if (text.front() == '@') return true;  // a follower's handle
  // Numbers, amounts and counters without words: "1.2K", "X100", "3/15", "00:06".
  return std::all_of(text.begin(), text.end(), [](char c) {
    return !std::isalpha(static_cast<unsigned char>(c)) || c == 'X' || c == 'K' || c == 'M' || c == 'B';
  });
}

// Shows every popup of the screen at once: their texts are set with the screen's language.
void openPopups(eng::GameObject* go) {
  const std::string& n = go->name;
  if (n.rfind("Popup", 0) == 0 || n == "Rule" || n == "Result" || n == "PauseCanvas" || n == "Catalogue") go->SetActive(true);
  for (auto& ch : go->children()) openPopups(ch.get());
}

void collectTexts(eng::GameObject* go, std::vector<eng::ui::Text*>& out) {
  if (!go->activeInHierarchy()) return;
  if (auto* t = go->GetComponent<eng::ui::Text>(); t && !t->text.empty()) out.push_back(t);
  for (auto& ch : go->children()) collectTexts(ch.get(), out);
}

bool onRibbonOrButton(const eng::GameObject* go) {
  const eng::GameObject* p = go->parent();
  if (!p) return false;
  if (p->GetComponent<eng::ui::Button>()) return true;
  auto* img = p->GetComponent<eng::ui::Image>();
  return img && img->sprite && img->sprite.name() == "ui/panels/title";
}

bool isHangul(char32_t c) { return c >= 0xAC00 && c <= 0xD7A3; }

std::u32string decode(const std::string& s) {
  std::u32string out;
  utf8::utf8to32(s.begin(), s.end(), std::back_inserter(out));
  return out;
}

// The first place where a line of the text ends between two syllables of one Korean word.
std::string brokenKoreanWord(const std::string& text, const std::vector<std::u32string>& lines) {
  const std::u32string all = decode(text);
  size_t at = 0;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    const size_t found = all.find(lines[i], at);
    if (found == std::u32string::npos || lines[i].empty()) continue;
    at = found + lines[i].size();
    if (at < all.size() && isHangul(all[at - 1]) && isHangul(all[at])) {
      std::string a, b;
      utf8::utf32to8(lines[i].begin(), lines[i].end(), std::back_inserter(a));
      utf8::utf32to8(lines[i + 1].begin(), lines[i + 1].end(), std::back_inserter(b));
      return a + " / " + b;
    }
  }
  return {};
}

struct Counts {
  int shown = 0, ownLanguage = 0;
};
std::map<std::string, Counts>& counts() {
  static std::map<std::string, Counts> c;
  return c;
}

class EveryScreen : public testing::TestWithParam<std::tuple<Size, const char*>> {};

TEST_P(EveryScreen, SpeaksEachLanguageInsideItsBoxes) {
  const auto [size, scene] = GetParam();
  std::map<std::string, std::string> english;  // object path -> its English text
  for (const char* lang : kLanguages) {
    eng::DeviceProfile profile;
    profile.android = true;
    profile.sdkLevel = 33;
    profile.notch = size.notch;
    test_support::LooksWorld u(profile, false, size.w, size.h);
    u.host->device->setScreen({size.w, size.h, 96.0f});
    eng::Prefs::SetString("Language", lang);
    eng::Prefs::SetString("AvailableServer", "true");
    ASSERT_TRUE(u.load(scene)) << scene;
    u.frames(10);
    for (auto& root : u.world.roots()) openPopups(root.get());
    u.frames(3);
    std::vector<eng::ui::Text*> texts;
    for (auto& root : u.world.roots()) collectTexts(root.get(), texts);
    eng::ui::TextSystem& ts = eng::ui::TextSystem::of(u.world);
    for (eng::ui::Text* t : texts) {
      const eng::ui::RenderedText* drawn = t->rendered();
      if (!drawn) continue;
      eng::GameObject* go = t->gameObject();
      const std::string path = go->path();
      const float k = eng::ui::CanvasScaleOf(go);
      const eng::Rect& r = go->rect.computed;
      const std::string where = std::to_string(size.w) + "x" + std::to_string(size.h) + " " + lang + " " + scene + " " +
                                path + " \"" + t->text + "\"";
      EXPECT_LE(drawn->width, r.w * k + 2) << where << ": " << drawn->width << " px wide in " << r.w * k;
      EXPECT_LE(drawn->height, r.h * k + 2) << where << ": " << drawn->height << " px high in " << r.h * k;
      EXPECT_TRUE(drawn->missing.empty()) << where << ": a glyph no font has";
      if (onRibbonOrButton(go) && t->text.find('\n') == std::string::npos)
        EXPECT_EQ(drawn->lines, 1) << where << ": a label over " << drawn->lines << " lines";
      // No line cut off at the bottom of its box.
      eng::ui::TextRequest whole = t->request(k, {r.w, r.h});
      whole.truncate = false;
      const size_t wanted = ts.measure(whole).lines.size();
      EXPECT_LE(wanted, static_cast<size_t>(drawn->lines)) << where << ": " << wanted - drawn->lines << " line(s) cut off";
      if (std::string(lang) == "kr" && drawn->lines > 1) {
        const auto lines = ts.measure(t->request(k, {r.w, r.h})).lines;
        const std::string broken = brokenKoreanWord(t->text, lines);
        EXPECT_EQ(broken, "") << where << ": a line ends inside a word";
      }
      if (std::string(lang) == "en") {
        english[path] = t->text;
        continue;
      }
      Counts& c = counts()[lang];
      ++c.shown;
      auto e = english.find(path);
      const bool same = e != english.end() && e->second == t->text && !writtenAlike(t->text, path, lang);
      if (!same) ++c.ownLanguage;
      EXPECT_FALSE(same) << where << ": the English text";
    }
  }
}

std::string sizeName(const Size& s) { return std::to_string(s.w) + "x" + std::to_string(s.h) + (s.notch ? "notch" : ""); }

INSTANTIATE_TEST_SUITE_P(TextFit, EveryScreen, testing::Combine(testing::ValuesIn(kSizes), testing::ValuesIn(kScenes)),
                         [](const testing::TestParamInfo<EveryScreen::ParamType>& info) {
                           std::string scene = std::get<1>(info.param);
                           scene.erase(std::remove(scene.begin(), scene.end(), ' '), scene.end());
                           return sizeName(std::get<0>(info.param)) + "_" + scene;
                         });

// How many of the texts shown were in the screen's own language, per language (printed once).
struct Summary : testing::Environment {
  void TearDown() override {
    if (counts().empty()) return;
    std::cout << "texts in their own language:";
    for (auto& [lang, c] : counts()) std::cout << " " << lang << " " << c.ownLanguage << "/" << c.shown;
    std::cout << "\n";
  }
};
const auto* const kSummary = testing::AddGlobalTestEnvironment(new Summary);

}  // namespace
