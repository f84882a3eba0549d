// A still screen is not drawn again; anything that changes what it shows is.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <thread>

#include "engine/platform/ContentFiles.hpp"
#include "engine/platform/ImageCodec.hpp"
#include "engine/render/PictureWorkers.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/render/internal/DirtyRects.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"
#include "support/UiWorld.hpp"

using namespace eng;
using namespace eng::ui;

// Runs small scenes frame by frame and judges the drawing by its counters (framesDrawn,
// framesPartial, framesHeld), by the areas it lists as repainted and by the pixels left on the
// screen. Counters only grow during a test, so a check compares them with a value saved just
// before the change, or with the exact total since the world was made. The changes in a test build
// on one another in one world, so their order is part of what is tested. Two helpers, one that
// reads the screen back and one that bounds the repainted areas, serve the later tests.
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
  // Baseline taken after two settling frames, so drawing the scene for the first time is not
  // counted against the first step.
  uint64_t drawn = g.framesDrawn;
  // The steps run in this order on one world: "the same text again" expects no redraw only because
  // the step before it already set "Moved".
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
    // Three more frames must add nothing to the count. This catches a change that is drawn
    // correctly once but then leaves the screen marked as changed on every later frame.
    u.frames(3);
    EXPECT_EQ(g.framesDrawn, drawn) << "after " << s.what << " the screen holds still";
  }
}

namespace {

// A small dressing-room-like screen: a tinted tiled background and character layers in the world,
// a panel, a label, a dot, a list of ten rows in a 100-pixel-wide viewport and a hidden popup.
std::string changingScene() {
  // Builds the rows as a JSON list: a comma goes before each row but the first, and the two tints
  // alternate so that neighbouring rows differ and a wrongly shifted row shows up in a pixel
  // comparison.
  std::string rows;
  for (int i = 0; i < 10; ++i)
    rows += std::string(i ? "," : "") + R"({"name": "Row)" + std::to_string(i) +
            R"(", "components": [{"type": "Image", "sprite": "ui/dot", "color": ")" + (i % 2 ? "FFD0E0" : "D0E0FF") +
            R"("}], "children": [{"name": "T", "components": [{"type": "Text", "text": "Row )" + std::to_string(i) +
            R"(", "fontSize": 28, "color": "333333"}]}]})";
  // Ten rows of 140 with nine gaps of 10 take 1490 units, so the 1500-high content holds them all
  // while the 600-high list shows only a part. The tests find objects by these names and paths, so
  // renaming one here breaks them.
  return R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 4.8}]},
    {"name": "Bg", "components": [{"type": "SpriteRenderer", "sprite": "bg/tile", "drawMode": "tiled", "size": [6, 10], "color": "F0C0D0"}]},
    {"name": "Body", "scale": [0.7, 0.7, 1], "components": [{"type": "SpriteRenderer", "sprite": "body/blob", "sortingOrder": 1}]},
    {"name": "Top", "position": [0.3, 0.2, 0], "scale": [0.5, 0.5, 1], "components": [{"type": "SpriteRenderer", "sprite": "body/blob", "sortingOrder": 2, "color": "80C0FF"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}],
     "children": [
      {"name": "Panel", "rect": {"anchor": [0.5, 1], "pivot": [0.5, 1], "pos": [0, -40], "size": [900, 200]}, "components": [{"type": "Image", "color": "FFFFFFC0"}]},
      {"name": "Label", "rect": {"anchor": [0.5, 1], "pivot": [0.5, 1], "pos": [0, -80], "size": [800, 100]}, "components": [{"type": "Text", "text": "Coins 1,234", "fontSize": 48, "color": "553355"}]},
      {"name": "Dot", "rect": {"anchor": [0.5, 0.5], "pos": [-300, 0], "size": [90, 90]}, "components": [{"type": "Image", "sprite": "ui/dot"}]},
      {"name": "List", "rect": {"anchor": [1, 0], "pivot": [1, 0], "pos": [-40, 100], "size": [200, 600]},
       "components": [{"type": "Image", "color": "FFFFFF90"}, {"type": "RectMask"}, {"type": "ScrollRect", "content": "Canvas/List/Content", "inertia": false}],
       "children": [{"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 1500]},
         "components": [{"type": "GridLayoutGroup", "cellSize": [180, 140], "spacing": [0, 10], "constraint": "FixedColumnCount", "constraintCount": 1}],
         "children": [)" + rows + R"(]}]},
      {"name": "Popup", "active": false, "rect": {"anchor": [0.5, 0.5], "size": [600, 400]}, "components": [{"type": "Image", "color": "30203080"}]}]}]})";
}

