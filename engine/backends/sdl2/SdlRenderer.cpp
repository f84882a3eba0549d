/*
 * Draws an app's pictures, solid rectangles, triangles and text with an SDL_Renderer it borrows,
 * and hands out 1-based ids for the textures and fonts it owns. Pictures arrive as ARGB words
 * through newTexture; drawQuad then draws the texture itself or, with pre-scaling on, a filtered
 * and tinted copy that scaledCopy builds and caches. The frame counter ties this together:
 * endFrame advances it, and the cache uses it to age copies and to tell a still picture from an
 * animating one. Hence endFrame has to run once after every frame, which is also when ids of
 * destroyed textures become free again.
 */
#include "engine/backends/sdl2/SdlRenderer.hpp"

#include "engine/backends/sdl2/SdlCalls.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "engine/backends/sdl2/SdlImageCodec.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/ImageCodec.hpp"

namespace eng {

namespace {

constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;  // the software renderer's own: blits need no conversion
constexpr size_t kScaledBudget = 96u << 20;            // bytes of pre-scaled copies kept
constexpr uint64_t kScaledIdleFrames = 120;            // a copy not drawn for this long is dropped
constexpr uint32_t kWhite = 0xFFFFFF;

// The clamp comes first, since a value outside 0 to 1 would wrap in the cast. Half gives 127.5,
// which rounds to 128.
Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
uint32_t rgbOf(const Color& c) { return (uint32_t(byte(c.r)) << 16) | (uint32_t(byte(c.g)) << 8) | byte(c.b); }

// ARGB8888 rows in memory: alpha is the high byte of each 32-bit pixel.
bool allOpaque(const void* pixels, int w, int h, int pitch) {
  for (int y = 0; y < h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) + static_cast<size_t>(y) * pitch);
    // ANDing a row's pixels together keeps the alpha bits at 255 only if each pixel has them all,
    // so there is one test per row and the scan stops after the first row that is not opaque.
    Uint32 acc = 0xFF000000u;
    for (int x = 0; x < w; ++x) acc &= row[x];
    if ((acc & 0xFF000000u) != 0xFF000000u) return false;
  }
  return true;
}

// The blitter's own colour modulation, (c * m) / 255 per channel, so a baked copy draws the
// same pixels as a modulated blit.
void bakeTint(SDL_Surface* s, uint32_t tint) {
  if (tint == kWhite) return;
  // The products are worked out once for the 256 values of each channel, so the pixel loop only
  // looks them up. A value of 200 under a tint of 128 becomes 200 * 128 / 255 = 100, rounded down.
  // Alpha passes through unchanged.
  Uint8 mod[3][256];
  const Uint32 m[3] = {(tint >> 16) & 255, (tint >> 8) & 255, tint & 255};
  for (int c = 0; c < 3; ++c)
    for (int v = 0; v < 256; ++v) mod[c][v] = static_cast<Uint8>(v * m[c] / 255);
  for (int y = 0; y < s->h; ++y) {
    Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      Uint32 p = row[x];
      row[x] = (p & 0xFF000000u) | (Uint32(mod[0][(p >> 16) & 255]) << 16) | (Uint32(mod[1][(p >> 8) & 255]) << 8) |
               mod[2][p & 255];
    }
  }
}

