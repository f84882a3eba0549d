#pragma once
// The renderer contract: what render/ and ui/ draw through. The SDL2 backend implements it
// (a window, or the offscreen driver with the software renderer); tests may record instead.
//
// Coordinates are pixels of the current target with the origin at its TOP-LEFT corner, y down.
// Colours are straight (not premultiplied); a quad's tint multiplies the texture.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.hpp"
#include "engine/platform/Image.hpp"

namespace eng {

using TextureId = uint32_t;  // 0: no texture (a quad of plain colour)
using FontId = uint32_t;     // 0: no font

struct IntRect {
  int x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const IntRect&) const = default;
  constexpr bool empty() const { return w <= 0 || h <= 0; }
};

struct FRect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const FRect&) const = default;
};

struct QuadDraw {
  TextureId texture = 0;
  FRect src;              // texels of the texture; ignored without one
  FRect dst;              // target pixels
  Color tint = Color::white();
  float angle = 0;        // degrees, clockwise on screen, around `center`
  Vec2 center;            // relative to dst's top-left
  bool flipX = false, flipY = false;
  bool operator==(const QuadDraw&) const = default;
};

struct Vertex {
  Vec2 pos;  // target pixels
  Vec2 uv;   // 0..1 across the texture
  Color color = Color::white();
};

struct FontMetrics {
  int ascent = 0;    // baseline below the line top
  int descent = 0;   // below the baseline, positive
  int lineSkip = 0;  // recommended distance between baselines
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  // ---- textures (RGBA pictures, straight alpha)
  virtual TextureId createTexture(const Image& image) = 0;
  virtual void destroyTexture(TextureId texture) = 0;
  virtual bool textureSize(TextureId texture, int& w, int& h) const = 0;

  // ---- targets: 0 is the screen; an off-screen target is a texture that can also be drawn
  virtual TextureId createTarget(int w, int h) = 0;
  virtual void setTarget(TextureId target) = 0;
  virtual TextureId target() const = 0;
  virtual int targetWidth() const = 0;
  virtual int targetHeight() const = 0;

  // ---- drawing into the current target
  virtual void clear(Color color) = 0;
  virtual void setClip(const IntRect* clip) = 0;  // null: no clipping
  virtual void drawQuad(const QuadDraw& quad) = 0;
  virtual void drawTriangles(TextureId texture, const Vertex* vertices, int count) = 0;
  // A rectangle of the current target, rows top to bottom; nullopt when it lies outside.
  virtual std::optional<Image> readPixels(const IntRect& rect) = 0;

  // ---- text rasterisation: one font per face and pixel size
  virtual FontId openFont(const std::string& path, int faceIndex, int pixelSize, std::string* error) = 0;
  virtual void closeFont(FontId font) = 0;
  virtual std::string fontFamily(FontId font) = 0;
  // Complex scripts are shaped by HarfBuzz with this script tag ("Thai").
  virtual void setFontScript(FontId font, const char* script) = 0;
  virtual bool fontHasGlyph(FontId font, char32_t codepoint) = 0;
  virtual FontMetrics fontMetrics(FontId font) = 0;
  virtual int measureText(FontId font, std::string_view utf8) = 0;  // advance width in pixels
  // White glyphs with coverage in alpha, one line; empty for empty text.
  virtual Image rasterizeText(FontId font, std::string_view utf8) = 0;
};

}  // namespace eng
