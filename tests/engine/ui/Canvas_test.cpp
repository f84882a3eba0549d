// Layout maths: the scaler's blend, anchors and pivots, grids and their content height.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.hpp"
#include "engine/ui/GridLayoutGroup.hpp"
#include "support/UiWorld.hpp"

using namespace eng;
using namespace eng::ui;

// Each scale is (1 - match) * w / 1080 + match * h / 1920. For 1440 x 1920 at 0.25 that is 0.75 *
// 1.3333 + 0.25 * 1 = 1.25.
TEST(CanvasScaler, ScaleIsTheLinearBlendOfTheTwoRatios) {
  struct Case {
    int w, h;
    float match, scale;
  } cases[] = {
      {540, 960, 0.0f, 0.5f},     {540, 960, 1.0f, 0.5f},   {1080, 1920, 0.5f, 1.0f},
      {720, 1920, 0.0f, 0.6667f}, {720, 1920, 1.0f, 1.0f},
      {720, 1920, 0.5f, 0.8333f},  // a logarithmic blend would give 0.8165
      {1440, 1920, 0.25f, 1.25f},
  };
  World world;
  // The scaler stands alone, without a canvas, and no reference size is set, so the cases rely on
  // its default of 1080 x 1920.
  CanvasScaler s;
  for (const Case& c : cases) {
    s.matchWidthOrHeight = c.match;
    EXPECT_NEAR(s.scaleFor(c.w, c.h), c.scale, 1e-4) << c.w << "x" << c.h << " match " << c.match;
  }
  // Expand keeps the whole reference canvas on screen: a tall phone gains height, a tablet width.
  s.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
  // Expand takes the smaller of the two ratios. For 768 x 1024 these are 0.7111 and 0.5333, so the
  // height decides.
  for (const Case& c : {Case{540, 1170, 0, 0.5f}, Case{768, 1024, 0, 0.5333f}, Case{1080, 1920, 0, 1.0f}}) {
    const float scale = s.scaleFor(c.w, c.h);
    EXPECT_NEAR(scale, c.scale, 1e-4) << c.w << "x" << c.h;
    // Screen size divided by scale is the canvas size: 768 / 0.5333 = 1440 units of width. The
    // 0.01 allows for rounding.
    EXPECT_GE(c.w / scale + 0.01f, 1080.0f);
    EXPECT_GE(c.h / scale + 0.01f, 1920.0f);
  }
  // In this mode the screen size has no effect, and the Expand setting left from above must not
  // matter either.
  s.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  s.scaleFactor = 2;
  EXPECT_EQ(s.scaleFor(540, 960), 2);
}

// The panel starts at x = 540 - 500 = 40 and y = 960 - 250 = 710. A size is added to the span
// between the anchors, so the stretched child is 1000 - 20 = 980 wide and starts at 40 + 10 = 50.
TEST(RectLayout, AnchorsPivotsAndScalesPlaceTheRect) {
  // A 1080 x 1920 canvas on a 540 x 960 screen; a 1000 x 500 panel in its middle holds each case.
  struct Case {
    const char* name;
    // A null pointer leaves the "rect" entry out of the JSON altogether, which is the case that
    // fills the parent.
    const char* rect;
    // More JSON for the child. It brings its own leading comma, so an empty string leaves the
    // object valid.
    const char* extra;
    Rect expected;  // canvas units, lower-left origin
  } cases[] = {
      {"centred", R"({"anchor": [0.5, 0.5], "size": [200, 100]})", "", {440, 910, 200, 100}},
      {"stretched with insets", R"({"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-20, -40]})", "", {50, 730, 980, 460}},
      {"top-left corner", R"({"anchor": [0, 1], "pivot": [0, 1], "pos": [10, -10], "size": [100, 50]})", "", {50, 1150, 100, 50}},
      {"bar along the top", R"({"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 80]})", "",
       {40, 1130, 1000, 80}},
      {"moved from its anchor", R"({"anchor": [1, 0], "pivot": [1, 0], "pos": [-30, 20], "size": [60, 60]})", "",
       {950, 730, 60, 60}},
      {"scaled around its pivot", R"({"anchor": [0.5, 0.5], "pivot": [0, 0], "size": [100, 100]})", R"(, "scale": [2, 0.5])",
       {540, 960, 200, 50}},
      {"no rect fills the parent", nullptr, "", {40, 710, 1000, 500}},
  };
  for (const Case& c : cases) {
    uitest::UiWorld u;
    std::string child = std::string(R"({"name": "Child")") + (c.rect ? std::string(R"(, "rect": )") + c.rect : "") + c.extra + "}";
    u.scene("S", uitest::canvasScene(R"({"name": "Panel", "rect": {"anchor": [0.5, 0.5], "size": [1000, 500]},
                                         "children": [)" + child + "]}"));
    ASSERT_TRUE(u.load("S"));
    // Layout is run directly, without a frame; this call fills in the computed rects read below.
    LayoutNow(u.world);
    // The result is in canvas units and includes the object's scale, which is why the 100 x 100
    // child scaled by [2, 0.5] measures 200 x 50.
    Rect r = u.find("Canvas/Panel/Child")->rect.computed;
    EXPECT_NEAR(r.x, c.expected.x, 0.01) << c.name;
    EXPECT_NEAR(r.y, c.expected.y, 0.01) << c.name;
    EXPECT_NEAR(r.w, c.expected.w, 0.01) << c.name;
    EXPECT_NEAR(r.h, c.expected.h, 0.01) << c.name;
  }
}

