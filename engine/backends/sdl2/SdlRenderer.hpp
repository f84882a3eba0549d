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

  TextureId createTexture(const Image& image) override;
  void destroyTexture(TextureId texture) override;
  bool textureSize(TextureId texture, int& w, int& h) const override;

  TextureId createTarget(int w, int h) override;
  void setTarget(TextureId target) override;
  TextureId target() const override { return target_; }
  int targetWidth() const override;
  int targetHeight() const override;

  void clear(Color color) override;
  void setClip(const IntRect* clip) override;
  void drawQuad(const QuadDraw& quad) override;
  void drawTriangles(TextureId texture, const Vertex* vertices, int count) override;
  std::optional<Image> readPixels(const IntRect& rect) override;

  FontId openFont(const std::string& path, int faceIndex, int pixelSize, std::string* error) override;
  void closeFont(FontId font) override;
  std::string fontFamily(FontId font) override;
  void setFontScript(FontId font, const char* script) override;
  bool fontHasGlyph(FontId font, char32_t codepoint) override;
  FontMetrics fontMetrics(FontId font) override;
  int measureText(FontId font, std::string_view utf8) override;
  Image rasterizeText(FontId font, std::string_view utf8) override;

  // Called once a frame: forgets scaled copies that were not drawn for a while.
  void endFrame();
  size_t scaledCopies() const { return scaled_.size(); }

 private:
  struct Tex {
    SDL_Texture* texture = nullptr;
    SDL_Surface* pixels = nullptr;  // kept for pre-scaling (static textures only)
    int w = 0, h = 0;
    bool target = false;
  };
  struct ScaledKey {
    TextureId texture;
    int sx, sy, sw, sh, dw, dh;
    bool operator==(const ScaledKey&) const = default;
  };
  struct ScaledKeyHash {
    size_t operator()(const ScaledKey& k) const;
  };
  struct Scaled {
    SDL_Texture* texture = nullptr;
    uint64_t lastUsed = 0;
    size_t bytes = 0;
  };
  TextureId keep(const Tex& t);
  Tex* find(TextureId id);
  const Tex* find(TextureId id) const;
  SDL_Texture* scaledCopy(TextureId id, Tex& t, const IntRect& src, int dw, int dh);
  void dropScaledOf(TextureId id);

  SDL_Renderer* renderer_;
  IntRect viewport_;
  TextureId target_ = 0;
  bool prescale_ = false;
  std::vector<Tex> textures_;  // index = id - 1
  std::vector<TextureId> freeIds_;
  std::unordered_map<ScaledKey, Scaled, ScaledKeyHash> scaled_;
  std::unordered_map<ScaledKey, uint64_t, ScaledKeyHash> candidates_;  // asked for once: cached when asked again next frame
  size_t scaledBytes_ = 0;
  uint64_t frame_ = 0;
  std::vector<_TTF_Font*> fonts_;  // index = id - 1
};

}  // namespace eng
