// World drawing: sprite placement, tiling, stacking order, and the capture rectangle's origin.
#include <gtest/gtest.h>

#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "support/UiWorld.hpp"

using namespace eng;

namespace {

constexpr uint32_t kRed = 0xff0000ff, kBlue = 0x0000ffff, kGreen = 0x00ff00ff, kBg = 0x202020ff;

// A camera at the origin seeing 2 x 2 units on a 200 x 200 target: 100 target pixels a unit.
std::string world(const std::string& layers) {
  return R"({"objects": [{"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
             "components": [{"type": "Camera", "orthographicSize": 1, "backgroundColor": "202020"}]})" + layers + "]}";
}

Image capture(int w = 200, int h = 200) {
  RenderTexture rt(w, h);
  Camera::main()->Render(rt);
  auto img = rt.ReadPixels({0, 0, w, h});
  EXPECT_TRUE(img.has_value());
  return img ? *img : Image{};
}

}  // namespace

TEST(SpriteRenderer, TiledLayersRepeatTheSpriteFromACentredTileAndCutTheEdges) {
  uitest::UiWorld u;
  u.sprite("bg/tile", uitest::picture(20, 20, kRed, kBlue));  // left half red, right half blue
  u.scene("S", world(R"(, {"name": "Bg", "components": [{"type": "SpriteRenderer", "sprite": "bg/tile",
                         "drawMode": "tiled", "size": [1, 0.5]}]})"));
  ASSERT_TRUE(u.load("S"));
  DrawList list;
  Camera::main()->record(list, 200, 200, false);
  // 100 x 50 pixels around the centre: five whole columns, and rows of 15 + 20 + 15 pixels.
  ASSERT_EQ(list.cmds.size(), 15u);
  float minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  int cutRows = 0;
  for (auto& c : list.cmds) {
    minX = std::min(minX, c.quad.dst.x);
    maxX = std::max(maxX, c.quad.dst.x + c.quad.dst.w);
    minY = std::min(minY, c.quad.dst.y);
    maxY = std::max(maxY, c.quad.dst.y + c.quad.dst.h);
    EXPECT_FLOAT_EQ(c.quad.dst.w, 20);
    if (c.quad.dst.h < 20) {
      ++cutRows;
      EXPECT_FLOAT_EQ(c.quad.dst.h, 15);
      EXPECT_FLOAT_EQ(c.quad.src.h, 15);
      // The top row shows the tile's lower part, the bottom row its upper part.
      EXPECT_FLOAT_EQ(c.quad.src.y, c.quad.dst.y < 100 ? 5 : 0);
    }
  }
  EXPECT_EQ(cutRows, 10);
  EXPECT_FLOAT_EQ(minX, 50);
  EXPECT_FLOAT_EQ(maxX, 150);
  EXPECT_FLOAT_EQ(minY, 75);
  EXPECT_FLOAT_EQ(maxY, 125);

  Image img = capture();
  EXPECT_EQ(uitest::pixel(img, 95, 100), kRed);   // the centre tile's left half
  EXPECT_EQ(uitest::pixel(img, 105, 100), kBlue);
  EXPECT_EQ(uitest::pixel(img, 52, 80), kRed);    // the first column, in the cut top row
  EXPECT_EQ(uitest::pixel(img, 148, 120), kBlue);
  EXPECT_EQ(uitest::pixel(img, 45, 100), kBg);    // outside the area
  EXPECT_EQ(uitest::pixel(img, 100, 70), kBg);

  // The transform's scale scales the area and the tiles alike.
  u.find("Bg")->transform.localScale = {0.5f, 0.5f, 1};
  list.clear();
  Camera::main()->record(list, 200, 200, false);
  EXPECT_FLOAT_EQ(list.cmds.front().quad.dst.w, 10);
}

