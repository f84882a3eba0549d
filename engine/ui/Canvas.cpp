/*
 * Turns canvas settings and the parent chain into scales and sizes. The outermost enabled Canvas
 * above an object decides its scale, and LocalSize and the two point conversions all start from
 * it. Results are computed on each call from the current screen size in Graphics, with no cache,
 * so they follow a resize at once.
 */
#include "engine/ui/Canvas.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/ui/internal/CanvasWalk.hpp"

namespace eng::ui {

void Canvas::Describe(TypeBuilder<Canvas>& t) {
  t.field("sortingOrder", &Canvas::sortingOrder);
  t.field("overrideSorting", &Canvas::overrideSorting);
}

void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& t) {
  t.field("uiScaleMode", &CanvasScaler::uiScaleMode);
  t.field("referenceResolution", &CanvasScaler::referenceResolution);
  t.field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
  t.field("screenMatchMode", &CanvasScaler::screenMatchMode);
  t.field("scaleFactor", &CanvasScaler::scaleFactor);
}

// For a 1080 x 1920 reference on a 1080 x 2400 screen the ratios are 1 and 1.25: Expand gives 1,
// while blending with m = 0.5 gives 1.125.
float CanvasScaler::scaleFor(int w, int h) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  const float byWidth = w / referenceResolution.x, byHeight = h / referenceResolution.y;
  if (screenMatchMode == ScreenMatchMode::Expand) return std::min(byWidth, byHeight);
  float m = matchWidthOrHeight;
  return (1 - m) * byWidth + m * byHeight;
}

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
  t.field("alpha", &CanvasGroup::alpha);
  t.field("interactable", &CanvasGroup::interactable);
  t.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  t.field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

GameObject* RootCanvasOf(const GameObject* object) {
  GameObject* found = nullptr;
  // The walk goes on to the top and overwrites found, so the outermost enabled canvas wins over
  // nested ones. The object itself counts too.
  for (const GameObject* p = object; p; p = p->parent())
    if (auto* c = p->GetComponent<Canvas>(); c && c->enabled()) found = const_cast<GameObject*>(p);
  return found;
}

float CanvasScaleOf(const GameObject* object) {
  GameObject* root = RootCanvasOf(object);
  if (!root) return 1;
  Graphics& g = Graphics::of(root->world());
  return ScaleOfCanvas(root, g.screenWidth, g.screenHeight);
}

void LayoutNow(World& world) {
  Graphics& g = Graphics::of(world);
  // Both callbacks do nothing: the walk is run just for the rects it computes.
  WalkVisitor v{[](int, int) {}, [](int, const NodeState&) {}};
  WalkCanvases(world, g.screenWidth, g.screenHeight, v);
}

Vec2 LocalSize(const GameObject* object) {
  if (!object) return {};
  GameObject* root = RootCanvasOf(object);
  if (!root) return object->hasRect ? object->rect.sizeDelta : Vec2{};
  if (object == root) {
    Graphics& g = Graphics::of(root->world());
    float s = ScaleOfCanvas(root, g.screenWidth, g.screenHeight);
    return {g.screenWidth / s, g.screenHeight / s};
  }
  Vec2 p = LocalSize(object->parent());
  if (!object->hasRect) return p;
  const RectTransform& r = object->rect;
  // A stretched child in a 1080 wide parent, with anchors 0 to 1 and sizeDelta -40, comes out 1040
  // wide.
  return (r.anchorMax - r.anchorMin) * p + r.sizeDelta;
}

Vec2 CanvasToScreen(const GameObject* any, Vec2 c) {
  float s = CanvasScaleOf(any);
  return c * s;
}

Vec2 ScreenToCanvas(const GameObject* any, Vec2 p) {
  float s = CanvasScaleOf(any);
  return {p.x / s, p.y / s};
}

ENG_COMPONENT(Canvas)
ENG_COMPONENT(CanvasScaler)
ENG_COMPONENT(CanvasGroup)
ENG_COMPONENT(RectMask)

}  // namespace eng::ui
