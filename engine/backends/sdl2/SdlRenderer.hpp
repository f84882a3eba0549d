#pragma once
// The renderer contract on an SDL_Renderer (accelerated in a window, software when headless),
// with SDL2_ttf (built with HarfBuzz) for text.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct _TTF_Font;

namespace eng {

struct SdlCall;

class SdlRenderer final : public Renderer {
 public:
  // Takes no ownership of the SDL renderer; destroy this before it.
  explicit SdlRenderer(SDL_Renderer* renderer);
  ~SdlRenderer() override;

  // The game's screen inside the window (letterboxing); the screen target draws there.
  void setScreenViewport(const IntRect& viewport);
  const IntRect& screenViewport() const { return viewport_; }
  SDL_Renderer* sdl() const { return renderer_; }
  // The software renderer blends pre-scaled copies (see drawQuad); a window keeps the GPU's scaling.
  void setPrescale(bool on) { prescale_ = on; }
  // Tinted pictures draw through a copy with the tint baked in (software only; tests turn it off
  // to compare against SDL's own colour modulation).
  void setBakeTints(bool on) { bakeTints_ = on; }

  TextureId createTexture(const Image& image) override;
  void destroyTexture(TextureId texture) override;
  bool textureSize(TextureId texture, int& w, int& h) const override;
  bool textureOpaque(TextureId texture) const override;
  std::optional<DecodedPicture> decodePicture(std::span<const uint8_t> bytes, std::string* error) const override;
  TextureId createTexture(DecodedPicture&& picture) override;
  void endDecodingThread() const override;
  PixelLayout pictureLayout() const override;

  TextureId createTarget(int w, int h) override;
  void setTarget(TextureId target) override;
  TextureId target() const override { return target_; }
  int targetWidth() const override;
  int targetHeight() const override;

  void clear(Color color) override;
  void fillRect(const IntRect& rect, Color color) override;
  void setClip(const IntRect* clip) override;
  void drawQuad(const QuadDraw& quad) override;
  void drawTriangles(TextureId texture, const Vertex* vertices, int count) override;
  std::optional<Image> readPixels(const IntRect& rect) override;
  bool keepsScreen() const override { return prescale_; }
  void takeStandIns(std::vector<IntRect>& out) override;

  FontId openFont(const std::string& path, int faceIndex, int pixelSize, std::string* error) override;
  void closeFont(FontId font) override;
  std::string fontFamily(FontId font) override;
  void setFontScript(FontId font, const char* script) override;
  bool fontHasGlyph(FontId font, char32_t codepoint) override;
  FontMetrics fontMetrics(FontId font) override;
  int measureText(FontId font, std::string_view utf8) override;
  Image rasterizeText(FontId font, std::string_view utf8) override;

  // Called once a frame after present: forgets scaled copies that were not drawn for a while,
  // and lets ids of textures destroyed before this frame be used again.
  void endFrame();
  size_t scaledCopies() const { return scaled_.size(); }
  // Every SDL drawing call from now on is also written to `calls` (null: no more). A plain SDL2
  // replay of a frame's calls is the benchmarks' yardstick for the same picture.
  void recordCalls(std::vector<SdlCall>* calls) { calls_ = calls; }

 private:
  std::vector<SdlCall>* calls_ = nullptr;
  struct Tex {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    bool target = false;
    bool opaque = false;
    bool readable = false;  // streaming on the software renderer: its pixels can be read for pre-scaling
  };
  struct ScaledKey {
    TextureId texture;
    int sx, sy, sw, sh, dw, dh;
    uint32_t tint;  // 0xRRGGBB baked into the copy
    bool operator==(const ScaledKey&) const = default;
  };
  struct RegionKey {
    TextureId texture;
    int sx, sy, sw, sh;
    bool operator==(const RegionKey&) const = default;
  };
  struct RegionKeyHash {
    size_t operator()(const RegionKey& k) const;
  };
  struct Seen {
    uint64_t last = 0, before = 0;  // the last two frames a region was drawn in
  };
  struct ScaledKeyHash {
    size_t operator()(const ScaledKey& k) const;
  };
  struct Scaled {
    SDL_Texture* texture = nullptr;
    uint64_t lastUsed = 0;
    size_t bytes = 0;
    bool opaque = false;
  };
  TextureId keep(const Tex& t);
  Tex* find(TextureId id);
  const Tex* find(TextureId id) const;
  TextureId newTexture(const void* argb, int w, int h, bool opaque);
  const Scaled* scaledCopy(TextureId id, Tex& t, const IntRect& src, int dw, int dh, uint32_t tint);
  SDL_Surface* makeCopy(Tex& t, const IntRect& src, int dw, int dh, uint32_t tint);
  void dropScaledOf(TextureId id);

  SDL_Renderer* renderer_;
  IntRect viewport_;
  TextureId target_ = 0;
  bool prescale_ = false;
  bool bakeTints_ = true;
  bool barsDrawn_ = false;  // the letterbox bars of the screen are painted
  std::vector<Tex> textures_;  // index = id - 1
  std::vector<TextureId> freeIds_;
  // Destroyed this frame: an id the last frame drew must not name another picture in the next
  // one, or comparing the two frames' draws would miss the change.
  std::vector<TextureId> retiredIds_;
  std::vector<IntRect> standIns_;
  std::unordered_map<RegionKey, Seen, RegionKeyHash> regions_;
  std::unordered_map<ScaledKey, Scaled, ScaledKeyHash> scaled_;
  std::unordered_map<ScaledKey, uint64_t, ScaledKeyHash> candidates_;  // asked for once: cached when asked again next frame
  size_t scaledBytes_ = 0;
  uint64_t frame_ = 0;
  std::vector<_TTF_Font*> fonts_;  // index = id - 1
};

}  // namespace eng