// Reads back what the last frame left on the screen without running another one, so the result
// still shows how that frame was drawn. A failed read gives an empty Image.
eng::Image screenPixels(uitest::UiWorld& u) {
  Renderer& r = *u.graphics().renderer;
  r.setTarget(0);
  auto img = r.readPixels({0, 0, r.targetWidth(), r.targetHeight()});
  return img ? *img : eng::Image{};
}

// Smallest rectangle around all the given ones. {10, 20, 30, 40} and {50, 10, 20, 20} give left
// 10, top 10, right 70, bottom 60, so {10, 10, 60, 50}.
IntRect boundsOf(const std::vector<IntRect>& rects) {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
  for (auto& r : rects) x0 = std::min(x0, r.x), y0 = std::min(y0, r.y), x1 = std::max(x1, r.x + r.w), y1 = std::max(y1, r.y + r.h);
  // With no rectangles the start values are still inside out and would give a negative size, so an
  // empty list returns a default IntRect instead.
  return rects.empty() ? IntRect{} : IntRect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// A frame drawn from the changed areas only is the frame a full redraw gives, pixel for pixel,
// and a small change repaints a small part of the screen.
TEST(ScreenDrawer, ChangedAreasRepaintTheSamePixelsAsAFullRedraw) {
  uitest::UiWorld u;
  eng::Image blob = uitest::picture(120, 160, 0x7050c0ff);
  for (int y = 0; y < blob.height; ++y)  // a soft round edge, so blending does real work
    for (int x = 0; x < blob.width; ++x) {
      // Pixel centres are mapped to -1..1 on both axes: in a 120-wide picture x = 0 gives about
      // -0.99 and x = 119 about 0.99. d is the squared distance from the middle, so no square root
      // is needed.
      float dx = (x + 0.5f) / blob.width * 2 - 1, dy = (y + 0.5f) / blob.height * 2 - 1, d = dx * dx + dy * dy;
      // Only the alpha byte changes. It is 255 up to d = 0.7, then falls evenly to 0 at d = 1: d =
      // 0.85 gives 0.15 / 0.3 * 255, stored as 127.
      blob.rgba[(size_t(y) * blob.width + x) * 4 + 3] = d >= 1 ? 0 : d > 0.7f ? uint8_t((1 - d) / 0.3f * 255) : 255;
    }
  u.sprite("body/blob", blob);
  u.sprite("bg/tile", uitest::picture(32, 32, 0xf8f0e8ff, 0xe8e0f0ff));
  u.sprite("ui/dot", uitest::picture(8, 8, 0xff8040ff));
  u.scene("S", changingScene());
  ASSERT_TRUE(u.load("S"));
  Graphics& g = u.graphics();
  u.frames(3);
  const long long screen = static_cast<long long>(g.screenWidth) * g.screenHeight;
  struct Change {
    const char* what;
    std::function<void()> apply;
    // On a 540 x 960 screen 0.1 allows 51840 pixels. The dot is 45 pixels wide at half scale and
    // moves 30, so its old and new places together cover only 75 x 45.
    double maxShare;  // of the screen repainted; 1: may be drawn whole
  } changes[] = {
      {"a moved picture", [&] { u.find("Canvas/Dot")->rect.anchoredPosition.x += 60; }, 0.1},
      {"a re-tinted picture", [&] { u.find("Canvas/Dot")->GetComponent<ui::Image>()->color = Color{0.2f, 0.8f, 0.4f, 1}; }, 0.1},
      {"a half-transparent picture", [&] { u.find("Canvas/Dot")->GetComponent<ui::Image>()->color = Color{1, 1, 1, 0.5f}; }, 0.1},
      {"a re-texted label", [&] { u.find("Canvas/Label")->GetComponent<Text>()->text = "Coins 99,999"; }, 0.2},
      {"a shown popup", [&] { u.find("Canvas/Popup")->SetActive(true); }, 0.3},
      {"a hidden popup", [&] { u.find("Canvas/Popup")->SetActive(false); }, 0.3},
      {"a scrolled list", [&] { u.find("Canvas/List/Content")->rect.anchoredPosition.y += 37; }, 0.2},
      {"a moved world layer", [&] { u.find("Top")->transform.localPosition.x -= 0.4f; }, 0.3},
      {"a layer put behind another", [&] { u.find("Top")->GetComponent<SpriteRenderer>()->sortingOrder = 0; }, 0.3},
      {"a hidden world layer", [&] { u.find("Body")->SetActive(false); }, 0.3},
      {"a re-tinted background", [&] { u.find("Bg")->GetComponent<SpriteRenderer>()->color = Color{0.8f, 0.9f, 1, 1}; }, 1},
  };
  // Changes are kept, not undone: the popup must be shown before it can be hidden, and each
  // comparison also covers what earlier partial repaints could have left behind.
  for (const Change& c : changes) {
    c.apply();
    uint64_t drawn = g.framesDrawn, partial = g.framesPartial;
    u.frames();
    ASSERT_EQ(g.framesDrawn, drawn + 1) << c.what << " draws a frame";
    if (c.maxShare < 1) {
      EXPECT_EQ(g.framesPartial, partial + 1) << c.what << " repaints only a part";
      EXPECT_LE(detail::AreaOf(g.repainted), c.maxShare * screen) << c.what;
    }
    // Must be read before the forced redraw, which paints over the same screen. Nothing in the
    // scene changes between the two reads, so any difference comes from the partial repaint.
    eng::Image fromAreas = screenPixels(u);
    g.forceRedraw = true;
    u.frames();
    eng::Image whole = screenPixels(u);
    ASSERT_TRUE(fromAreas.valid() && whole.valid());
    size_t differ = 0;
    // Steps over four bytes a pixel and compares red, green and blue only. The joined condition
    // counts as 0 or 1, so a pixel that differs in all three still counts once.
    for (size_t i = 0; i < whole.rgba.size(); i += 4)
      differ += whole.rgba[i] != fromAreas.rgba[i] || whole.rgba[i + 1] != fromAreas.rgba[i + 1] || whole.rgba[i + 2] != fromAreas.rgba[i + 2];
    EXPECT_EQ(differ, 0u) << c.what << ": pixels that differ from a full redraw";
  }
}

// The same draws after a changed clip draw other pixels: a clip that moves repaints what it
// showed and shows now, though every draw after it is unchanged.
TEST(ScreenDrawer, AMovedClipRepaintsTheDrawsUnderIt) {
  DrawList before, after;
  QuadDraw q;
  q.dst = {0, 0, 200, 200};
  before.clip({0, 0, 100, 100});
  before.quad(q);
  after.clip({100, 100, 100, 100});
  after.quad(q);
  const std::vector<IntRect> areas = detail::ChangedAreas(before, after, 400, 400);
  auto covers = [&](int x, int y) {
    for (const IntRect& r : areas)
      if (x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h) return true;
    return false;
  };
  EXPECT_TRUE(covers(50, 50)) << "what the old clip showed";
  EXPECT_TRUE(covers(150, 150)) << "what the new clip shows";
}

// A screenshot is what the player saw: the pixels the last frame left on the screen, not the
// screen drawn again (which would hide a fault of the partial repaints).
TEST(ScreenDrawer, TheShownScreenIsTheLastFramesPixels) {
  uitest::UiWorld u;
  u.scene("S", uitest::canvasScene(R"({"name": "Back", "components": [{"type": "Image", "color": "FF0000"}]})"));
  ASSERT_TRUE(u.load("S"));
  u.frames(2);
  u.find("Canvas/Back")->GetComponent<ui::Image>()->color = Color{0, 0, 1, 1};  // no frame yet
  auto shown = PresentedScreen(u.world), now = CaptureScreen(u.world);
  ASSERT_TRUE(shown && now);
  EXPECT_EQ(uitest::pixel(*shown, 10, 10), 0xff0000ffu);
  EXPECT_EQ(uitest::pixel(*now, 10, 10), 0x0000ffffu);
  u.frames();
  EXPECT_EQ(uitest::pixel(*PresentedScreen(u.world), 10, 10), 0x0000ffffu);
}

TEST(ScreenDrawer, ScrollingANarrowListRepaintsOnlyTheList) {
  uitest::UiWorld u;
  u.sprite("body/blob", uitest::picture(60, 80, 0x7050c0ff));
  u.sprite("bg/tile", uitest::picture(32, 32, 0xf8f0e8ff));
  u.sprite("ui/dot", uitest::picture(8, 8, 0xff8040ff));
  u.scene("S", changingScene());
  ASSERT_TRUE(u.load("S"));
  Graphics& g = u.graphics();
  u.frames(3);
  for (int step = 1; step <= 5; ++step) {
    // The position is set outright, not added to: 23, 46 and so on up to 115. At half scale a step
    // is 11.5 pixels, so rows also land between whole pixels.
    u.find("Canvas/List/Content")->rect.anchoredPosition.y = step * 23.0f;
    u.frames();
    // One box around all the areas, so a single stray area elsewhere on the screen makes it too
    // large and fails the checks below.
    IntRect b = boundsOf(g.repainted);
    // The viewport is 100 x 300 pixels at the right edge; the areas keep to a 16-pixel grid.
    EXPECT_LE(b.w, 100 + 32) << "step " << step;
    EXPECT_LE(b.h, 300 + 32) << "step " << step;
    // The list ends 20 pixels from the right edge and is 100 wide, so it starts at 420 on a
    // 540-wide screen; the grid may pull that left by less than 16.
    EXPECT_GE(b.x, g.screenWidth - 20 - 100 - 16) << "step " << step;
  }
}

// A window's frame that needs pictures not decoded yet is not shown: the screen keeps its last
// frame and taps wait until the new one is up, for at most the hold time; then the frame waits
// for its pictures and shows them whole.
TEST(ScreenDrawer, AFrameWaitingForItsPicturesIsHeldAndInputWaitsWithIt) {
  uitest::UiWorld u;
  u.sprite("ui/dot", uitest::picture(16, 16, 0x20c040ff));
  u.scene("S", uitest::canvasScene(R"(
      {"name": "Dot", "rect": {"anchor": [0.5, 0.5], "size": [400, 400]}, "components": [{"type": "Image", "sprite": "ui/dot"}, {"type": "Button"}]})"));
  // This screen is plain white and needs no sprite. It gives the hold an earlier frame to keep
  // showing, in a colour that differs from the dot's.
  u.scene("Before", uitest::canvasScene(R"({"name": "Panel", "components": [{"type": "Image", "color": "FFFFFF"}]})"));
  Graphics& g = u.graphics();
  g.decodeThreads = 0;  // nothing decodes until the frame waits: the hold cannot end early
  g.pictureHoldSeconds = 0.5;
  ASSERT_TRUE(u.load("Before"));
  u.frames();
  ASSERT_EQ(g.framesDrawn, 1u) << "a first frame is never held: there is nothing to keep showing";
  ASSERT_TRUE(u.load("S"));
  int clicks = 0;
  u.find("Canvas/Dot")->GetComponent<Button>()->AddListener([&] { ++clicks; });
  u.frames();
  Vec2 centre{g.screenWidth / 2.0f, g.screenHeight / 2.0f};
  u.input().pointerDown(0, centre);
  u.input().pointerUp(0, centre);
  // The tap went in after the first held frame; these two frames are its chance to be delivered
  // too early. Together with the one before it they make the three held frames expected below.
  u.frames(2);
  EXPECT_EQ(g.framesDrawn, 1u);
  EXPECT_EQ(g.framesHeld, 3u);
  EXPECT_TRUE(g.holding);
  EXPECT_EQ(clicks, 0) << "the tap waits for the screen it would land on";

  // 550 ms is longer than the 0.5 s hold, so the next frame has to be drawn even though no picture
  // was decoded in the meantime.
  std::this_thread::sleep_for(std::chrono::milliseconds(550));
  u.frames();
  ASSERT_EQ(g.framesDrawn, 2u);
  EXPECT_FALSE(g.holding);
  eng::Image shown = screenPixels(u);
  // Byte offset of the middle pixel, well inside the dot: (480 * 540 + 270) * 4 = 1037880 on a 540
  // x 960 screen.
  size_t at = (static_cast<size_t>(g.screenHeight / 2) * shown.width + g.screenWidth / 2) * 4;
  // The green byte tells the screens apart: the dot has 0xc0, the white screen before it 0xff.
  EXPECT_EQ(shown.rgba[at + 1], 0xc0) << "the picture is drawn in the frame that ends the hold";
  // The tap was kept, not dropped: once the hold is over it reaches the button, and exactly once.
  u.frames(2);
  EXPECT_EQ(clicks, 1);

  // Right after a hold that ran out, new pictures are waited for: no freeze after a freeze.
  u.sprite("ui/star", uitest::picture(16, 16, 0xc02040ff));
  u.find("Canvas/Dot")->GetComponent<ui::Image>()->sprite = Resources::LoadSprite("ui/star");
  // The hold time and the zero decode threads are still in force, so a frame drawn at once here
  // can only come from the rule that a hold does not directly follow one that ran out.
  uint64_t held = g.framesHeld, drawn = g.framesDrawn;
  u.frames();
  EXPECT_EQ(g.framesHeld, held);
  EXPECT_EQ(g.framesDrawn, drawn + 1);
  // Reads the red byte this time: the star has 0xc0 there and the dot 0x20, so the old picture
  // cannot pass.
  EXPECT_EQ(screenPixels(u).rgba[at], 0xc0) << "the new picture is on the screen";

  // Without a hold the first frame waits for its pictures at once.
  uitest::UiWorld v;
  v.sprite("ui/dot", uitest::picture(16, 16, 0x20c040ff));
  v.scene("S", uitest::canvasScene(R"(
      {"name": "Dot", "rect": {"anchor": [0.5, 0.5], "size": [400, 400]}, "components": [{"type": "Image", "sprite": "ui/dot"}]})"));
  ASSERT_TRUE(v.load("S"));
  v.frames();
  EXPECT_EQ(v.graphics().framesDrawn, 1u);
  EXPECT_EQ(v.graphics().framesHeld, 0u);
  eng::Image first = screenPixels(v);
  // The offset worked out for the first world fits this one too, since both are made with the same
  // default screen size.
  EXPECT_EQ(first.rgba[at + 1], 0xc0);
}

namespace {

// Content a host is still fetching: these files are not ready until they are let go.
struct FetchingContent final : eng::ContentFiles {
  std::set<std::filesystem::path> pending;
  uint64_t arrived = 0;
  bool ready(const std::filesystem::path& file) override { return !pending.count(file); }
  uint64_t arrivals() const override { return arrived; }
  FetchingContent() { eng::SetRemoteContent(this); }
  ~FetchingContent() override { eng::SetRemoteContent(nullptr); }
};

}  // namespace

// A browser page: a picture whose file has not arrived cannot be waited for, so every frame
// that needs it is held (the first one too) and taps wait; once it is here the frame thread
// decodes it in its slice of a frame, with no worker, and the frame is shown.
TEST(ScreenDrawer, APictureStillBeingFetchedHoldsEveryFrameUntilItArrives) {
  uitest::UiWorld u;
  FetchingContent fetching;
  u.sprite("ui/dot", uitest::picture(16, 16, 0x20c040ff));
  u.scene("S", uitest::canvasScene(R"(
      {"name": "Dot", "rect": {"anchor": [0.5, 0.5], "size": [400, 400]}, "components": [{"type": "Image", "sprite": "ui/dot"}, {"type": "Button"}]})"));
  Graphics& g = u.graphics();
  g.decodeThreads = 0;
  g.frameDecodeSeconds = 0.05;
  fetching.pending.insert(g.sprites.root / "ui/dot.png");
  ASSERT_TRUE(u.load("S"));
  int clicks = 0;
  u.find("Canvas/Dot")->GetComponent<Button>()->AddListener([&] { ++clicks; });
  u.frames(3);
  Vec2 centre{g.screenWidth / 2.0f, g.screenHeight / 2.0f};
  u.input().pointerDown(0, centre);
  u.input().pointerUp(0, centre);
  u.frames(2);
  EXPECT_EQ(g.framesDrawn, 0u) << "the first frame waits for a fetch too: it cannot be waited for here";
  EXPECT_EQ(g.framesHeld, 5u);
  EXPECT_EQ(clicks, 0);

  fetching.pending.clear();
  ++fetching.arrived;
  u.frames();
  ASSERT_EQ(g.framesDrawn, 1u);
  eng::Image shown = screenPixels(u);
  size_t at = (static_cast<size_t>(g.screenHeight / 2) * shown.width + g.screenWidth / 2) * 4;
  EXPECT_EQ(shown.rgba[at + 1], 0xc0);
  u.frames(2);
  EXPECT_EQ(clicks, 1) << "the held tap lands on the screen once it is shown";
}

namespace {

// A browser page's decoders, answering when the test says: they decode with the renderer's own
// decoder, refuse every picture, or fail on each one.
struct HeldWorkers final : eng::PictureWorkers {
  enum Answer { Decode, Refuse, Fail } answer = Decode;
  const Renderer* renderer = nullptr;
  std::map<uint32_t, std::filesystem::path> started;
  bool letGo = false;
  uint32_t next = 1;
  bool suits(const Renderer& r) const override { return &r == renderer; }
  uint32_t start(const std::filesystem::path& file) override {
    if (answer == Refuse) return 0;
    started[next] = file;
    return next++;
  }
  State take(uint32_t ticket, DecodedPicture& out) override {
    if (!letGo) return State::Busy;
    std::vector<uint8_t> bytes;
    auto picture = answer == Fail || !eng::readWholeFile(started.at(ticket), bytes, nullptr)
                       ? std::nullopt
                       : renderer->decodePicture(bytes, nullptr);
    started.erase(ticket);
    if (!picture) return State::Failed;
    out = std::move(*picture);
    return State::Done;
  }
  void cancel(uint32_t ticket) override { started.erase(ticket); }
};

}  // namespace

// A page's workers decode a new screen's pictures while its frames go on: nothing here can wait
// for them, so frames are held until they come back. A picture they refuse or fail on is
// decoded on the frame thread instead, and shown all the same.
TEST(ScreenDrawer, PicturesDecodingOnAPagesWorkersHoldFramesUntilTheyComeBack) {
  for (auto answer : {HeldWorkers::Decode, HeldWorkers::Refuse, HeldWorkers::Fail}) {
    SCOPED_TRACE(answer);
    uitest::UiWorld u;
    HeldWorkers workers;
    workers.answer = answer;
    u.sprite("ui/dot", uitest::picture(16, 16, 0x20c040ff));
    u.scene("S", uitest::canvasScene(R"(
        {"name": "Dot", "rect": {"anchor": [0.5, 0.5], "size": [400, 400]}, "components": [{"type": "Image", "sprite": "ui/dot"}]})"));
    Graphics& g = u.graphics();
    g.decodeThreads = 0;
    g.frameDecodeSeconds = 0.05;
    g.pictureWorkers = &workers;
    workers.renderer = g.renderer;
    ASSERT_TRUE(u.load("S"));
    u.frames(3);
    if (answer == HeldWorkers::Refuse) {
      EXPECT_EQ(g.framesHeld, 0u) << "a picture no worker took is this thread's to decode";
    } else {
      EXPECT_EQ(g.framesDrawn, 0u);
      EXPECT_EQ(g.framesHeld, 3u);
      EXPECT_EQ(workers.started.size(), 1u);
      workers.letGo = true;
      u.frames(2);
    }
    ASSERT_GE(g.framesDrawn, 1u);
    eng::Image shown = screenPixels(u);
    size_t at = (static_cast<size_t>(g.screenHeight / 2) * shown.width + g.screenWidth / 2) * 4;
    EXPECT_EQ(shown.rgba[at + 1], 0xc0);
    EXPECT_TRUE(workers.started.empty());
  }
}
