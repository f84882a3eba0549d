/*
 * Turns a camera's view into a draw list and plays that list into a texture, and converts points
 * between screen and world. Both render calls go through recordFor, which fills the list by way of
 * record, and then drawInto, which executes it on the renderer. World y runs up while the target's
 * rows run down, so record flips y, whereas the point conversions keep a lower-left origin. The
 * scale is the view height divided by twice orthographicSize, on both axes.
 */
#include "engine/render/Camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/internal/Quads.hpp"
#include "engine/render/internal/WorldIndex.hpp"

namespace eng {

// ---------------------------------------------------------------- render texture

RenderTexture::RenderTexture(int width, int height) : width_(width), height_(height) {
  // Without a renderer texture_ stays 0 and valid() is false, which the render calls and
  // ReadPixels check.
  Graphics& g = Graphics::of(World::current());
  if (g.renderer) texture_ = g.renderer->createTarget(width, height);
}

RenderTexture::~RenderTexture() {
  // The object may be destroyed when no world is current; there is then no renderer to hand the
  // texture back to.
  World* w = World::currentOrNull();
  if (!w || !texture_) return;
  Graphics& g = Graphics::of(*w);
  if (g.renderer) g.renderer->destroyTexture(texture_);
}

std::optional<Image> RenderTexture::ReadPixels(const IntRect& r) const {
  Graphics& g = Graphics::of(World::current());
  if (!g.renderer || !texture_) return std::nullopt;
  // A rectangle reaching outside the texture is refused, not clipped. In a texture 100 high, y 10
  // with h 20 starts at row 70 from the top.
  if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > width_ || r.y + r.h > height_) return std::nullopt;
  TextureId before = g.renderer->target();
  g.renderer->setTarget(texture_);
  // Lower-left origin to the renderer's top-left rows.
  auto img = g.renderer->readPixels({r.x, height_ - r.y - r.h, r.w, r.h});
  g.renderer->setTarget(before);
  return img;
}

// ---------------------------------------------------------------- camera

void Camera::Describe(TypeBuilder<Camera>& t) {
  t.field("orthographicSize", &Camera::orthographicSize);
  t.field("backgroundColor", &Camera::backgroundColor);
  t.field("clearBackground", &Camera::clearBackground);
  t.field("depth", &Camera::depth);
  t.field("cullingMask", &Camera::cullingMask);
}

Camera* Camera::main() {
  World* w = World::currentOrNull();
  if (!w) return nullptr;
  Camera* first = nullptr;
  detail::WorldContents found;
  detail::CollectWorld(*w, found);
  for (Camera* c : found.cameras) {
    if (c->gameObject()->tag == "MainCamera") return c;
    if (!first) first = c;
  }
  return first;
}

namespace {
void viewSize(int& w, int& h) {
  // One missing dimension replaces both: 800 x 0 becomes the full screen size, not 800 by the
  // screen's height.
  if (w > 0 && h > 0) return;
  Graphics& g = Graphics::of(World::current());
  w = g.screenWidth;
  h = g.screenHeight;
}
}  // namespace

float Camera::pixelsPerUnitOnScreen(int viewH) const {
  int w = 0;
  if (viewH <= 0) viewSize(w, viewH);
  // A height of 600 with size 3 gives 100 pixels per unit. The fallback of 1 keeps
  // ScreenToWorldPoint from dividing by zero.
  return orthographicSize > 0 ? viewH / (2 * orthographicSize) : 1.0f;
}

