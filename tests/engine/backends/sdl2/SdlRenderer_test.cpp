// A tint baked into a picture's copy draws what SDL's colour-modulating blit draws.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backends/sdl2/SdlRenderer.hpp"
#include "support/UiWorld.hpp"

using namespace eng;

namespace {

// A picture with a colour ramp; `edge` adds a soft transparent rim.
Image ramp(int w, int h, bool edge) {
  Image img = uitest::picture(w, h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &img.rgba[(size_t(y) * w + x) * 4];
      // With w = 64 red runs from 40 to 236, and with h = 64 green falls from 220 to 43, so the
      // ramp stays clear of both ends of the range.
      p[0] = uint8_t(40 + x * 200 / w);
      p[1] = uint8_t(220 - y * 180 / h);
      p[2] = uint8_t((x * 7 + y * 13) & 255);
      // Distance to the nearest edge. With a soft edge, alpha goes 0, 32, 64 up to 224 at distance
      // 7, then 255 from distance 8 inwards.
      int rim = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
      p[3] = edge && rim < 8 ? uint8_t(rim * 32) : 255;
    }
  return img;
}

// Draws the picture over a fixed background into its own 96 by 96 target and returns the pixels.
// Tint baking is left switched on and target 0 is selected afterwards, whatever was set before.
Image drawn(SdlRenderer& r, TextureId picture, bool bake, const QuadDraw& q) {
  r.setBakeTints(bake);
  TextureId target = r.createTarget(96, 96);
  r.setTarget(target);
  r.clear(Color{0.3f, 0.5f, 0.7f, 1});
  QuadDraw stripe;  // something to blend over
  // Rows 40 to 55 over the full width, which cross the destination of each case in the table, so
  // blending is checked against two background colours.
  stripe.dst = {0, 40, 96, 16};
  stripe.tint = Color{0.9f, 0.2f, 0.1f, 1};
  r.drawQuad(stripe);
  QuadDraw d = q;
  d.texture = picture;
  r.drawQuad(d);
  // The pixels must be read while the target is still selected and not yet destroyed.
  Image out = *r.readPixels({0, 0, 96, 96});
  r.setTarget(0);
  r.destroyTexture(target);
  r.setBakeTints(true);
  return out;
}

// Walks the bytes of a, so b must be at least as large; both come from drawn() at the same size.
int largestDifference(const Image& a, const Image& b) {
  int most = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i) most = std::max(most, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
  return most;
}

}  // namespace

TEST(SdlRenderer, ABakedTintDrawsWhatTheModulatingBlitDraws) {
  // The test needs the concrete class for setBakeTints and textureOpaque, so another renderer
  // behind the headless world fails here at once.
  auto* r = dynamic_cast<SdlRenderer*>(&uitest::headless().renderer());
  ASSERT_NE(r, nullptr);
  struct Case {
    const char* what;
    bool translucent;
    FRect dst;
    Color tint;
    int tolerance;  // SDL blends straight and modulated pictures with differently rounded formulas
  } cases[] = {
      {"an opaque picture at its own size", false, {10, 10, 64, 64}, {0.8f, 0.4f, 0.6f, 1}, 0},
      {"an opaque picture scaled up", false, {5, 5, 88, 80}, {0.5f, 0.9f, 0.3f, 1}, 0},
      {"an opaque picture at half alpha", false, {10, 10, 64, 64}, {0.8f, 0.4f, 0.6f, 0.5f}, 0},
      {"a soft-edged picture", true, {10, 10, 64, 64}, {0.8f, 0.4f, 0.6f, 1}, 2},
      {"a soft-edged picture scaled down", true, {20, 20, 40, 44}, {0.2f, 0.7f, 1, 1}, 2},
  };
  for (const Case& c : cases) {
    TextureId picture = r->createTexture(ramp(64, 64, c.translucent));
    ASSERT_NE(picture, 0u);
    // Opacity is found from the pixels: the soft rim alone makes the second kind translucent.
    EXPECT_EQ(r->textureOpaque(picture), !c.translucent) << c.what;
    QuadDraw q;
    q.src = {0, 0, 64, 64};
    q.dst = c.dst;
    q.tint = c.tint;
    Image baked = drawn(*r, picture, true, q), blitted = drawn(*r, picture, false, q);
    EXPECT_LE(largestDifference(baked, blitted), c.tolerance) << c.what;
    r->destroyTexture(picture);
  }
}