TEST(SpriteRenderer, SimpleLayersSitOnTheirPivotAndStackBySortingOrderThenDepthThenSceneOrder) {
  uitest::UiWorld u;
  u.sprite("c/red", uitest::picture(40, 40, kRed));
  u.sprite("c/blue", uitest::picture(40, 40, kBlue));
  u.sprite("c/green", uitest::picture(40, 40, kGreen));
  uitest::writeText(u.world.generatedDir / "sprites/c/_sprites.json", R"({"green": {"pivot": [0, 40]}})");
  struct Case {
    const char* name;
    std::string layers;
    uint32_t seen;
  } cases[] = {
      {"higher sorting order on top", R"(, {"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "c/red", "sortingOrder": 2}]},
         {"name": "B", "components": [{"type": "SpriteRenderer", "sprite": "c/blue", "sortingOrder": 1}]})", kRed},
      {"same order: the nearer one on top", R"(, {"name": "A", "position": [0, 0, -1], "components": [{"type": "SpriteRenderer", "sprite": "c/red"}]},
         {"name": "B", "position": [0, 0, 1], "components": [{"type": "SpriteRenderer", "sprite": "c/blue"}]})", kRed},
      {"same order and depth: the later one on top", R"(, {"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "c/red"}]},
         {"name": "B", "components": [{"type": "SpriteRenderer", "sprite": "c/blue"}]})", kBlue},
      {"tint multiplies", R"(, {"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "c/red", "color": "00000000"}]},
         {"name": "B", "components": [{"type": "SpriteRenderer", "sprite": "c/blue", "color": [1, 1, 1, 0]}]})", kBg},
  };
  for (const Case& c : cases) {
    uitest::UiWorld w;
    w.sprite("c/red", uitest::picture(40, 40, kRed));
    w.sprite("c/blue", uitest::picture(40, 40, kBlue));
    w.scene("S", world(c.layers));
    ASSERT_TRUE(w.load("S"));
    Image img = capture();
    EXPECT_EQ(uitest::pixel(img, 100, 100), c.seen) << c.name;
  }
  // Pivot at the lower-left corner (40 pixels down from the top): the picture stands right and up.
  u.scene("P", world(R"(, {"name": "G", "position": [0.5, 0.5], "scale": [2, 1], "components": [{"type": "SpriteRenderer", "sprite": "c/green"}]})"));
  ASSERT_TRUE(u.load("P"));
  DrawList list;
  Camera::main()->record(list, 200, 200, false);
  ASSERT_EQ(list.cmds.size(), 1u);
  EXPECT_EQ(list.cmds[0].quad.dst, (FRect{150, 10, 80, 40}));
}

TEST(Camera, TheCaptureRectangleIsMeasuredFromTheLowerLeftCorner) {
  uitest::UiWorld u;
  u.sprite("c/red", uitest::picture(100, 100, kRed));
  u.sprite("c/blue", uitest::picture(100, 100, kBlue));
  // A 100 x 200 target sees 1 x 2 units: red in the lower half, blue in the upper half.
  u.scene("S", world(R"(, {"name": "Low", "position": [0, -0.5], "components": [{"type": "SpriteRenderer", "sprite": "c/red"}]},
                        {"name": "High", "position": [0, 0.5], "components": [{"type": "SpriteRenderer", "sprite": "c/blue"}]})"));
  ASSERT_TRUE(u.load("S"));
  RenderTexture rt(100, 200);
  ASSERT_TRUE(rt.valid());
  Camera::main()->Render(rt);
  auto low = rt.ReadPixels({0, 0, 10, 10});
  auto high = rt.ReadPixels({90, 190, 10, 10});
  ASSERT_TRUE(low && high);
  EXPECT_EQ(uitest::pixel(*low, 0, 0), kRed);
  EXPECT_EQ(uitest::pixel(*high, 9, 9), kBlue);
  // A band across the middle: its first row is its top.
  auto band = rt.ReadPixels({0, 95, 100, 10});
  ASSERT_TRUE(band);
  EXPECT_EQ(uitest::pixel(*band, 50, 0), kBlue);
  EXPECT_EQ(uitest::pixel(*band, 50, 9), kRed);
  EXPECT_FALSE(rt.ReadPixels({0, 195, 10, 10}));
  EXPECT_FALSE(rt.ReadPixels({-1, 0, 10, 10}));
  // Screen points use the same lower-left origin.
  Vec3 p = Camera::main()->ScreenToWorldPoint({270, 480 + 96}, 540, 960);
  EXPECT_NEAR(p.x, 0, 1e-4);
  EXPECT_NEAR(p.y, 0.2f, 1e-4);
}
