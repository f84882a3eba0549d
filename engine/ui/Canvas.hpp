#pragma once
// Screen-space canvases and rect layout.
//
// A Canvas covers the whole screen; with a CanvasScaler its size in reference pixels is the
// screen size divided by the scale, where scale = (1 - m) * (W / refW) + m * (H / refH): the
// plain linear blend of the width and height ratios (m = matchWidthOrHeight). Canvases draw
// over the cameras by sortingOrder; inside one, later siblings draw on top of earlier ones.
//
// Layout: for each child, anchors are fractions of the parent's rect, the pivot a fraction of its
// own; size = anchor span + sizeDelta; the pivot sits at lerp(anchorMin, anchorMax, pivot) +
// anchoredPosition. Objects without a rect fill their parent. localScale scales around the pivot.
// The layout fills RectTransform::computed with the rect as shown, in canvas reference pixels
// with the origin at the canvas' lower-left corner.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Reflect.hpp"

namespace eng {
class World;
}

namespace eng::ui {

class Canvas : public Component {
 public:
  int sortingOrder = 0;
  // A canvas inside another one draws with its own sortingOrder only when this is set.
  bool overrideSorting = false;

  static void Describe(TypeBuilder<Canvas>& t);
};

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;  // 0: width decides, 1: height decides
  // Expand: the canvas keeps at least the reference size both ways (the smaller of the two
  // ratios decides), so a taller phone gets more height and a tablet more width, and nothing
  // laid out for the reference falls off the screen. Otherwise matchWidthOrHeight blends.
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1 };
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float scaleFactor = 1;         // ConstantPixelSize

  static void Describe(TypeBuilder<CanvasScaler>& t);
  // The scale for a screen of w x h pixels.
  float scaleFor(int w, int h) const;
};

// Fades and gates a whole subtree: alpha multiplies, interactable and blocksRaycasts apply to
// every widget below (and-ed with outer groups).
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  static void Describe(TypeBuilder<CanvasGroup>& t);
};

// Components that place their children (grids): called by the layout before the children are
// laid out, with the object's own rect size.
class LayoutGroup : public Component {
 public:
  virtual void SetLayout(GameObject* self, Vec2 ownSize) = 0;
};

// Clips everything below its object (not the object's own picture) to the object's rect.
class RectMask : public Component {
 public:
  static void Describe(TypeBuilder<RectMask>&) {}
};

// The scale of the canvas an object belongs to on the current screen (1 without a scaler).
float CanvasScaleOf(const GameObject* object);
// The canvas an object belongs to (its nearest Canvas ancestor that is a root canvas).
GameObject* RootCanvasOf(const GameObject* object);

// Lays out every canvas now (the frame does this before drawing; code may call it after moving
// things to read fresh rects).
void LayoutNow(World& world);
// The object's rect size in its own units (before any localScale), from the parent chain.
Vec2 LocalSize(const GameObject* object);

// Converts between canvas reference pixels (lower-left origin) and screen pixels (lower-left origin).
Vec2 CanvasToScreen(const GameObject* anyInCanvas, Vec2 canvasPoint);
Vec2 ScreenToCanvas(const GameObject* anyInCanvas, Vec2 screenPoint);

}  // namespace eng::ui

#include "engine/render/EnumField.hpp"
ENG_ENUM_FIELD(eng::ui::CanvasScaler::ScaleMode, {"ConstantPixelSize", eng::ui::CanvasScaler::ScaleMode::ConstantPixelSize},
               {"ScaleWithScreenSize", eng::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize})
ENG_ENUM_FIELD(eng::ui::CanvasScaler::ScreenMatchMode,
               {"MatchWidthOrHeight", eng::ui::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight},
               {"Expand", eng::ui::CanvasScaler::ScreenMatchMode::Expand})
