#include "engine/backends/sdl2/SdlRenderer.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.hpp"

namespace eng {

namespace {

constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;  // the software renderer's own: blits need no conversion
constexpr size_t kScaledBudget = 96u << 20;            // bytes of pre-scaled copies kept
constexpr uint64_t kScaledIdleFrames = 120;            // a copy not drawn for this long is dropped

Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Surface* surfaceFromImage(const Image& image) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, kFormat);
  if (!s) return nullptr;
  SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4, kFormat,
                    s->pixels, s->pitch);
  return s;
}

// Halves while far too big (a box filter), then one bilinear step: downscaled art stays smooth.
SDL_Surface* stretch(SDL_Surface* src, const SDL_Rect& from, int dw, int dh) {
  SDL_Surface* cur = SDL_CreateRGBSurfaceWithFormat(0, from.w, from.h, 32, kFormat);
  if (!cur) return nullptr;
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
  SDL_Rect f = from;
  SDL_BlitSurface(src, &f, cur, nullptr);
  while (cur->w >= dw * 2 && cur->h >= dh * 2 && cur->w > 1 && cur->h > 1) {
    SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(0, cur->w / 2, cur->h / 2, 32, kFormat);
    if (!half) break;
    SDL_SoftStretchLinear(cur, nullptr, half, nullptr);
    SDL_FreeSurface(cur);
    cur = half;
  }
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, dw, dh, 32, kFormat);
  if (out) SDL_SoftStretchLinear(cur, nullptr, out, nullptr);
  SDL_FreeSurface(cur);
  return out;
}

bool ttfReady() {
  static bool ok = [] {
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    log::error("text", "cannot start SDL_ttf: ", TTF_GetError());
    return false;
  }();
  return ok;
}

}  // namespace

size_t SdlRenderer::ScaledKeyHash::operator()(const ScaledKey& k) const {
  size_t h = k.texture;
  for (int v : {k.sx, k.sy, k.sw, k.sh, k.dw, k.dh}) h = h * 1000003u ^ static_cast<size_t>(v);
  return h;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  viewport_ = {0, 0, w, h};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
  for (auto& [k, s] : scaled_) SDL_DestroyTexture(s.texture);
  for (auto& t : textures_) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    if (t.pixels) SDL_FreeSurface(t.pixels);
  }
  for (auto* f : fonts_)
    if (f) TTF_CloseFont(f);
}

void SdlRenderer::setScreenViewport(const IntRect& viewport) {
  viewport_ = viewport;
  if (target_ == 0) {
    SDL_Rect r{viewport.x, viewport.y, viewport.w, viewport.h};
    SDL_RenderSetViewport(renderer_, &r);
  }
}

SdlRenderer::Tex* SdlRenderer::find(TextureId id) {
  if (id == 0 || id > textures_.size() || !textures_[id - 1].texture) return nullptr;
  return &textures_[id - 1];
}
const SdlRenderer::Tex* SdlRenderer::find(TextureId id) const {
  return const_cast<SdlRenderer*>(this)->find(id);
}

TextureId SdlRenderer::createTexture(const Image& image) {
  if (!image.valid()) return 0;
  SDL_Surface* pixels = surfaceFromImage(image);
  if (!pixels) {
    log::error("render", "cannot hold a ", image.width, "x", image.height, " picture: ", SDL_GetError());
    return 0;
  }
  SDL_Texture* tex = SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
  if (!tex) {
    log::error("render", "cannot create a ", image.width, "x", image.height, " texture: ", SDL_GetError());
    SDL_FreeSurface(pixels);
    return 0;
  }
  SDL_UpdateTexture(tex, nullptr, pixels->pixels, pixels->pitch);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  Tex t{tex, prescale_ ? pixels : nullptr, image.width, image.height, false};
  if (!prescale_) SDL_FreeSurface(pixels);
  return keep(t);
}

TextureId SdlRenderer::keep(const Tex& t) {
  if (!freeIds_.empty()) {
    TextureId id = freeIds_.back();
    freeIds_.pop_back();
    textures_[id - 1] = t;
    return id;
  }
  textures_.push_back(t);
  return static_cast<TextureId>(textures_.size());
}

