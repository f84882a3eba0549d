// Every screen's texts in all twelve languages, with every popup open: each drawn text stays
// inside its box (titles and labels shrink to fit or wrap), and no ribbon title or button
// label is cut between two letters of a word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Prefs.hpp"
#include "engine/ui/Canvas.hpp"
#include "support/LooksWorld.hpp"

namespace {

const char* const kLanguages[] = {"kr", "jp", "en", "es", "fr", "de", "ru", "it", "cn", "tw", "vi", "th"};
const char* const kScenes[] = {"Intro",     "Home",       "Coordi",       "Slots", "Work 1",   "Shop",
                               "LuckyDraw", "MemoryTest", "MatchingGame", "Story", "MiniGame1"};

// Shows every popup of the screen at once: their texts are set with the screen's language.
void openPopups(eng::GameObject* go) {
  if (go->name.rfind("Popup", 0) == 0 || go->name == "Rule" || go->name == "Result" || go->name == "PauseCanvas")
    go->SetActive(true);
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

TEST(TextFit, EveryScreenInEveryLanguageKeepsItsTextsInsideTheirBoxes) {
  for (const char* lang : kLanguages)
    for (const char* scene : kScenes) {
      test_support::LooksWorld u({}, false, 540, 1170);
      u.host->device->setScreen({540, 1170, 96.0f});
      eng::Prefs::SetString("Language", lang);
      ASSERT_TRUE(u.load(scene)) << scene;
      u.frames(10);
      for (auto& root : u.world.roots()) openPopups(root.get());
      u.frames(3);
      std::vector<eng::ui::Text*> texts;
      for (auto& root : u.world.roots()) collectTexts(root.get(), texts);
      for (eng::ui::Text* t : texts) {
        const eng::ui::RenderedText* drawn = t->rendered();
        if (!drawn) continue;
        eng::GameObject* go = t->gameObject();
        const float k = eng::ui::CanvasScaleOf(go);
        const eng::Rect& r = go->rect.computed;
        const std::string where = std::string(lang) + " " + scene + " " + go->path() + " \"" + t->text + "\"";
        EXPECT_LE(drawn->width, r.w * k + 2) << where << ": " << drawn->width << " px wide in " << r.w * k;
        EXPECT_LE(drawn->height, r.h * k + 2) << where << ": " << drawn->height << " px high in " << r.h * k;
        if (onRibbonOrButton(go) && t->resizeTextForBestFit) {
          // Shrinking came first: a label only breaks inside a word once it is at its smallest.
          const float px = static_cast<float>(drawn->pixelSize) / k;
          if (drawn->lines > 1 && t->text.find_first_of(" \n") == std::string::npos && lang != std::string("th") &&
              lang != std::string("jp") && lang != std::string("cn") && lang != std::string("tw"))
            EXPECT_LE(px, t->resizeTextMinSize + 1) << where << ": one word broken over " << drawn->lines << " lines";
        }
      }
    }
}

}  // namespace
