// A still screen is not drawn again; anything that changes what it shows is.
#include <gtest/gtest.h>

#include "engine/ui/Image.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"
#include "support/UiWorld.hpp"

using namespace eng;
using namespace eng::ui;

TEST(ScreenDrawer, OnlyFramesThatLookDifferentAreDrawn) {
  uitest::UiWorld u;
  u.sprite("ui/dot", uitest::picture(8, 8, 0xff00ffff));
  u.scene("S", uitest::canvasScene(R"(
      {"name": "Label", "rect": {"anchor": [0.5, 0.5], "size": [600, 100]}, "components": [{"type": "Text", "text": "Still"}]},
      {"name": "Dot", "rect": {"anchor": [0.5, 0.5], "pos": [0, 300], "size": [80, 80]}, "components": [{"type": "Image", "sprite": "ui/dot"}]},
      {"name": "Popup", "active": false, "components": [{"type": "Image", "color": "00000080"}]})"));
  ASSERT_TRUE(u.load("S"));
  Graphics& g = u.graphics();
  u.frames(2);
  uint64_t drawn = g.framesDrawn;
  struct Step {
    const char* what;
    std::function<void()> change;
    bool redraw;
  } steps[] = {
      {"nothing", [] {}, false},
      {"a text", [&] { u.find("Canvas/Label")->GetComponent<Text>()->text = "Moved"; }, true},
      {"the same text again", [&] { u.find("Canvas/Label")->GetComponent<Text>()->text = "Moved"; }, false},
      {"a colour", [&] { u.find("Canvas/Dot")->GetComponent<ui::Image>()->color = Color{1, 1, 1, 0.5f}; }, true},
      {"a position", [&] { u.find("Canvas/Dot")->rect.anchoredPosition.x = 20; }, true},
      {"a popup shown", [&] { u.find("Canvas/Popup")->SetActive(true); }, true},
      {"a language", [&] { TextSystem::setLanguage("kr"); }, true},
      {"the window exposed", [&] { g.forceRedraw = true; }, true},
      {"nothing again", [] {}, false},
  };
  for (const Step& s : steps) {
    s.change();
    u.frames();
    EXPECT_EQ(g.framesDrawn - drawn, s.redraw ? 1u : 0u) << s.what;
    drawn = g.framesDrawn;
    u.frames(3);
    EXPECT_EQ(g.framesDrawn, drawn) << "after " << s.what << " the screen holds still";
  }
}
