// Every built screen on the phone and tablet shapes players have, with a notch and a gesture
// bar: each button lies inside the safe area and a tap at its centre reaches it, no text is
// drawn larger than its box, the dressed character (hat included) stays between the bars and
// clear of the dressing room's preview card.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/Prefs.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "support/LooksWorld.hpp"

namespace {

struct Size {
  int w, h;
};
constexpr Size kSizes[] = {{540, 1170}, {1080, 2400}, {1080, 1920}, {480, 800}, {768, 1024}, {1200, 1600}};

// The screen rect of a UI object in pixels, lower-left origin.
eng::Rect onScreen(const eng::GameObject* go) {
  const float k = eng::ui::CanvasScaleOf(go);
  const eng::Rect& r = go->rect.computed;
  return {r.x * k, r.y * k, r.w * k, r.h * k};
}

bool inside(const eng::Rect& inner, const eng::Rect& outer, float slack = 1.5f) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.w <= outer.x + outer.w + slack &&
         inner.y + inner.h <= outer.y + outer.h + slack;
}

std::string str(const eng::Rect& r) {
  return std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.w)) + "x" +
         std::to_string(int(r.h));
}

// Is the object shown through every mask above it (a list button scrolled out of view is not)?
bool unmasked(const eng::GameObject* go, eng::Vec2 point) {
  for (const eng::GameObject* p = go->parent(); p; p = p->parent())
    if (p->GetComponent<eng::ui::RectMask>()) {
      eng::Rect m = onScreen(p);
      if (point.x < m.x || point.y < m.y || point.x > m.x + m.w || point.y > m.y + m.h) return false;
    }
  return true;
}

bool isUnder(const eng::GameObject* go, const eng::GameObject* ancestor) {
  for (; go; go = go->parent())
    if (go == ancestor) return true;
  return false;
}

// Does the hit belong to a layer over the whole screen that the button is not part of?
bool coveredByLayer(const eng::GameObject* hit, const eng::GameObject* button, const eng::Rect& safe) {
  for (const eng::GameObject* p = hit; p; p = p->parent()) {
    if (isUnder(button, p)) return false;
    if (p->hasRect && eng::ui::RootCanvasOf(p) != p) {
      eng::Rect r = onScreen(p);
      if (r.w >= safe.w - 2 && r.h >= safe.h - 2) return true;
    }
  }
  return false;
}

void collect(eng::GameObject* go, std::vector<eng::GameObject*>& out) {
  if (!go->activeInHierarchy()) return;
  out.push_back(go);
  for (auto& ch : go->children()) collect(ch.get(), out);
}

struct Shape : test_support::LooksWorld {
  Shape(Size s) : LooksWorld(profile(), false, s.w, s.h) { host->device->setScreen({s.w, s.h, 96.0f}); }
  static eng::DeviceProfile profile() {
    eng::DeviceProfile p;
    p.android = true;
    p.sdkLevel = 33;
    p.notch = true;
    return p;
  }
  eng::Rect safeArea() {
    eng::ScreenRect s = host->device->safeArea();
    const int H = host->device->screen().height;
    return {float(s.x), float(H - s.y - s.height), float(s.width), float(s.height)};
  }
  std::vector<eng::GameObject*> shown() {
    std::vector<eng::GameObject*> out;
    for (auto& r : world.roots()) collect(r.get(), out);
    return out;
  }
};

// The screens as a player finds them: the scene, and the taps that open a second page.
struct ScreenCase {
  const char* scene;
  std::vector<const char*> taps;
};
const ScreenCase kScreens[] = {
    {"Intro", {}},
    {"Home", {}},
    {"Home", {"Canvas/SafeArea/Panel/CatalogueButton"}},
    {"Coordi", {}},
    {"Coordi", {"UI/SafeArea/BtnCapture"}},
    {"Slots", {}},
    {"Work 1", {}},
    {"Work 1", {"Canvas/SafeArea/TabBoard"}},
    {"Shop", {}},
    {"LuckyDraw", {}},
    {"MemoryTest", {}},
    {"MatchingGame", {}},
    {"Story", {}},
    {"MiniGame1", {}},
};

std::string label(const ScreenCase& c, Size s) {
  std::string out = std::string(c.scene) + " at " + std::to_string(s.w) + "x" + std::to_string(s.h);
  for (const char* t : c.taps) out += std::string(" after ") + t;
  return out;
}