void SdlRenderer::destroyTexture(TextureId id) {
  Tex* t = find(id);
  if (!t) return;
  if (target_ == id) setTarget(0);
  dropScaledOf(id);
  SDL_DestroyTexture(t->texture);
  if (t->pixels) SDL_FreeSurface(t->pixels);
  *t = Tex{};
  freeIds_.push_back(id);
}

bool SdlRenderer::textureSize(TextureId id, int& w, int& h) const {
  const Tex* t = find(id);
  if (!t) return false;
  w = t->w;
  h = t->h;
  return true;
}

TextureId SdlRenderer::createTarget(int w, int h) {
  if (w <= 0 || h <= 0) return 0;
  SDL_Texture* tex = SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!tex) {
    log::error("render", "cannot create a ", w, "x", h, " render target: ", SDL_GetError());
    return 0;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  return keep(Tex{tex, nullptr, w, h, true});
}

void SdlRenderer::setTarget(TextureId id) {
  Tex* t = find(id);
  if (id != 0 && (!t || !t->target)) {
    log::error("render", "texture ", id, " is not a render target");
    return;
  }
  target_ = id;
  SDL_SetRenderTarget(renderer_, t ? t->texture : nullptr);
  if (id == 0) {
    SDL_Rect r{viewport_.x, viewport_.y, viewport_.w, viewport_.h};
    SDL_RenderSetViewport(renderer_, &r);
  }
}

int SdlRenderer::targetWidth() const {
  if (const Tex* t = find(target_)) return t->w;
  return viewport_.w;
}
int SdlRenderer::targetHeight() const {
  if (const Tex* t = find(target_)) return t->h;
  return viewport_.h;
}

void SdlRenderer::clear(Color c) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  if (target_ == 0) {
    // Clear the letterbox bars too, then the game's screen.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect r{viewport_.x, viewport_.y, viewport_.w, viewport_.h};
    SDL_RenderSetViewport(renderer_, &r);
    SDL_SetRenderDrawColor(renderer_, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_Rect all{0, 0, viewport_.w, viewport_.h};
    SDL_RenderFillRect(renderer_, &all);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  } else {
    SDL_RenderClear(renderer_);
  }
}

