// UI pictures as drawn: plain, aspect kept, 9-slice corners, fills; and a toggle's check mark.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "support/UiWorld.hpp"

using namespace eng;

namespace {

constexpr uint32_t kRed = 0xff0000ff, kWhite = 0xffffffff;

// One 400 x 400 image (200 x 200 screen pixels) in the middle of a black screen.
eng::Image shotOf(uitest::UiWorld& u, const std::string& image) {
  u.scene("S", uitest::canvasScene(R"({"name": "Back", "components": [{"type": "Image", "color": "000000"}]},
      {"name": "Pic", "rect": {"anchor": [0.5, 0.5], "size": [400, 400]}, "components": [)" + image + "]}"));
  EXPECT_TRUE(u.load("S"));
  u.frames();
  auto img = eng::ui::CaptureScreen(u.world);
  EXPECT_TRUE(img.has_value());
  return img ? *img : eng::Image{};
}

}  // namespace

TEST(UiImage, DrawsSimpleSlicedAndFilledPictures) {
  // The picture's middle: (270, 480); it spans 170..370 and 380..580 on the screen.
  struct Probe {
    int x, y;
    uint32_t rgba;
  };
  struct Case {
    const char* name;
    const char* image;
    std::vector<Probe> probes;
  } cases[] = {
      {"plain colour", R"({"type": "Image", "color": "FF0000"})", {{171, 381, kRed}, {369, 579, kRed}, {168, 480, 0x000000ff}}},
      {"sprite, aspect kept", R"({"type": "Image", "sprite": "ui/wide", "preserveAspect": true})",
       {{270, 480, kWhite}, {270, 400, 0x000000ff}, {171, 480, kWhite}}},
      {"horizontal fill from the left", R"({"type": "Image", "color": "FF0000", "imageType": "Filled", "fillAmount": 0.25})",
       {{180, 480, kRed}, {230, 480, 0x000000ff}}},
      {"vertical fill from the bottom", R"({"type": "Image", "color": "FF0000", "imageType": "Filled", "fillMethod": "Vertical", "fillAmount": 0.5})",
       {{270, 560, kRed}, {270, 420, 0x000000ff}}},
      {"radial fill clockwise from the top", R"({"type": "Image", "color": "FF0000", "imageType": "Filled", "fillMethod": "Radial360",
                                              "fillOrigin": 2, "fillAmount": 0.25})",
       {{320, 430, kRed}, {220, 430, 0x000000ff}, {320, 530, 0x000000ff}}},
      {"9-slice keeps its corners", R"({"type": "Image", "sprite": "ui/frame", "imageType": "Sliced"})",
       {{172, 382, kRed}, {195, 405, kWhite}, {270, 480, kWhite}, {368, 578, kRed}}},  // 4-pixel corners at half scale
  };
  for (const Case& c : cases) {
    uitest::UiWorld u;
    u.sprite("ui/wide", uitest::picture(200, 100, kWhite));
    // A 40 x 40 frame: a red 8-pixel border around white, with 9-slice borders of 8.
    eng::Image frame = uitest::picture(40, 40, kRed);
    for (int y = 8; y < 32; ++y)
      for (int x = 8; x < 32; ++x) std::fill_n(&frame.rgba[(y * 40 + x) * 4], 4, 255);
    u.sprite("ui/frame", frame);
    uitest::writeText(u.world.generatedDir / "sprites/ui/_sprites.json", R"({"frame": {"border": [8, 8, 8, 8]}})");
    eng::Image img = shotOf(u, c.image);
    for (const Probe& p : c.probes)
      EXPECT_EQ(uitest::pixel(img, p.x, p.y), p.rgba) << c.name << " at " << p.x << "," << p.y;
  }
}

TEST(UiImage, StretchedSlicesMeetWithoutASeam) {
  // A white 9-slice with a red border, stretched to sizes and places that fall between pixels:
  // its pieces meet, so no pixel across its middle row or column shows the screen behind it.
  for (float size : {400.0f, 402.8f, 403.5f, 613.1f})
    for (float shift : {0.0f, 0.77f}) {
      uitest::UiWorld u(541, 963);  // the canvas scale is not a round number either
      eng::Image frame = uitest::picture(40, 40, kRed);
      for (int y = 8; y < 32; ++y)
        for (int x = 8; x < 32; ++x) std::fill_n(&frame.rgba[(y * 40 + x) * 4], 4, 255);
      u.sprite("ui/frame", frame);
      uitest::writeText(u.world.generatedDir / "sprites/ui/_sprites.json", R"({"frame": {"border": [8, 8, 8, 8]}})");
      char rect[160];
      std::snprintf(rect, sizeof rect, R"({"anchor": [0.5, 0.5], "pos": [%g, %g], "size": [%g, %g]})", shift, shift, size,
                    size * 0.7f);
      u.scene("S", uitest::canvasScene(R"({"name": "Back", "components": [{"type": "Image", "color": "000000"}]},
          {"name": "Pic", "rect": )" + std::string(rect) +
                                       R"(, "components": [{"type": "Image", "sprite": "ui/frame", "imageType": "Sliced"}]})"));
      ASSERT_TRUE(u.load("S"));
      u.frames();
      // Drawn the same way on a second frame, a stretched piece comes from a copy scaled once.
      eng::ui::CaptureScreen(u.world);
      uitest::headless().present();
      auto img = eng::ui::CaptureScreen(u.world);
      ASSERT_TRUE(img.has_value());
      const eng::Rect r = u.find("Canvas/Pic")->rect.computed;
      const float k = eng::ui::CanvasScaleOf(u.find("Canvas/Pic"));
      // Screen pixels, top-left origin, one pixel in from the picture's edges: a seam lets the
      // black screen show between two pieces.
      int x0 = int(std::ceil(r.x * k)) + 1, x1 = int((r.x + r.w) * k) - 2;
      int y0 = int(std::ceil(963 - (r.y + r.h) * k)) + 1, y1 = int(963 - r.y * k) - 2;
      int midX = (x0 + x1) / 2, midY = (y0 + y1) / 2;
      for (int x = x0; x <= x1; ++x)
        ASSERT_NE(uitest::pixel(*img, x, midY), 0x000000ffu) << "size " << size << " shift " << shift << ": seam at x=" << x;
      for (int y = y0; y <= y1; ++y)
        ASSERT_NE(uitest::pixel(*img, midX, y), 0x000000ffu) << "size " << size << " shift " << shift << ": seam at y=" << y;
    }
}

TEST(Toggle, AClickFlipsItAndItsCheckMarkFollows) {
  uitest::UiWorld u;
  u.scene("S", uitest::canvasScene(R"({"name": "Sound", "rect": {"anchor": [0.5, 0.5], "size": [300, 300]},
      "components": [{"type": "Image"}, {"type": "Toggle", "isOn": true, "graphic": "Canvas/Sound/Check"}],
      "children": [{"name": "Check", "components": [{"type": "Image", "color": "00AA00"}]}]})"));
  ASSERT_TRUE(u.load("S"));
  u.frames();
  auto* toggle = u.find("Canvas/Sound")->GetComponent<ui::Toggle>();
  std::vector<bool> seen;
  toggle->AddListener([&](bool on) { seen.push_back(on); });
  auto* check = u.find("Canvas/Sound/Check")->GetComponent<ui::Image>();
  u.tapRef(540, 960);
  EXPECT_FALSE(toggle->isOn);
  EXPECT_FALSE(check->enabled());
  u.tapRef(540, 960);
  EXPECT_TRUE(toggle->isOn);
  EXPECT_TRUE(check->enabled());
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}