void checkButtonsAndTexts(Shape& u, const std::string& where) {
  const eng::Rect safe = u.safeArea();
  auto& events = eng::ui::EventSystem::of(u.world);
  for (eng::GameObject* go : u.shown()) {
    if (!go->hasRect || !eng::ui::RootCanvasOf(go)) continue;
    const eng::Rect r = onScreen(go);
    if (auto* b = go->GetComponent<eng::ui::Button>(); b && b->interactable) {
      const eng::Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
      if (!unmasked(go, centre)) continue;
      const std::string path = go->path();
      // The full-screen dim behind a popup and the capture frame's panels are no buttons a player aims at.
      if (r.w >= safe.w - 2 && r.h >= safe.h - 2) continue;
      EXPECT_TRUE(inside(r, safe)) << where << ": " << path << " at " << str(r) << " leaves the safe area "
                                   << str(safe);
      eng::GameObject* hit = events.RaycastTop(u.world, centre);
      // Under an open popup or page (a layer over the whole screen) a button is out of reach on purpose.
      if (hit && !isUnder(hit, go) && coveredByLayer(hit, go, safe)) continue;
      EXPECT_TRUE(hit && isUnder(hit, go)) << where << ": a tap at the centre of " << path << " lands on "
                                           << (hit ? hit->path() : std::string("nothing"));
    }
    if (auto* t = go->GetComponent<eng::ui::Text>(); t && t->rendered() && !t->text.empty()) {
      const eng::ui::RenderedText& drawn = *t->rendered();
      EXPECT_LE(drawn.width, r.w + 2) << where << ": the text of " << go->path() << " (\"" << t->text << "\") is "
                                      << drawn.width << " px wide in a box of " << r.w;
      EXPECT_LE(drawn.height, r.h + 2) << where << ": the text of " << go->path() << " (\"" << t->text << "\") is "
                                       << drawn.height << " px high in a box of " << r.h;
      // A label or title drawn on a picture (a button, a ribbon, a pill) stays on it; a caption
      // set beside its icon is not on it.
      const eng::GameObject* parent = go->parent();
      const eng::Rect box = parent && parent->hasRect ? onScreen(parent) : eng::Rect{};
      const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
      if (parent && parent->GetComponent<eng::ui::Image>() && cx > box.x && cx < box.x + box.w && cy > box.y &&
          cy < box.y + box.h) {
        const float x = r.x + (r.w - drawn.width) / 2, y = r.y + (r.h - drawn.height) / 2;
        EXPECT_TRUE(inside({x, y, float(drawn.width), float(drawn.height)}, box))
            << where << ": the text of " << go->path() << " (\"" << t->text << "\") leaves its picture " << str(box);
      }
    }
  }
}

TEST(ScreenShapes, ButtonsSitInsideTheSafeAreaAndTextsInsideTheirBoxes) {
  for (Size s : kSizes)
    for (const ScreenCase& c : kScreens) {
      Shape u(s);
      eng::Prefs::SetString("AvailableServer", "true");
      ASSERT_TRUE(u.load(c.scene)) << c.scene;
      u.frames(20);
      for (const char* tap : c.taps) {
        ASSERT_TRUE(u.click(tap)) << label(c, s) << ": no button " << tap;
        u.frames(20);
      }
      checkButtonsAndTexts(u, label(c, s));
    }
}

// Where each sprite below an object draws on screen (pixels, lower-left origin).
std::vector<eng::Rect> spriteRects(Shape& u, const std::string& figurePath) {
  eng::GameObject* figure = u.world.Find(figurePath);
  EXPECT_NE(figure, nullptr) << figurePath;
  eng::Camera* cam = eng::Camera::main();
  std::vector<eng::Rect> out;
  if (!figure || !cam) return out;
  std::vector<eng::GameObject*> parts;
  collect(figure, parts);
  for (eng::GameObject* go : parts) {
    auto* r = go->GetComponent<eng::SpriteRenderer>();
    if (!r || !r->sprite || r->color.a <= 0) continue;
    const eng::SpriteAsset& a = *r->sprite.asset();
    const eng::Vec3 p = go->position(), sc = go->lossyScale();
    const float ppu = a.pixelsPerUnit;
    eng::Vec2 tl, br;
    if (r->drawMode == eng::SpriteDrawMode::Simple) {
      // The pivot is measured from the picture's upper-left corner.
      const float left = p.x - a.pivot.x / ppu * sc.x, top = p.y + a.pivot.y / ppu * sc.y;
      tl = cam->WorldToScreenPoint({left, top, 0});
      br = cam->WorldToScreenPoint({left + a.rect.w / ppu * sc.x, top - a.rect.h / ppu * sc.y, 0});
    } else {
      // Tiled pictures cover their size around the pivot's share of the picture.
      const float fx = a.rect.w > 0 ? a.pivot.x / a.rect.w : 0.5f, fy = a.rect.h > 0 ? a.pivot.y / a.rect.h : 0.5f;
      const float w = r->size.x * sc.x, h = r->size.y * sc.y;
      tl = cam->WorldToScreenPoint({p.x - fx * w, p.y + fy * h, 0});
      br = cam->WorldToScreenPoint({p.x + (1 - fx) * w, p.y - (1 - fy) * h, 0});
    }
    out.push_back({tl.x, br.y, br.x - tl.x, tl.y - br.y});
  }
  return out;
}