void SdlRenderer::setClip(const IntRect* clip) {
  if (!clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect r{clip->x, clip->y, std::max(clip->w, 0), std::max(clip->h, 0)};
  if (r.w == 0 || r.h == 0) r = {-2, -2, 1, 1};  // an empty clip hides everything
  SDL_RenderSetClipRect(renderer_, &r);
}

SDL_Texture* SdlRenderer::scaledCopy(TextureId id, Tex& t, const IntRect& src, int dw, int dh) {
  ScaledKey key{id, src.x, src.y, src.w, src.h, dw, dh};
  if (auto it = scaled_.find(key); it != scaled_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  // Only sizes that hold still are worth a copy: a size seen in two frames running.
  auto [cand, fresh] = candidates_.try_emplace(key, frame_);
  if (fresh || cand->second + 1 < frame_) {
    cand->second = frame_;
    return nullptr;
  }
  if (cand->second == frame_) return nullptr;
  candidates_.erase(cand);
  size_t bytes = static_cast<size_t>(dw) * dh * 4;
  if (bytes > kScaledBudget / 4) return nullptr;
  while (scaledBytes_ + bytes > kScaledBudget && !scaled_.empty()) {
    auto oldest = scaled_.begin();
    for (auto it = scaled_.begin(); it != scaled_.end(); ++it)
      if (it->second.lastUsed < oldest->second.lastUsed) oldest = it;
    scaledBytes_ -= oldest->second.bytes;
    SDL_DestroyTexture(oldest->second.texture);
    scaled_.erase(oldest);
  }
  SDL_Rect from{src.x, src.y, src.w, src.h};
  SDL_Surface* s = stretch(t.pixels, from, dw, dh);
  if (!s) return nullptr;
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (!tex) return nullptr;
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  scaled_[key] = {tex, frame_, bytes};
  scaledBytes_ += bytes;
  return tex;
}

void SdlRenderer::dropScaledOf(TextureId id) {
  for (auto it = scaled_.begin(); it != scaled_.end();) {
    if (it->first.texture == id) {
      scaledBytes_ -= it->second.bytes;
      SDL_DestroyTexture(it->second.texture);
      it = scaled_.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(candidates_, [id](const auto& kv) { return kv.first.texture == id; });
}

void SdlRenderer::endFrame() {
  ++frame_;
  if (frame_ % 30 != 0) return;
  for (auto it = scaled_.begin(); it != scaled_.end();) {
    if (it->second.lastUsed + kScaledIdleFrames < frame_) {
      scaledBytes_ -= it->second.bytes;
      SDL_DestroyTexture(it->second.texture);
      it = scaled_.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(candidates_, [this](const auto& kv) { return kv.second + 2 < frame_; });
}

void SdlRenderer::drawQuad(const QuadDraw& q) {
  if (q.dst.w <= 0 || q.dst.h <= 0 || q.tint.a <= 0) return;
  SDL_FRect dst{q.dst.x, q.dst.y, q.dst.w, q.dst.h};
  Tex* t = find(q.texture);
  if (!t) {
    if (q.texture != 0) return;
    SDL_SetRenderDrawColor(renderer_, byte(q.tint.r), byte(q.tint.g), byte(q.tint.b), byte(q.tint.a));
    if (q.angle == 0) {
      SDL_RenderFillRectF(renderer_, &dst);
    } else {
      // A rotated plain rectangle: two triangles.
      float rad = q.angle * 3.14159265f / 180.0f, c = std::cos(rad), s = std::sin(rad);
      SDL_Color col{byte(q.tint.r), byte(q.tint.g), byte(q.tint.b), byte(q.tint.a)};
      SDL_Vertex v[4];
      float cx = q.dst.x + q.center.x, cy = q.dst.y + q.center.y;
      float xs[4] = {q.dst.x, q.dst.x + q.dst.w, q.dst.x + q.dst.w, q.dst.x};
      float ys[4] = {q.dst.y, q.dst.y, q.dst.y + q.dst.h, q.dst.y + q.dst.h};
      for (int i = 0; i < 4; ++i) {
        float dx = xs[i] - cx, dy = ys[i] - cy;
        v[i] = {{cx + dx * c - dy * s, cy + dx * s + dy * c}, col, {0, 0}};
      }
      int idx[6] = {0, 1, 2, 0, 2, 3};
      SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
    }
    return;
  }
  SDL_Texture* tex = t->texture;
  SDL_Rect src{static_cast<int>(std::floor(q.src.x)), static_cast<int>(std::floor(q.src.y)),
                static_cast<int>(std::lround(q.src.w)), static_cast<int>(std::lround(q.src.h))};
  if (src.w <= 0 || src.h <= 0) return;
  SDL_Rect* srcp = &src;
  if (prescale_ && t->pixels && q.angle == 0) {
    // Software blending of a scaled texture samples the nearest texel each time: draw a copy
    // scaled once with filtering instead (also much faster).
    int dw = static_cast<int>(std::lround(q.dst.w)), dh = static_cast<int>(std::lround(q.dst.h));
    if ((dw != src.w || dh != src.h) && dw > 0 && dh > 0) {
      if (SDL_Texture* copy = scaledCopy(q.texture, *t, {src.x, src.y, src.w, src.h}, dw, dh)) {
        tex = copy;
        srcp = nullptr;
        dst.x = std::round(dst.x);
        dst.y = std::round(dst.y);
        dst.w = static_cast<float>(dw);
        dst.h = static_cast<float>(dh);
      }
    }
  }
  SDL_SetTextureColorMod(tex, byte(q.tint.r), byte(q.tint.g), byte(q.tint.b));
  SDL_SetTextureAlphaMod(tex, byte(q.tint.a));
  int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
  if (q.angle == 0 && flip == 0) {
    SDL_RenderCopyF(renderer_, tex, srcp, &dst);
  } else {
    SDL_FPoint center{q.center.x, q.center.y};
    SDL_RenderCopyExF(renderer_, tex, srcp, &dst, q.angle, &center, static_cast<SDL_RendererFlip>(flip));
  }
}

void SdlRenderer::drawTriangles(TextureId id, const Vertex* vertices, int count) {
  if (count < 3) return;
  Tex* t = find(id);
  std::vector<SDL_Vertex> v(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const Vertex& in = vertices[i];
    v[i] = {{in.pos.x, in.pos.y}, {byte(in.color.r), byte(in.color.g), byte(in.color.b), byte(in.color.a)}, {in.uv.x, in.uv.y}};
  }
  if (t) {
    SDL_SetTextureColorMod(t->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(t->texture, 255);
  }
  SDL_RenderGeometry(renderer_, t ? t->texture : nullptr, v.data(), count - count % 3, nullptr, 0);
}

std::optional<Image> SdlRenderer::readPixels(const IntRect& rect) {
  int tw = targetWidth(), th = targetHeight();
  if (rect.w <= 0 || rect.h <= 0 || rect.x < 0 || rect.y < 0 || rect.x + rect.w > tw || rect.y + rect.h > th)
    return std::nullopt;
  Image img;
  img.width = rect.w;
  img.height = rect.h;
  img.rgba.resize(static_cast<size_t>(rect.w) * rect.h * 4);
  SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
  if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), rect.w * 4) != 0) {
    log::error("render", "cannot read pixels: ", SDL_GetError());
    return std::nullopt;
  }
  return img;
}

// ---------------------------------------------------------------- text

FontId SdlRenderer::openFont(const std::string& path, int faceIndex, int pixelSize, std::string* error) {
  if (!ttfReady()) {
    if (error) *error = "SDL_ttf is not available";
    return 0;
  }
  TTF_Font* f = TTF_OpenFontIndex(path.c_str(), std::max(pixelSize, 1), faceIndex);
  if (!f) {
    if (error) *error = std::string("cannot open font ") + path + " face " + std::to_string(faceIndex) + ": " + TTF_GetError();
    return 0;
  }
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  for (size_t i = 0; i < fonts_.size(); ++i)
    if (!fonts_[i]) {
      fonts_[i] = f;
      return static_cast<FontId>(i + 1);
    }
  fonts_.push_back(f);
  return static_cast<FontId>(fonts_.size());
}

void SdlRenderer::closeFont(FontId id) {
  if (id == 0 || id > fonts_.size() || !fonts_[id - 1]) return;
  TTF_CloseFont(fonts_[id - 1]);
  fonts_[id - 1] = nullptr;
}

namespace {
TTF_Font* fontOf(const std::vector<_TTF_Font*>& fonts, FontId id) {
  return (id == 0 || id > fonts.size()) ? nullptr : fonts[id - 1];
}
}  // namespace

std::string SdlRenderer::fontFamily(FontId id) {
  TTF_Font* f = fontOf(fonts_, id);
  const char* name = f ? TTF_FontFaceFamilyName(f) : nullptr;
  return name ? name : "";
}

void SdlRenderer::setFontScript(FontId id, const char* script) {
  TTF_Font* f = fontOf(fonts_, id);
  if (f && TTF_SetFontScriptName(f, script) != 0)
    log::warn("text", "cannot shape script ", script, " (SDL_ttf without HarfBuzz?): ", TTF_GetError());
}

bool SdlRenderer::fontHasGlyph(FontId id, char32_t cp) {
  TTF_Font* f = fontOf(fonts_, id);
  return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)) != 0;
}

FontMetrics SdlRenderer::fontMetrics(FontId id) {
  TTF_Font* f = fontOf(fonts_, id);
  if (!f) return {};
  return {TTF_FontAscent(f), -TTF_FontDescent(f), TTF_FontLineSkip(f)};
}

int SdlRenderer::measureText(FontId id, std::string_view utf8) {
  TTF_Font* f = fontOf(fonts_, id);
  if (!f || utf8.empty()) return 0;
  std::string s(utf8);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

Image SdlRenderer::rasterizeText(FontId id, std::string_view utf8) {
  Image img;
  TTF_Font* f = fontOf(fonts_, id);
  if (!f || utf8.empty()) return img;
  std::string s(utf8);
  SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surf) return img;
  img.width = surf->w;
  img.height = surf->h;
  img.rgba.resize(static_cast<size_t>(surf->w) * surf->h * 4);
  SDL_ConvertPixels(surf->w, surf->h, surf->format->format, surf->pixels, surf->pitch, SDL_PIXELFORMAT_RGBA32,
                    img.rgba.data(), surf->w * 4);
  SDL_FreeSurface(surf);
  return img;
}

}  // namespace eng
