#pragma once
// One walk over every canvas: lays out rects (filling RectTransform::computed) and visits each
// active object in drawing order with what applies to it (clip, canvas-group alpha and flags).
// Drawing, pointer raycasts and the script driver's taps all use it, so they agree.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/render/Renderer.hpp"

namespace eng {
class World;
}

namespace eng::ui {

class Canvas;
class CanvasScaler;
class CanvasGroup;
class RectMask;
class LayoutGroup;
class Graphic;
class Selectable;

// The UI components of one object (found once, see KindCache).
struct UiKinds {
  Canvas* canvas = nullptr;
  CanvasScaler* scaler = nullptr;
  CanvasGroup* group = nullptr;
  RectMask* mask = nullptr;
  Selectable* selectable = nullptr;
  std::vector<LayoutGroup*> layouts;
  std::vector<Graphic*> graphics;
  void add(Component* c);
};

// Canvas units (relative to the object's own pivot) to canvas reference pixels.
struct Affine {
  float sx = 1, sy = 1, tx = 0, ty = 0;
  Vec2 apply(Vec2 p) const { return {p.x * sx + tx, p.y * sy + ty}; }
};

struct NodeState {
  GameObject* object = nullptr;
  const UiKinds* kinds = nullptr;
  Affine toCanvas;
  Vec2 localMin, localMax;  // the rect around the pivot, own units
  float canvasScale = 1;    // screen pixels per canvas unit
  int screenH = 0;
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool clipped = false;
  IntRect clip;             // screen pixels, top-left origin
  float angle = 0;          // accumulated rotation, degrees counter-clockwise
  // The rect on the screen, pixels, top-left origin.
  FRect screenRect() const;
};

struct WalkVisitor {
  // A new drawing batch (a root canvas, or a nested one with its own sorting); returns its index.
  std::function<void(int batch, int sortingOrder)> beginBatch;
  std::function<void(int batch, const NodeState& node)> visit;
};

// Walks root canvases (in scene order) for a screen of w x h pixels. Batches are numbered in the
// order they start; the caller orders them by sortingOrder (stable).
void WalkCanvases(World& world, int w, int h, const WalkVisitor& visitor);

// The canvas scale for a screen size (1 without a scaler).
float ScaleOfCanvas(const GameObject* canvasObject, int w, int h);

}  // namespace eng::ui
