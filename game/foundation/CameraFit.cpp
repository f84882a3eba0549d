/*
 * Widens an orthographic camera on narrow screens and enlarges the listed background objects until
 * they cover the view. Apply runs on Awake and again in each LateUpdate, always starting from
 * remembered base values, so repeated runs do not add up.
 */
#include "game/foundation/CameraFit.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace game {

void CameraFit::Describe(eng::TypeBuilder<CameraFit>& t) {
  t.field("referenceAspect", &CameraFit::referenceAspect);
  t.field("fill", &CameraFit::fill);
}

// With a reference aspect of 0.5625 and a screen aspect of 0.45 the ratio is 1.25, so a base size
// of 5 becomes 6.25. A wider screen keeps the base size.
float CameraFit::FitSize(float baseSize, float referenceAspect, int w, int h) {
  if (w <= 0 || h <= 0 || referenceAspect <= 0) return baseSize;
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  return baseSize * std::max(1.0f, referenceAspect / aspect);
}

float CameraFit::CoverFactor(eng::Vec2 picture, eng::Vec2 view) {
  if (picture.x <= 0 || picture.y <= 0) return 1;
  // The larger ratio covers both directions, and the floor of 1 means a picture is never shrunk.
  return std::max({1.0f, view.x / picture.x, view.y / picture.y});
}

void CameraFit::Awake() { Apply(); }

// After the frame's own steps, so the picture drawn next (and any capture) sees the fitted size.
void CameraFit::LateUpdate() { Apply(); }

void CameraFit::Apply() {
  auto* cam = gameObject()->GetComponent<eng::Camera>();
  if (!cam) return;
  // Taken once, because the same camera field is overwritten below; reading it again would enlarge
  // it every frame.
  if (baseSize <= 0) baseSize = cam->orthographicSize;
  if (baseSize <= 0) return;
  const int w = eng::Screen::width(), h = eng::Screen::height();
  cam->orthographicSize = FitSize(baseSize, referenceAspect, w, h);
  if (!fill.empty() && w > 0 && h > 0) fillView(cam->orthographicSize, static_cast<float>(w) / static_cast<float>(h));
}

void CameraFit::fillView(float halfHeight, float aspect) {
  if (filled_.size() != fill.size()) filled_.assign(fill.size(), {});
  const eng::Vec3 camPos = gameObject()->position();
  for (size_t i = 0; i < fill.size(); ++i) {
    Filled& f = filled_[i];
    if (!f.object) {
      // An object not found yet is looked for again on the next run.
      f.object = world().Find(fill[i]);
      if (!f.object) continue;
      f.base = f.applied = f.object->transform.localScale;
    }
    eng::GameObject* go = f.object.get();
    // The owner may set its own scale again (a new background): that is the new base.
    if (go->transform.localScale != f.applied) f.base = go->transform.localScale;
    // The base scale goes back before measuring, otherwise lossyScale would include the last
    // enlargement.
    go->transform.localScale = f.base;
    f.applied = f.base;
    auto* r = go->GetComponent<eng::SpriteRenderer>();
    if (!r || !r->sprite || !go->activeInHierarchy()) continue;
    const eng::SpriteAsset& a = *r->sprite.asset();
    const eng::Vec3 s = go->lossyScale();
    const eng::Vec2 size = r->drawMode == eng::SpriteDrawMode::Simple
                               ? eng::Vec2{a.rect.w / a.pixelsPerUnit, a.rect.h / a.pixelsPerUnit}
                               : r->size;
    // Twice the distance from the picture's centre to the view's farthest edge, each way.
    const eng::Vec3 p = go->position();
    // With half height 5, aspect 0.5 and a picture 1 unit to the side, the needed width is 2 *
    // (2.5 + 1) = 7.
    const eng::Vec2 view{2 * (halfHeight * aspect + std::abs(p.x - camPos.x)),
                         2 * (halfHeight + std::abs(p.y - camPos.y))};
    const float k = CoverFactor({size.x * std::abs(s.x), size.y * std::abs(s.y)}, view);
    // The small margin ignores rounding noise.
    if (k > 1.0001f) {
      go->transform.localScale = {f.base.x * k, f.base.y * k, f.base.z};
      f.applied = go->transform.localScale;
    }
  }
}

}  // namespace game

ENG_COMPONENT_NAMED(game::CameraFit, CameraFit)