TEST(RectLayout, CanvasSizeFollowsTheScreenAndTheMatch) {
  uitest::UiWorld u(720, 1920);  // wider than the reference's aspect at this height
  // Stretched anchors with a size of zero make the child exactly as large as the canvas, so its
  // rect shows the canvas size.
  u.scene("S", uitest::canvasScene(R"({"name": "Full", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}})"));
  ASSERT_TRUE(u.load("S"));
  LayoutNow(u.world);
  Rect r = u.find("Canvas/Full")->rect.computed;
  // The scale is halfway between 720 / 1080 and 1920 / 1920, or 0.8333, which gives a canvas of
  // 864 x 2304 units.
  EXPECT_NEAR(r.w, 720 / 0.8333f, 0.5);
  EXPECT_NEAR(r.h, 1920 / 0.8333f, 0.5);
  // The scale is asked of a child, so it has to be found from the canvas above it.
  EXPECT_NEAR(CanvasScaleOf(u.find("Canvas/Full")), 0.8333f, 1e-4);
  EXPECT_NEAR(LocalSize(u.find("Canvas/Full")).x, 720 / 0.8333f, 0.5);
}

TEST(GridLayoutGroup, PlacesActiveChildrenRowByRowAndSizesTheContent) {
  uitest::UiWorld u;
  std::string kids;
  for (int i = 0; i < 8; ++i)
    kids += std::string(i ? "," : "") + R"({"name": "C)" + std::to_string(i) + "\"" + (i == 3 ? R"(, "active": false)" : "") + "}";
  // Columns start at 5, 5 + 110 = 115 and 225, rows at 8, 8 + 55 = 63 and 118. The padding
  // therefore lists its horizontal pair before its vertical pair.
  u.scene("S", uitest::canvasScene(R"({"name": "Grid", "rect": {"anchor": [0, 1], "pivot": [0, 1], "size": [340, 400]},
     "components": [{"type": "GridLayoutGroup", "cellSize": [100, 50], "spacing": [10, 5], "padding": [5, 5, 8, 8],
                     "constraint": "FixedColumnCount", "constraintCount": 3}],
     "children": [)" + kids + "]}"));
  ASSERT_TRUE(u.load("S"));
  LayoutNow(u.world);
  // The grid's top-left corner is the canvas' top-left (0, 1920); C3 is inactive and takes no cell.
  struct Cell {
    const char* name;
    float x, top;
  } cells[] = {{"C0", 5, 8}, {"C1", 115, 8}, {"C2", 225, 8}, {"C4", 5, 63}, {"C5", 115, 63}, {"C6", 225, 63}, {"C7", 5, 118}};
  for (const Cell& c : cells) {
    Rect r = u.find(std::string("Canvas/Grid/") + c.name)->rect.computed;
    EXPECT_NEAR(r.x, c.x, 0.01) << c.name;
    // Rects have their origin at the lower left, so the top edge is y + h; taking it from 1920
    // gives the distance from the top of the canvas.
    EXPECT_NEAR(1920 - (r.y + r.h), c.top, 0.01) << c.name;
    EXPECT_NEAR(r.w, 100, 0.01) << c.name;
    EXPECT_NEAR(r.h, 50, 0.01) << c.name;
  }
  auto* grid = u.find("Canvas/Grid")->GetComponent<GridLayoutGroup>();
  // Seven cells in three columns need three rows, the last one part full, with two gaps between
  // them.
  EXPECT_FLOAT_EQ(grid->PreferredHeight(7), 8 + 8 + 3 * 50 + 2 * 5);
  EXPECT_FLOAT_EQ(grid->PreferredHeight(3), 8 + 8 + 50);
  // With no cells only the padding of 8 + 8 is left; no gap may be subtracted for the missing
  // rows.
  EXPECT_FLOAT_EQ(grid->PreferredHeight(0), 16);
  // Flexible: as many columns as the width holds (three cells and two gaps need 320 inside the padding).
  grid->constraint = GridLayoutGroup::Constraint::Flexible;
  EXPECT_EQ(grid->Columns(7, 330), 3);
  EXPECT_EQ(grid->Columns(7, 329), 2);
  // Not even one cell fits in 50, yet the result stays at 1, so that the cells still have a column
  // to go in.
  EXPECT_EQ(grid->Columns(7, 50), 1);
}

TEST(GridLayoutGroup, BadPaddingAndUnknownNamesAreLoadErrorsNamingTheObject) {
  // The messages cover a wrong count of numbers, unknown enum names, an unknown field, a missing
  // sprite folder and a path that leads nowhere. No pictures are written here, so even the folder
  // "ui" is missing.
  struct Case {
    const char* component;
    const char* message;
  } cases[] = {
      {R"({"type": "GridLayoutGroup", "padding": [1, 2]})", "S.json: Canvas/Grid: GridLayoutGroup.padding"},
      {R"({"type": "GridLayoutGroup", "constraint": "Columns"})", "expected one of \"Flexible\""},
      {R"({"type": "Text", "alignment": "Middle"})", "Text.alignment: expected one of"},
      {R"({"type": "Image", "type2": 1})", "Image has no field 'type2'"},
      {R"({"type": "Image", "sprite": "ui/none"})", "Canvas/Grid: Image.sprite: no sprite folder 'ui'"},
      {R"({"type": "Button", "targetGraphic": "Canvas/Nowhere"})", "no object at 'Canvas/Nowhere'"},
  };
  for (const Case& c : cases) {
    uitest::UiWorld u;
    // The capture must exist before the load, because these errors are reported while the scene is
    // read.
    uitest::LogCapture log;
    u.scene("S", uitest::canvasScene(std::string(R"({"name": "Grid", "components": [)") + c.component + "]}"));
    EXPECT_FALSE(u.load("S")) << c.component;
    EXPECT_TRUE(log.contains(c.message)) << c.component << " should report: " << c.message << "\n got: " << log.last();
  }
}
