#pragma once
// The renderer contract: what render/ and ui/ draw through. The SDL2 backend implements it
// (a window, or the offscreen driver with the software renderer); tests may record instead.
//
// Coordinates are pixels of the current target with the origin at its TOP-LEFT corner, y down.
// Colours are straight (not premultiplied); a quad's tint multiplies the texture.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The overlap of two rectangles; empty (no width or no height, at the overlap's corner) when none.
constexpr IntRect Intersect(const IntRect& a, const IntRect& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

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

// A picture decoded away from the frame thread, already in the renderer's own pixel layout,
// so making its texture is one copy.
// Bytes that are written before they are read: a resize leaves them as they come (a decoded
// picture's megabytes are not cleared first, only to be overwritten).
template <class T>
struct UninitializedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UninitializedAllocator<U>;
  };
  UninitializedAllocator() = default;
  template <class U>
  UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    if constexpr (sizeof...(Args) == 0) ::new (static_cast<void*>(p)) U;
    else ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

struct DecodedPicture {
  int width = 0, height = 0;
  bool opaque = false;  // every pixel has full alpha
  // width * height * 4 bytes, rows top to bottom, in the renderer's layout
  std::vector<uint8_t, UninitializedAllocator<uint8_t>> pixels;
  bool valid() const { return width > 0 && height > 0 && pixels.size() == size_t(width) * size_t(height) * 4; }
};

// How a renderer keeps a picture's pixels (DecodedPicture), where decoders outside the
// program need to know: Bgra is B, G, R, A bytes (32-bit ARGB words in little-endian memory).
enum class PixelLayout { Own, Bgra };

class Renderer {
 public:
  virtual ~Renderer() = default;

  // ---- textures (RGBA pictures, straight alpha)
  virtual TextureId createTexture(const Image& image) = 0;
  virtual void destroyTexture(TextureId texture) = 0;
  virtual bool textureSize(TextureId texture, int& w, int& h) const = 0;
  // Every texel has full alpha (such a picture draws without blending and hides what is under it).
  virtual bool textureOpaque(TextureId) const { return false; }
  // Picture file bytes to the renderer's layout. Safe on any thread; the default goes through
  // nothing and fails, and callers then use the codec and createTexture(Image).
  virtual std::optional<DecodedPicture> decodePicture(std::span<const uint8_t>, std::string* error) const {
    if (error) *error = "this renderer decodes no pictures";
    return std::nullopt;
  }
  // On the frame thread: the texture of a decoded picture (takes its pixels).
  virtual TextureId createTexture(DecodedPicture&&) { return 0; }
  virtual PixelLayout pictureLayout() const { return PixelLayout::Own; }
  // Called on a thread that decoded pictures, as it ends (per-thread state is freed).
  virtual void endDecodingThread() const {}

  // ---- targets: 0 is the screen; an off-screen target is a texture that can also be drawn
  virtual TextureId createTarget(int w, int h) = 0;
  virtual void setTarget(TextureId target) = 0;
  virtual TextureId target() const = 0;
  virtual int targetWidth() const = 0;
  virtual int targetHeight() const = 0;

  // ---- drawing into the current target
  virtual void clear(Color color) = 0;
  // Fills a rectangle of the current target with a colour that replaces what was there (the
  // default blends, which is the same for an opaque colour); the clip is reset.
  virtual void fillRect(const IntRect& rect, Color color) {
    setClip(&rect);
    QuadDraw q;
    q.dst = {float(rect.x), float(rect.y), float(rect.w), float(rect.h)};
    q.tint = color;
    drawQuad(q);
    setClip(nullptr);
  }
  virtual void setClip(const IntRect* clip) = 0;  // null: no clipping
  virtual void drawQuad(const QuadDraw& quad) = 0;
  virtual void drawTriangles(TextureId texture, const Vertex* vertices, int count) = 0;
  // A rectangle of the current target, rows top to bottom; nullopt when it lies outside.
  virtual std::optional<Image> readPixels(const IntRect& rect) = 0;

  // ---- frames
  // The screen keeps its pixels from one present to the next, so a frame may repaint only
  // the parts that changed (a software screen does; a GPU's back buffers do not).
  virtual bool keepsScreen() const { return false; }
  // Areas of the screen drawn this frame with a stand-in (a picture scaled on the fly while its
  // smooth copy is not made yet): they are worth drawing again once the copy exists.
  virtual void takeStandIns(std::vector<IntRect>& out) { out.clear(); }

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