// What the sprites below an object draw on screen, all together.
eng::Rect spriteBounds(Shape& u, const std::string& figurePath) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const eng::Rect& r : spriteRects(u, figurePath))
    x0 = std::min(x0, r.x), x1 = std::max(x1, r.x + r.w), y0 = std::min(y0, r.y), y1 = std::max(y1, r.y + r.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

bool overlap(const eng::Rect& a, const eng::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(ScreenShapes, TheCharacterAndItsHatStayBetweenTheBars) {
  struct Case {
    const char* scene;
    const char* figure;
    const char* topBar;
    const char* bottomBar;
  } cases[] = {
      {"Coordi", "Character/Figure", "UI/SafeArea/Header", "UI/SafeArea/Tabs"},
      {"Home", "Character/Figure", "Canvas/SafeArea/TopBar", "Canvas/SafeArea/BottomBar"},
      {"Intro", "Preview/Figure", "Canvas/SafeArea/Logo", "Canvas/SafeArea/StartButton"},
  };
  for (Size s : kSizes)
    for (const Case& c : cases) {
      Shape u(s);
      // A tall hat over the hair, in the working look and in the home screen's slot.
      eng::Prefs::SetString("Temp_AccF", "113_1");
      eng::Prefs::SetString("currentSlot", "0");
      eng::Prefs::SetString("0_AccF", "113_1");
      ASSERT_TRUE(u.load(c.scene));
      u.frames(20);
      const eng::Rect fig = spriteBounds(u, c.figure);
      const eng::Rect top = onScreen(u.world.Find(c.topBar)), bottom = onScreen(u.world.Find(c.bottomBar));
      const std::string where = std::string(c.scene) + " at " + std::to_string(s.w) + "x" + std::to_string(s.h);
      ASSERT_GT(fig.h, 0) << where;
      EXPECT_LE(fig.y + fig.h, top.y + 1) << where << ": the head or hat (top at " << fig.y + fig.h
                                          << ") reaches under the top bar (bottom at " << top.y << ")";
      EXPECT_GE(fig.y, bottom.y + bottom.h - 1)
          << where << ": the feet (at " << fig.y << ") reach under the bar at " << bottom.y + bottom.h;
      EXPECT_GE(fig.x, 0) << where;
      EXPECT_LE(fig.x + fig.w, s.w) << where;
    }
}

// The dressing room's little preview sits beside the character, never over it: not over the
// hand and what it holds, the widest wings, a bag on the near arm, a bracelet or a long gown.
TEST(ScreenShapes, ThePreviewCardLeavesTheCharacterClear) {
  const std::vector<std::pair<const char*, const char*>> looks[] = {
      {{"Temp_AccG0", "101_1"}, {"Temp_AccB4", "105_1"}, {"Temp_AccC3", "104_1"}, {"Temp_AccF", "113_1"}},
      {{"Temp_Onepiece", "114_1"}, {"Temp_AccG6", "107_1"}, {"Temp_AccB1", "102_1"}},
  };
  for (Size s : kSizes)
    for (size_t k = 0; k < std::size(looks); ++k) {
      Shape u(s);
      for (const auto& [key, value] : looks[k]) eng::Prefs::SetString(key, value);
      ASSERT_TRUE(u.load("Coordi"));
      u.frames(20);
      const std::string where = "look " + std::to_string(k) + " at " + std::to_string(s.w) + "x" + std::to_string(s.h);
      const eng::Rect card = onScreen(u.world.Find("UI/PreviewFrame"));
      const std::vector<eng::Rect> parts = spriteRects(u, "Character/Figure");
      ASSERT_FALSE(parts.empty()) << where;
      for (const eng::Rect& part : parts)
        EXPECT_FALSE(overlap(card, part)) << where << ": the preview card " << str(card) << " covers a part of the character at " << str(part);
      // The little character and its background stay inside the card's window.
      const eng::Rect preview = spriteBounds(u, "Preview");
      EXPECT_TRUE(inside(preview, card)) << where << ": the preview " << str(preview) << " spills out of its card " << str(card);
    }
}

TEST(ScreenShapes, BackgroundsCoverTheWholeScreen) {
  struct Case {
    const char* scene;
    const char* look;  // the background worn
  } cases[] = {
      {"Coordi", "118_1"},  // a picture
      {"Coordi", "101_5"},  // a tiled pattern
      {"Home", "118_1"},
  };
  for (Size s : kSizes)
    for (const Case& c : cases) {
      Shape u(s);
      eng::Prefs::SetString("Temp_Bg", c.look);
      eng::Prefs::SetString("currentSlot", "0");
      eng::Prefs::SetString("0_Bg", c.look);
      ASSERT_TRUE(u.load(c.scene));
      u.frames(20);
      const eng::Rect bg = spriteBounds(u, "Character/Bg");
      const std::string where =
          std::string(c.scene) + " with " + c.look + " at " + std::to_string(s.w) + "x" + std::to_string(s.h);
      EXPECT_TRUE(bg.x <= 0.5f && bg.y <= 0.5f && bg.x + bg.w >= s.w - 0.5f && bg.y + bg.h >= s.h - 0.5f)
          << where << ": the background covers only " << str(bg);
    }
}

}  // namespace