// Halves while far too big (a box filter), then one bilinear step: downscaled art stays smooth.
// The same size is a plain copy.
SDL_Surface* stretch(SDL_Surface* src, const SDL_Rect& from, int dw, int dh) {
  // The region is cut out first, so the filter cannot pull in neighbouring pixels from outside it,
  // as it would at the edges of a picture in an atlas. The caller frees the surface returned.
  SDL_Surface* cur = SDL_CreateRGBSurfaceWithFormat(0, from.w, from.h, 32, kFormat);
  if (!cur) return nullptr;
  // Without this the blit would blend onto the empty surface and lose the source's own alpha.
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
  SDL_Rect f = from;
  SDL_BlitSurface(src, &f, cur, nullptr);
  if (dw == from.w && dh == from.h) return cur;
  // For 1000x800 down to 120x100 this makes 500x400, 250x200 and 125x100, then stops because 125
  // is less than 240; the last step goes from 125x100 to 120x100. Both sides must be at least
  // twice the goal, so a picture shrunk in one direction only skips the halving.
  while (cur->w >= dw * 2 && cur->h >= dh * 2 && cur->w > 1 && cur->h > 1) {
    SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(0, cur->w / 2, cur->h / 2, 32, kFormat);
    // Running out of memory here costs only smoothness: the last step starts from the size reached
    // so far.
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
  // The static runs this once for the process, so a failure is logged once and remembered; later
  // calls do not try again.
  static bool ok = [] {
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    log::error("text", "cannot start SDL_ttf: ", TTF_GetError());
    return false;
  }();
  return ok;
}

// A quad's pixels on the target, generously rounded.
IntRect boundsOf(const SDL_FRect& d) {
  // One spare pixel on each side covers whatever rounding the blitter does. A quad at x 10.2 and
  // 20 wide spans 9 to 32, so the result is 23 wide.
  int x0 = static_cast<int>(std::floor(d.x)) - 1, y0 = static_cast<int>(std::floor(d.y)) - 1;
  int x1 = static_cast<int>(std::ceil(d.x + d.w)) + 1, y1 = static_cast<int>(std::ceil(d.y + d.h)) + 1;
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// Size and tint go into the hash along with the region, because one picture can have several
// copies that differ only in those.
size_t SdlRenderer::ScaledKeyHash::operator()(const ScaledKey& k) const {
  size_t h = k.texture;
  for (int v : {k.sx, k.sy, k.sw, k.sh, k.dw, k.dh}) h = h * 1000003u ^ static_cast<size_t>(v);
  return h * 1000003u ^ k.tint;
}

size_t SdlRenderer::RegionKeyHash::operator()(const RegionKey& k) const {
  size_t h = k.texture;
  for (int v : {k.sx, k.sy, k.sw, k.sh}) h = h * 1000003u ^ static_cast<size_t>(v);
  return h;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
  // The image decoders start here, on this thread: workers decoding pictures must not race to
  // start them lazily.
  StartImageDecoders();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  // Until setScreenViewport is called, the game's screen is the whole output.
  viewport_ = {0, 0, w, h};
  // Blending is the resting state: code that switches it off for a solid fill switches it on again
  // afterwards.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
  // The textures belong to the SDL_Renderer, which this class does not destroy. It must still
  // exist here, so the owner destroys this object first, as the backend's shutdown does.
  for (auto& [k, s] : scaled_) SDL_DestroyTexture(s.texture);
  for (auto& t : textures_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  for (auto* f : fonts_)
    if (f) TTF_CloseFont(f);
}

void SdlRenderer::setScreenViewport(const IntRect& viewport) {
  barsDrawn_ = false;  // the window changed: its surface may be new
  viewport_ = viewport;
  // While a texture is the target, the new viewport is only remembered; setTarget(0) applies it on
  // the way back to the screen.
  if (target_ == 0) {
    SDL_Rect r{viewport.x, viewport.y, viewport.w, viewport.h};
    SDL_RenderSetViewport(renderer_, &r);
  }
}

// Ids are slot numbers plus one, so 0 can mean no texture; a destroyed texture leaves a slot with
// a null pointer, which counts as not found. The result points into textures_ and must not be held
// across a call to keep, which may move the vector.
SdlRenderer::Tex* SdlRenderer::find(TextureId id) {
  if (id == 0 || id > textures_.size() || !textures_[id - 1].texture) return nullptr;
  return &textures_[id - 1];
}
const SdlRenderer::Tex* SdlRenderer::find(TextureId id) const {
  return const_cast<SdlRenderer*>(this)->find(id);
}

TextureId SdlRenderer::newTexture(const void* argb, int w, int h, bool opaque) {
  // The software renderer's streaming textures hand out their own pixels when locked: the
  // pre-scaler reads them there, so no second copy of the picture is kept.
  int access = prescale_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
  SDL_Texture* tex = SDL_CreateTexture(renderer_, kFormat, access, w, h);
  if (!tex) {
    log::error("render", "cannot create a ", w, "x", h, " texture: ", SDL_GetError());
    return 0;
  }
  SDL_UpdateTexture(tex, nullptr, argb, w * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  // The last field notes whether the texture was made for streaming. drawQuad checks it before
  // pre-scaling, so a texture made while prescale_ was off is drawn directly even if it is
  // switched on later.
  return keep(Tex{tex, w, h, false, opaque, prescale_});
}

TextureId SdlRenderer::createTexture(const Image& image) {
  if (!image.valid()) return 0;
  std::vector<Uint8> argb(image.rgba.size());
  if (SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4, kFormat,
                        argb.data(), image.width * 4) != 0) {
    log::error("render", "cannot hold a ", image.width, "x", image.height, " picture: ", SDL_GetError());
    return 0;
  }
  return newTexture(argb.data(), image.width, image.height, allOpaque(argb.data(), image.width, image.height, image.width * 4));
}

// This reads and writes no member of the renderer, so it does not depend on the state of the frame
// being drawn.
std::optional<DecodedPicture> SdlRenderer::decodePicture(std::span<const uint8_t> bytes, std::string* error) const {
  auto fail = [&](std::string why) -> std::optional<DecodedPicture> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  SDL_Surface* loaded = LoadPictureSurface(bytes, error);
  if (!loaded) return std::nullopt;
  DecodedPicture out;
  out.width = loaded->w;
  out.height = loaded->h;
  out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
  // Plain 32-bit pixels convert straight into the result; palettes and colour keys go through SDL's
  // surface conversion, which turns the key into alpha.
  bool plain = loaded->format->BytesPerPixel == 4 && !loaded->format->palette && !SDL_HasColorKey(loaded);
  // It starts as a failure, so a surface conversion that returns null also ends in the error
  // below.
  int rc = -1;
  if (plain) {
    rc = SDL_ConvertPixels(out.width, out.height, loaded->format->format, loaded->pixels, loaded->pitch, kFormat,
                           out.pixels.data(), out.width * 4);
  } else if (SDL_Surface* conv = SDL_ConvertSurfaceFormat(loaded, kFormat, 0)) {
    // The format is already right; this pass only removes padding at the row ends, because the
    // result's rows are exactly width * 4 bytes apart.
    rc = SDL_ConvertPixels(out.width, out.height, kFormat, conv->pixels, conv->pitch, kFormat, out.pixels.data(),
                           out.width * 4);
    SDL_FreeSurface(conv);
  }
  SDL_FreeSurface(loaded);
  if (rc != 0) return fail(std::string("cannot convert picture: ") + SDL_GetError());
  out.opaque = allOpaque(out.pixels.data(), out.width, out.height, out.width * 4);
  return out;
}

// ARGB words: B, G, R, A bytes on a little-endian machine (every browser's WebAssembly is one).
PixelLayout SdlRenderer::pictureLayout() const {
  static_assert(kFormat == SDL_PIXELFORMAT_ARGB8888);
  return SDL_BYTEORDER == SDL_LIL_ENDIAN ? PixelLayout::Bgra : PixelLayout::Own;
}

// SDL keeps an error buffer for each thread that set an error; threads it did not start must
// give theirs back.
void SdlRenderer::endDecodingThread() const { SDL_TLSCleanup(); }

TextureId SdlRenderer::createTexture(DecodedPicture&& picture) {
  if (!picture.valid()) return 0;
  TextureId id = newTexture(picture.pixels.data(), picture.width, picture.height, picture.opaque);
  // The pixels are given up even when no texture could be made, so a caller that gets 0 must
  // decode the picture again to retry.
  picture.pixels = {};
  return id;
}

TextureId SdlRenderer::keep(const Tex& t) {
  // Only endFrame fills this list, so an id given out here was not destroyed in the current frame.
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
  // The target is released before its texture goes, so SDL is not left drawing into a destroyed
  // one.
  if (target_ == id) setTarget(0);
  // Copies are found by id. One left behind would be drawn for the next texture that gets the same
  // id.
  dropScaledOf(id);
  SDL_DestroyTexture(t->texture);
  *t = Tex{};
  // The id waits here until endFrame. Until then a quad that still names it finds no texture and
  // draws nothing, instead of showing an unrelated new picture.
  retiredIds_.push_back(id);
}

bool SdlRenderer::textureSize(TextureId id, int& w, int& h) const {
  const Tex* t = find(id);
  if (!t) return false;
  w = t->w;
  h = t->h;
  return true;
}

bool SdlRenderer::textureOpaque(TextureId id) const {
  const Tex* t = find(id);
  return t && t->opaque;
}

TextureId SdlRenderer::createTarget(int w, int h) {
  if (w <= 0 || h <= 0) return 0;
  SDL_Texture* tex = SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!tex) {
    log::error("render", "cannot create a ", w, "x", h, " render target: ", SDL_GetError());
    return 0;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  // A target is marked neither opaque nor readable: its pixels change as it is drawn into, so an
  // opacity found once or a cached scaled copy would not stay true.
  return keep(Tex{tex, w, h, true, false, false});
}

void SdlRenderer::setTarget(TextureId id) {
  Tex* t = find(id);
  // A wrong id leaves the present target in place, and drawing goes on there.
  if (id != 0 && (!t || !t->target)) {
    log::error("render", "texture ", id, " is not a render target");
    return;
  }
  target_ = id;
  SDL_SetRenderTarget(renderer_, t ? t->texture : nullptr);
  // The viewport is set again because setScreenViewport may have changed it while a texture was
  // the target.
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
  // SDL_RenderClear ignores the viewport. That suits a texture, but on the screen it would paint
  // the bars in the game's colour too, so the screen is filled through fillRect.
  if (target_ != 0) {
    SDL_SetRenderDrawColor(renderer_, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    SDL_RenderClear(renderer_);
    return;
  }
  // The letterbox bars once (every frame on a GPU, whose back buffers forget), then the game's
  // screen: each pixel is filled once.
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  bool bars = viewport_.x > 0 || viewport_.y > 0 || viewport_.w < ow || viewport_.h < oh;
  if (bars && (!barsDrawn_ || !keepsScreen())) {
    // The bars lie outside the game's viewport, so it is lifted while they are filled and set
    // again afterwards. With an output of 1000x960 and a game of 540x960 at x 230, the left and
    // right bars are 230 wide, and the top and bottom ones have no height and are skipped.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const IntRect& v = viewport_;
    SDL_Rect parts[4] = {{0, 0, ow, v.y}, {0, v.y + v.h, ow, oh - v.y - v.h}, {0, v.y, v.x, v.h}, {v.x + v.w, v.y, ow - v.x - v.w, v.h}};
    for (const SDL_Rect& r : parts)
      if (r.w > 0 && r.h > 0) SDL_RenderFillRect(renderer_, &r);
    SDL_Rect r{v.x, v.y, v.w, v.h};
    SDL_RenderSetViewport(renderer_, &r);
    barsDrawn_ = true;
  }
  fillRect({0, 0, viewport_.w, viewport_.h}, c);
}

// The colour replaces the pixels, alpha included, with no blending. The clip is left off
// afterwards, so a caller that needs one sets it again.
void SdlRenderer::fillRect(const IntRect& rect, Color c) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (rect.empty()) return;
  SDL_SetRenderDrawColor(renderer_, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
  SDL_RenderFillRect(renderer_, &r);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (calls_) {
    SdlCall& k = calls_->emplace_back();
    k.kind = SdlCall::Kind::Clip;  // fillRect draws unclipped
    SdlCall& f = calls_->emplace_back();
    f.kind = SdlCall::Kind::Fill;
    f.whole = true;
    f.rect = r;
    f.color = {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    f.blend = SDL_BLENDMODE_NONE;
  }
}

void SdlRenderer::setClip(const IntRect* clip) {
  if (!clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (calls_) calls_->emplace_back().kind = SdlCall::Kind::Clip;
    return;
  }
  // Negative sizes count as zero. Such a clip becomes a single pixel beyond the top left corner,
  // where nothing visible is drawn.
  SDL_Rect r{clip->x, clip->y, std::max(clip->w, 0), std::max(clip->h, 0)};
  if (r.w == 0 || r.h == 0) r = {-2, -2, 1, 1};  // an empty clip hides everything
  SDL_RenderSetClipRect(renderer_, &r);
  if (calls_) {
    SdlCall& k = calls_->emplace_back();
    k.kind = SdlCall::Kind::Clip;
    k.clipped = true;
    k.rect = r;
  }
}

SDL_Surface* SdlRenderer::makeCopy(Tex& t, const IntRect& src, int dw, int dh, uint32_t tint) {
  void* pixels = nullptr;
  int pitch = 0;
  // The pixel pointer is valid only until the unlock. The surface made from it merely borrows that
  // memory, so freeing it leaves the texture intact, but this must happen before the texture is
  // unlocked.
  if (SDL_LockTexture(t.texture, nullptr, &pixels, &pitch) != 0) return nullptr;
  SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormatFrom(pixels, t.w, t.h, 32, pitch, kFormat);
  SDL_Surface* out = nullptr;
  if (whole) {
    SDL_Rect from{src.x, src.y, src.w, src.h};
    out = stretch(whole, from, dw, dh);
    SDL_FreeSurface(whole);
  }
  SDL_UnlockTexture(t.texture);
  // Tinting comes after scaling, so when a picture shrinks only the smaller result is walked.
  if (out) bakeTint(out, tint);
  return out;
}

// Returns null when there is no copy to use, and drawQuad then draws the original texture. A copy
// belongs to scaled_ and may be evicted by the next call, so use it at once.
const SdlRenderer::Scaled* SdlRenderer::scaledCopy(TextureId id, Tex& t, const IntRect& src, int dw, int dh, uint32_t tint) {
  ScaledKey key{id, src.x, src.y, src.w, src.h, dw, dh, tint};
  if (auto it = scaled_.find(key); it != scaled_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  // A picture that appears holds still, and gets its copy at once; one drawn at another size
  // (or tint) in the frame before is animating, and gets a copy only once a size is seen in two
  // frames running.
  Seen& seen = regions_[RegionKey{id, src.x, src.y, src.w, src.h}];
  // Only the first draw of a frame moves these marks, so two sizes drawn in one frame are judged
  // alike. Cache hits return earlier and leave them alone: a picture long at rest gets a copy at
  // once for its first new size, and counts as animating from the next.
  if (seen.last != frame_ + 1) {
    seen.before = seen.last;
    seen.last = frame_ + 1;  // frames counted from 1 here: 0 is "never"
  }
  bool animating = seen.before != 0 && seen.before == frame_;  // drawn in the frame before, at another size
  if (animating) {
    auto [cand, fresh] = candidates_.try_emplace(key, frame_);
    // Say a new size is first seen in frame 11: it is noted and gets no copy. Seen again in frame
    // 12, it passes both tests and is built. If it next appears in frame 14, 11 + 1 is less than
    // 14 and the wait starts over.
    if (fresh || cand->second + 1 < frame_) {
      cand->second = frame_;
      return nullptr;
    }
    // A second draw within the same frame does not count as a second frame.
    if (cand->second == frame_) return nullptr;
    candidates_.erase(cand);
  }
  size_t bytes = static_cast<size_t>(dw) * dh * 4;
  // One copy may take a quarter of the budget, 24 MiB: 2508x2508 still fits and 2509x2509 does
  // not. This also means the eviction below can always make enough room.
  if (bytes > kScaledBudget / 4) return nullptr;
  while (scaledBytes_ + bytes > kScaledBudget && !scaled_.empty()) {
    // The copy unused for longest goes first. It is found by a full scan, which runs only when the
    // budget is full.
    auto oldest = scaled_.begin();
    for (auto it = scaled_.begin(); it != scaled_.end(); ++it)
      if (it->second.lastUsed < oldest->second.lastUsed) oldest = it;
    scaledBytes_ -= oldest->second.bytes;
    SDL_DestroyTexture(oldest->second.texture);
    scaled_.erase(oldest);
  }
  SDL_Surface* s = makeCopy(t, src, dw, dh, tint);
  if (!s) return nullptr;
  // Opacity is measured on the copy, since an opaque region may come from a picture that is
  // transparent elsewhere; it can then be drawn without blending.
  bool opaque = allOpaque(s->pixels, s->w, s->h, s->pitch);
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (!tex) return nullptr;
  auto& entry = scaled_[key] = {tex, frame_, bytes, opaque};
  // Bytes are counted only once the entry exists, so scaledBytes_ stays the sum over scaled_. Code
  // that erases an entry has to subtract its bytes.
  scaledBytes_ += bytes;
  return &entry;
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
  // These notes carry the id as well; kept, they could make a new texture under the same id look
  // like an animating one.
  std::erase_if(candidates_, [id](const auto& kv) { return kv.first.texture == id; });
  std::erase_if(regions_, [id](const auto& kv) { return kv.first.texture == id; });
}

void SdlRenderer::takeStandIns(std::vector<IntRect>& out) {
  out.clear();
  // The areas pile up in drawQuad until they are taken; endFrame does not clear them. The swap
  // also leaves the caller's old storage for the next round.
  std::swap(out, standIns_);
}

void SdlRenderer::endFrame() {
  ++frame_;
  freeIds_.insert(freeIds_.end(), retiredIds_.begin(), retiredIds_.end());
  retiredIds_.clear();
  // The sweep runs every 30 frames, so an idle copy goes between 121 and 150 frames after its last
  // use.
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
  // scaledCopy cares only about the frame just before, so dropping older notes changes no
  // decision. In regions_ frames count from 1, hence the extra 1 on the right in the next line.
  std::erase_if(candidates_, [this](const auto& kv) { return kv.second + 2 < frame_; });
  std::erase_if(regions_, [this](const auto& kv) { return kv.second.last + 2 < frame_ + 1; });
}

void SdlRenderer::drawQuad(const QuadDraw& q) {
  if (q.dst.w <= 0 || q.dst.h <= 0 || q.tint.a <= 0) return;
  SDL_FRect dst{q.dst.x, q.dst.y, q.dst.w, q.dst.h};
  Tex* t = find(q.texture);
  if (!t) {
    // Texture 0 asks for a plain coloured rectangle; any other id without a texture draws nothing.
    if (q.texture != 0) return;
    SDL_SetRenderDrawColor(renderer_, byte(q.tint.r), byte(q.tint.g), byte(q.tint.b), byte(q.tint.a));
    if (q.angle == 0) {
      // An opaque colour replaces: the plain fill, not the blending one.
      if (byte(q.tint.a) == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_RenderFillRectF(renderer_, &dst);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      if (calls_) {
        SdlCall& f = calls_->emplace_back();
        f.kind = SdlCall::Kind::Fill;
        f.dst = dst;
        f.color = {byte(q.tint.r), byte(q.tint.g), byte(q.tint.b), byte(q.tint.a)};
        f.blend = byte(q.tint.a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
      }
    } else {
      // A rotated plain rectangle: two triangles.
      float rad = q.angle * 3.14159265f / 180.0f, c = std::cos(rad), s = std::sin(rad);
      SDL_Color col{byte(q.tint.r), byte(q.tint.g), byte(q.tint.b), byte(q.tint.a)};
      SDL_Vertex v[4];
      float cx = q.dst.x + q.center.x, cy = q.dst.y + q.center.y;
      float xs[4] = {q.dst.x, q.dst.x + q.dst.w, q.dst.x + q.dst.w, q.dst.x};
      float ys[4] = {q.dst.y, q.dst.y, q.dst.y + q.dst.h, q.dst.y + q.dst.h};
      for (int i = 0; i < 4; ++i) {
        // The centre is measured from the quad's top left corner. With y pointing down, a positive
        // angle turns clockwise: at 90 degrees a corner 10 to the right of the centre moves to 10
        // below it.
        float dx = xs[i] - cx, dy = ys[i] - cy;
        v[i] = {{cx + dx * c - dy * s, cy + dx * s + dy * c}, col, {0, 0}};
      }
      int idx[6] = {0, 1, 2, 0, 2, 3};
      SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
      if (calls_) {
        SdlCall& g = calls_->emplace_back();
        g.kind = SdlCall::Kind::Geometry;
        g.vertices.assign(v, v + 4);
        g.indices.assign(idx, idx + 6);
      }
    }
    return;
  }
  SDL_Texture* tex = t->texture;
  // The source snaps to whole texels, so one narrower or lower than half a texel rounds to zero
  // and is not drawn.
  SDL_Rect src{static_cast<int>(std::floor(q.src.x)), static_cast<int>(std::floor(q.src.y)),
                static_cast<int>(std::lround(q.src.w)), static_cast<int>(std::lround(q.src.h))};
  if (src.w <= 0 || src.h <= 0) return;
  SDL_Rect* srcp = &src;
  bool opaque = t->opaque;
  uint32_t tint = rgbOf(q.tint);
  if (prescale_ && t->readable && q.angle == 0) {
    // Software blending of a scaled texture samples the nearest texel each time: draw a copy
    // scaled once with filtering instead (also much faster). A constant tint is baked into the
    // copy, so the blit is a plain one rather than SDL's slow colour-modulating blitter.
    int dw = static_cast<int>(std::lround(q.dst.w)), dh = static_cast<int>(std::lround(q.dst.h));
    bool scaled = dw != src.w || dh != src.h;
    if (!scaled) {
      // The software renderer cuts float rectangles to whole pixels, width and all: a picture
      // at its own size a hair short of it (339.99997 pixels) would go through the stretching
      // blitter, blurred and slow. It lands on whole pixels at its own size instead.
      dst = {std::round(dst.x), std::round(dst.y), static_cast<float>(src.w), static_cast<float>(src.h)};
    }
    uint32_t bake = bakeTints_ ? tint : kWhite;
    // A copy is needed only for another size or a baked tint. An untinted picture at its own size
    // is blitted straight from its texture.
    if ((scaled || bake != kWhite) && dw > 0 && dh > 0) {
      if (const Scaled* copy = scaledCopy(q.texture, *t, {src.x, src.y, src.w, src.h}, scaled ? dw : src.w, scaled ? dh : src.h, bake)) {
        tex = copy->texture;
        opaque = copy->opaque;
        // The copy holds nothing but the region, so all of it is drawn.
        srcp = nullptr;
        // The tint is already in the pixels and must not be applied twice. Alpha is not baked; it
        // is still applied below, so fading a picture needs no new copies.
        if (bake != kWhite) tint = kWhite;
        if (scaled) {
          dst.x = std::round(dst.x);
          dst.y = std::round(dst.y);
          dst.w = static_cast<float>(dw);
          dst.h = static_cast<float>(dh);
        }
      } else if (scaled) {
        // This area gets the unfiltered texture for now and is noted for takeStandIns. A missing
        // copy that was only for a tint is not noted, because colour modulation gives the same
        // pixels.
        standIns_.push_back(boundsOf(dst));
      }
    }
  }
  Uint8 alpha = byte(q.tint.a);
  // SDL keeps these settings on the texture, so each draw sets them all or it would inherit those
  // of the draw before.
  SDL_SetTextureColorMod(tex, (tint >> 16) & 255, (tint >> 8) & 255, tint & 255);
  SDL_SetTextureAlphaMod(tex, alpha);
  // An opaque picture at full alpha covers what is under it: a copy, not a blend.
  SDL_SetTextureBlendMode(tex, opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
  SDL_FPoint center{q.center.x, q.center.y};
  if (q.angle == 0 && flip == 0) SDL_RenderCopyF(renderer_, tex, srcp, &dst);
  else SDL_RenderCopyExF(renderer_, tex, srcp, &dst, q.angle, &center, static_cast<SDL_RendererFlip>(flip));
  if (calls_) {
    SdlCall& k = calls_->emplace_back();
    k.kind = SdlCall::Kind::Copy;
    // This is the texture really drawn, perhaps a pre-scaled copy. The pointer is stale once
    // eviction, the idle sweep or destroyTexture removes that texture.
    k.texture = tex;
    k.hasSrc = srcp != nullptr;
    if (srcp) k.src = *srcp;
    k.dst = dst;
    k.color = {static_cast<Uint8>((tint >> 16) & 255), static_cast<Uint8>((tint >> 8) & 255), static_cast<Uint8>(tint & 255), alpha};
    k.blend = opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    k.ex = !(q.angle == 0 && flip == 0);
    k.angle = q.angle;
    k.center = center;
    k.flip = static_cast<SDL_RendererFlip>(flip);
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
    // Colour and alpha come from the vertices here, so whatever an earlier quad left on the
    // texture is reset. Blending stays on even for an opaque picture, since a vertex may be
    // translucent.
    SDL_SetTextureColorMod(t->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(t->texture, 255);
    SDL_SetTextureBlendMode(t->texture, SDL_BLENDMODE_BLEND);
  }
  // Vertices left over after the last full triangle are ignored: 8 draw two triangles. An id
  // without a texture gives plain coloured ones.
  SDL_RenderGeometry(renderer_, t ? t->texture : nullptr, v.data(), count - count % 3, nullptr, 0);
  if (calls_) {
    SdlCall& g = calls_->emplace_back();
    g.kind = SdlCall::Kind::Geometry;
    g.texture = t ? t->texture : nullptr;
    g.vertices.assign(v.begin(), v.begin() + (count - count % 3));
  }
}

std::optional<Image> SdlRenderer::readPixels(const IntRect& rect) {
  int tw = targetWidth(), th = targetHeight();
  // A rectangle partly outside is refused, not cut down, so a returned image has exactly the size
  // asked for.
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
  // The first closed slot is used again. Unlike a texture's, a closed font's id can come back
  // within the same frame, so callers must drop it when they close it.
  for (size_t i = 0; i < fonts_.size(); ++i)
    if (!fonts_[i]) {
      fonts_[i] = f;
      return static_cast<FontId>(i + 1);
    }
  fonts_.push_back(f);
  return static_cast<FontId>(fonts_.size());
}

void SdlRenderer::closeFont(FontId id) {
  // Closing 0, an unknown id or an already empty slot does nothing.
  if (id == 0 || id > fonts_.size() || !fonts_[id - 1]) return;
  TTF_CloseFont(fonts_[id - 1]);
  fonts_[id - 1] = nullptr;
}

namespace {
TTF_Font* fontOf(const std::vector<_TTF_Font*>& fonts, FontId id) {
  // A closed font's slot holds null, so callers need only one test for every kind of bad id.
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
  // A failure is only logged, and the font stays usable without the script setting.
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
  // SDL_ttf gives the descent as a negative number below the baseline; it is negated, so -5 is
  // reported as 5.
  return {TTF_FontAscent(f), -TTF_FontDescent(f), TTF_FontLineSkip(f)};
}

int SdlRenderer::measureText(FontId id, std::string_view utf8) {
  TTF_Font* f = fontOf(fonts_, id);
  if (!f || utf8.empty()) return 0;
  // SDL_ttf wants a string that ends in a zero byte, which a string_view does not promise, hence
  // the copy.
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
  // The text is drawn in white with its shape in the alpha channel, so one image can take any
  // colour through the tint of the quad that shows it.
  SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surf) return img;
  img.width = surf->w;
  img.height = surf->h;
  img.rgba.resize(static_cast<size_t>(surf->w) * surf->h * 4);
  // The surface's rows may be padded; the image's are packed at width * 4 bytes, as createTexture
  // expects.
  SDL_ConvertPixels(surf->w, surf->h, surf->format->format, surf->pixels, surf->pitch, SDL_PIXELFORMAT_RGBA32,
                    img.rgba.data(), surf->w * 4);
  SDL_FreeSurface(surf);
  return img;
}

}  // namespace eng
