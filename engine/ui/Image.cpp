/*
 * Turns a UI image into quads or triangles on the draw list. record() drops images too faint to
 * see, finds the sprite's texture and rect, shrinks the target if the aspect must be kept, and
 * then takes one path: nine slices, a partial fill, or one plain quad. Radial fills go through
 * radial(), which builds a triangle fan with the help of boundary(). Screen y grows downwards
 * here, which decides the signs in the angle and fill code.
 */
#include "engine/ui/Image.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/render/internal/Quads.hpp"

namespace eng::ui {

void Image::Describe(TypeBuilder<Image>& t) {
  t.baseField<Graphic>("color", &Graphic::color);
  t.baseField<Graphic>("raycastTarget", &Graphic::raycastTarget);
  t.field("sprite", &Image::sprite);
  t.field("imageType", &Image::type);  // "type" names the component in scene files
  t.field("fillMethod", &Image::fillMethod);
  t.field("fillOrigin", &Image::fillOrigin);
  t.field("fillAmount", &Image::fillAmount);
  t.field("fillClockwise", &Image::fillClockwise);
  t.field("preserveAspect", &Image::preserveAspect);
  t.field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
}

// Size is the anchor span plus sizeDelta, so the anchors are collapsed to make sizeDelta the whole
// size. A sprite 200 pixels wide at 50 pixels per unit becomes 400 wide.
void Image::SetNativeSize() {
  if (!sprite) return;
  GameObject* go = gameObject();
  float k = 100.0f / sprite.pixelsPerUnit();
  go->hasRect = true;
  go->rect.sizeDelta = {sprite.width() * k, sprite.height() * k};
  go->rect.anchorMax = go->rect.anchorMin;
}

namespace {

// The boundary point of a w x h rect around c in direction theta (degrees clockwise from up).
Vec2 boundary(Vec2 c, float hw, float hh, float theta) {
  // The ray stops at whichever side it meets first. A direction parallel to a pair of sides never
  // meets them, so its distance is set huge: at 90 degrees with hw 50, tx is 50 and the point is
  // (c.x + 50, c.y).
  float rad = theta * 3.14159265f / 180.0f;
  float dx = std::sin(rad), dy = -std::cos(rad);
  float tx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e30f;
  float ty = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e30f;
  float t = std::min(tx, ty);
  return {c.x + dx * t, c.y + dy * t};
}

// Draws a pie slice as triangles fanned around the centre, cut at the rect's corners. `amount` is
// clamped to 0..1 and a negative sweep runs anticlockwise.
void radial(DrawList& out, TextureId tex, int pageW, int pageH, const IntRect& src, const FRect& dst, float amount,
            int origin, bool clockwise, const Color& tint) {
  static const float starts[4] = {180, 90, 0, 270};  // bottom, right, top, left
  float start = starts[std::clamp(origin, 0, 3)];
  float sweep = std::clamp(amount, 0.0f, 1.0f) * 360.0f * (clockwise ? 1.0f : -1.0f);
  Vec2 c{dst.x + dst.w / 2, dst.y + dst.h / 2};
  float hw = dst.w / 2, hh = dst.h / 2;
  // Corner directions split the sweep so every piece of boundary between two angles is straight.
  float cornerAngle = std::atan2(hw, hh) * 180.0f / 3.14159265f;
  float corners[4] = {cornerAngle, 180 - cornerAngle, 180 + cornerAngle, 360 - cornerAngle};
  std::vector<float> angles{0};
  for (float k : corners)
    for (float base : {-360.0f, 0.0f, 360.0f}) {
      // Angles are measured from the start in the direction of the sweep. The extra turns catch
      // corners past the wrap: from 270 clockwise, a corner at 45 counts as 405 and gives 135.
      float rel = (k + base - start) * (clockwise ? 1.0f : -1.0f);
      if (rel > 0 && rel < std::abs(sweep)) angles.push_back(rel);
    }
  angles.push_back(std::abs(sweep));
  // Corners were added out of order. For a square, starting at the top with amount 0.5, the list
  // is 0, 45, 135, 180, which makes three triangles.
  std::sort(angles.begin(), angles.end());
  // Maps a screen point to the same relative place in the sprite's rect, then to fractions of the
  // page.
  auto uv = [&](Vec2 p) {
    float fx = dst.w > 0 ? (p.x - dst.x) / dst.w : 0, fy = dst.h > 0 ? (p.y - dst.y) / dst.h : 0;
    return Vec2{(src.x + fx * src.w) / pageW, (src.y + fy * src.h) / pageH};
  };
  std::vector<Vertex> v;
  for (size_t i = 0; i + 1 < angles.size(); ++i) {
    float a0 = start + angles[i] * (clockwise ? 1.0f : -1.0f), a1 = start + angles[i + 1] * (clockwise ? 1.0f : -1.0f);
    Vec2 p0 = boundary(c, hw, hh, a0), p1 = boundary(c, hw, hh, a1);
    v.push_back({c, uv(c), tint});
    v.push_back({p0, uv(p0), tint});
    v.push_back({p1, uv(p1), tint});
  }
  if (!v.empty()) out.triangles(tex, v.data(), static_cast<uint32_t>(v.size()));
}

}  // namespace

void Image::record(const GraphicContext& ctx) {
  Color tint = drawColor(ctx.alpha);
  // An image this faint (a list's touch area, tinted FFFFFF01) moves no pixel by a whole level:
  // it still takes touches, but nothing is drawn for it.
  if (tint.a * 255.0f < 1.5f || ctx.screen.w <= 0 || ctx.screen.h <= 0) return;
  FRect dst = ctx.screen;
  TextureId tex = 0;
  IntRect src;
  if (sprite) {
    tex = ctx.graphics->textureOf(sprite);
    // A sprite whose texture is not available draws nothing, rather than a plain tinted box.
    if (!tex) return;
    src = sprite.asset()->rect;
    if (preserveAspect && src.w > 0 && src.h > 0) {
      // The smaller ratio fits both ways: a 100 x 50 sprite in a 200 x 200 target gets k = 2, so
      // it is 200 x 100 and sits 50 lower.
      float k = std::min(dst.w / src.w, dst.h / src.h);
      float w = src.w * k, h = src.h * k;
      dst = {dst.x + (dst.w - w) / 2, dst.y + (dst.h - h) / 2, w, h};
    }
  }
  if (type == Type::Sliced && sprite && sprite.hasBorder()) {
    // Screen pixels per border texel. The floor of 0.01 keeps a zero multiplier from dividing by
    // zero.
    float corner = ctx.scaleX * (100.0f / sprite.pixelsPerUnit()) / std::max(pixelsPerUnitMultiplier, 0.01f);
    detail::appendSliced(*ctx.out, tex, src, sprite.asset()->border, dst, corner, tint);
    return;
  }
  if (type == Type::Filled && fillAmount < 1) {
    float a = std::clamp(fillAmount, 0.0f, 1.0f);
    if (a <= 0) return;
    if (fillMethod == FillMethod::Radial360) {
      // A page size of 1 x 1 and a unit source rect keep the divisions in radial() valid when
      // there is no sprite.
      int pw = 1, ph = 1;
      if (tex) ctx.graphics->renderer->textureSize(tex, pw, ph);
      if (!tex) src = {0, 0, 1, 1};
      radial(*ctx.out, tex, pw, ph, src, dst, a, fillOrigin, fillClockwise, tint);
      return;
    }
    QuadDraw q;
    q.texture = tex;
    q.src = {float(src.x), float(src.y), float(src.w), float(src.h)};
    q.dst = dst;
    q.tint = tint;
    if (fillMethod == FillMethod::Horizontal) {
      // Target and source are cut by the same fraction, so the picture is uncovered, not squeezed:
      // at 0.25, a 200 pixel target shows 50 pixels. Origin 1 moves both cuts to the right end.
      q.dst.w = dst.w * a;
      q.src.w = src.w * a;
      if (fillOrigin == 1) {
        q.dst.x = dst.x + dst.w - q.dst.w;
        q.src.x = src.x + src.w - q.src.w;
      }
    } else {
      q.dst.h = dst.h * a;
      q.src.h = src.h * a;
      if (fillOrigin != 1) {  // from the bottom: keep the lower part
        q.dst.y = dst.y + dst.h - q.dst.h;
        q.src.y = src.y + src.h - q.src.h;
      }
    }
    ctx.out->quad(q);
    return;
  }
  // Reached by full fills and by sliced images without a border too. The centre is relative to
  // dst, so the quad turns about its own middle.
  QuadDraw q;
  q.texture = tex;
  q.src = {float(src.x), float(src.y), float(src.w), float(src.h)};
  q.dst = dst;
  q.tint = tint;
  q.angle = ctx.angle;
  q.center = {dst.w / 2, dst.h / 2};
  ctx.out->quad(q);
}

ENG_COMPONENT(Image)

}  // namespace eng::ui