Vec3 Camera::ScreenToWorldPoint(Vec2 s, int vw, int vh) const {
  viewSize(vw, vh);
  float k = pixelsPerUnitOnScreen(vh);
  Vec3 cam = gameObject()->position();
  // In an 800 x 600 view with size 3 and the camera at the origin, screen (500, 300) gives world
  // (1, 0). The z is always 0, whatever the camera's own.
  return {cam.x + (s.x - vw / 2.0f) / k, cam.y + (s.y - vh / 2.0f) / k, 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 p, int vw, int vh) const {
  viewSize(vw, vh);
  float k = pixelsPerUnitOnScreen(vh);
  Vec3 cam = gameObject()->position();
  return {vw / 2.0f + (p.x - cam.x) * k, vh / 2.0f + (p.y - cam.y) * k};
}

namespace {

struct Layer {
  const SpriteRenderer* r;
  float z;
  size_t order;
};

float worldRotation(const GameObject* g) {
  float rot = 0;
  for (; g; g = g->parent()) rot += g->transform.localRotation;
  return rot;
}

}  // namespace

// Works in three passes: filter the sprites, sort them back to front, then append their quads. It
// only records; the renderer's target is not touched here.
void Camera::record(DrawList& out, int w, int h, bool clear, const std::vector<const SpriteRenderer*>* given) const {
  World& world = gameObject()->world();
  Graphics& g = Graphics::of(world);
  if (clear && clearBackground) {
    QuadDraw bg;
    bg.dst = {0, 0, float(w), float(h)};
    bg.tint = backgroundColor;
    out.quad(bg);
  }
  // Declared outside the if because given may point into it until the filtering is done.
  detail::WorldContents found;
  if (!given) {
    detail::CollectWorld(world, found);
    given = &found.layers;
  }
  thread_local std::vector<Layer> layers;  // kept from frame to frame: a frame allocates none
  layers.clear();
  size_t order = 0;
  for (const SpriteRenderer* r : *given) {
    const GameObject* go = r->gameObject();
    if (!r->sprite || r->color.a <= 0) continue;
    // The & 31 keeps the shift within an int's 32 bits. A mask of 5 draws layers 0 and 2.
    if (!(cullingMask & (1 << (go->layer & 31)))) continue;
    layers.push_back({r, go->position().z, order++});
  }
  // Later entries cover earlier ones, so a lower sortingOrder goes first, then a larger z.
  // std::sort does not keep equal elements in place, hence the scene order as the last key;
  // without it, ties could flicker.
  std::sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
    if (a.r->sortingOrder != b.r->sortingOrder) return a.r->sortingOrder < b.r->sortingOrder;
    if (a.z != b.z) return a.z > b.z;
    return a.order < b.order;
  });
  float k = orthographicSize > 0 ? h / (2 * orthographicSize) : 1.0f;
  Vec3 cam = gameObject()->position();
  for (const Layer& l : layers) {
    const SpriteRenderer& r = *l.r;
    const SpriteAsset& a = *r.sprite.asset();
    TextureId tex = g.textureOf(r.sprite);
    if (!tex) continue;
    const GameObject* go = r.gameObject();
    Vec3 p = go->position();
    Vec3 s = go->lossyScale();
    float ppu = a.pixelsPerUnit;
    float sx = std::abs(s.x), sy = std::abs(s.y);
    // A negative scale mirrors too, so flipX together with a negative x scale cancels out. The
    // sizes use the absolute scale.
    bool flipX = r.flipX != (s.x < 0), flipY = r.flipY != (s.y < 0);
    float px = w / 2.0f + (p.x - cam.x) * k, py = h / 2.0f - (p.y - cam.y) * k;  // the pivot on the target
    if (r.drawMode == SpriteDrawMode::Simple) {
      // Distance from the pivot to the drawn left edge, in world units. With width 100, pivot 20
      // and 100 pixels per unit it is 0.2, or 0.8 when flipped, so the pivot stays put while the
      // picture mirrors around it.
      float left = (flipX ? a.rect.w - a.pivot.x : a.pivot.x) / ppu;
      float top = (flipY ? a.rect.h - a.pivot.y : a.pivot.y) / ppu;
      QuadDraw q;
      q.texture = tex;
      q.src = {float(a.rect.x), float(a.rect.y), float(a.rect.w), float(a.rect.h)};
      q.dst = {px - left * sx * k, py - top * sy * k, a.rect.w / ppu * sx * k, a.rect.h / ppu * sy * k};
      q.tint = r.color;
      q.flipX = flipX;
      q.flipY = flipY;
      q.angle = -worldRotation(go);
      // Relative to the quad's own corner, so that the rotation turns about the pivot.
      q.center = {px - q.dst.x, py - q.dst.y};
      // The test uses the unrotated rectangle. A rotated sprite may still reach into view, so it
      // is drawn regardless.
      if (q.dst.x > w || q.dst.y > h || q.dst.x + q.dst.w < 0 || q.dst.y + q.dst.h < 0) {
        if (q.angle == 0) continue;  // off screen
      }
      out.quad(q);
      continue;
    }
    // Tiled and sliced cover `size`, placed by the sprite's pivot.
    float pnx = a.rect.w > 0 ? a.pivot.x / a.rect.w : 0.5f, pny = a.rect.h > 0 ? a.pivot.y / a.rect.h : 0.5f;
    // Here the extent comes from the renderer's size in world units, not from the picture's
    // pixels.
    float aw = r.size.x * sx * k, ah = r.size.y * sy * k;
    FRect dst{px - pnx * aw, py - pny * ah, aw, ah};
    if (r.drawMode == SpriteDrawMode::Tiled) {
      detail::appendTiled(out, tex, a.rect, dst, a.rect.w / ppu * sx * k, a.rect.h / ppu * sy * k, r.color);
    } else {
      detail::appendSliced(out, tex, a.rect, a.border, dst, sx * k / ppu, r.color);
    }
  }
}

void Camera::Render(RenderTexture& target) {
  Graphics& g = Graphics::of(world());
  if (!g.renderer || !target.valid()) return;
  DrawList list;
  recordFor(target, list);
  drawInto(target, list);
}

bool Camera::RenderWhenReady(RenderTexture& target) {
  Graphics& g = Graphics::of(world());
  if (!g.renderer || !target.valid()) return false;
  DrawList list;
  // Recording inside this bracket collects the pictures still to be decoded. The end call must
  // follow before any return.
  g.beginDeferredDecodes();
  recordFor(target, list);
  auto missing = g.endDeferredDecodes();
  if (!missing.empty()) {
    // Giving up here leaves the target untouched, and the caller asks again. Otherwise the decodes
    // are finished on the spot and the view is recorded anew; recordFor clears the list first, so
    // nothing is doubled.
    if (g.pictureHoldSeconds > 0 || Graphics::waitingElsewhere(missing)) return false;
    g.finishDecodes(missing);
    recordFor(target, list);  // now with the pictures it waited for
  }
  drawInto(target, list);
  return true;
}

void Camera::recordFor(const RenderTexture& target, DrawList& list) const {
  list.clear();
  // The background travels as the list's clear colour, so record is told not to add a background
  // quad as well.
  list.clearColor = clearBackground ? backgroundColor : Color::clear();
  record(list, target.width(), target.height(), false);
}

// Callers check the renderer and the target first, since the renderer is dereferenced unchecked.
// The previous target is restored, so a capture can take place in the middle of other drawing.
void Camera::drawInto(RenderTexture& target, const DrawList& list) const {
  Renderer& r = *Graphics::of(world()).renderer;
  TextureId before = r.target();
  r.setTarget(target.texture());
  list.execute(r);
  r.setTarget(before);
}

ENG_COMPONENT(Camera)

}  // namespace eng
