#pragma once
// Scroll views. The content (a child of the viewport) moves under the viewport by dragging,
// with inertia after the release, by the mouse wheel, or by code through the normalised
// positions: verticalNormalizedPosition 1 shows the top of the content, 0 its bottom;
// horizontalNormalizedPosition 0 shows its left edge. Elastic content springs back when pulled
// past an edge; clamped content stops there. Content that fits the viewport reads as 1 (top).
//
// A Scrollbar's value follows the view (1 = top for the usual bottom-to-top bar) and setting
// its value by code, or dragging its handle, scrolls the view.
#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/input/PointerHandler.hpp"
#include "engine/render/EnumField.hpp"

namespace eng::ui {

class Scrollbar : public Component, public PointerDownHandler, public DragHandler {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
  Ref<GameObject> handleRect;  // the handle, a child of the bar's sliding area
  Direction direction = Direction::BottomToTop;
  float value = 1;  // 0..1
  float size = 0.2f;  // the handle's share of the bar, 0..1
  bool interactable = true;

  static void Describe(TypeBuilder<Scrollbar>& t);
  bool dragging() const { return dragging_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

 protected:
  void LateUpdate() override;  // places the handle

 private:
  void valueFromPointer(const PointerEventData& e);
  bool dragging_ = false;
};

class ScrollRect : public Component, public PointerDownHandler, public DragHandler, public ScrollHandler {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
  Ref<GameObject> content;
  Ref<GameObject> viewport;  // default: this object
  bool horizontal = false;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;  // the share of the speed left after one second
  float scrollSensitivity = 40;     // canvas units per wheel notch
  Ref<Scrollbar> verticalScrollbar;
  Ref<Scrollbar> horizontalScrollbar;

  static void Describe(TypeBuilder<ScrollRect>& t);

  float verticalNormalizedPosition() const;
  void setVerticalNormalizedPosition(float v);
  float horizontalNormalizedPosition() const;
  void setHorizontalNormalizedPosition(float v);
  Vec2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }
  bool moving() const;

  void OnPointerDown(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

 protected:
  void LateUpdate() override;

 private:
  struct Bounds {
    Vec2 viewSize;        // viewport size, own units
    Vec2 contentMin, contentSize;  // content rect in viewport units, origin at the viewport's lower-left
    float unitsPerPixel;  // viewport units per screen pixel
    bool ok = false;
  };
  Bounds bounds() const;
  Vec2 overflow(const Bounds& b, Vec2 extraOffset) const;  // how far past the edges, viewport units
  void moveContent(Vec2 delta);                            // viewport units
  float normalized(int axis) const;
  void setNormalized(int axis, float v);
  void syncScrollbars();

  bool dragging_ = false;
  Vec2 velocity_;
  Vec2 lastContentPos_;
  Vec2 dragStartContent_;
  Vec2 dragStartPointer_;
  float pushedV_ = -1, pushedH_ = -1;  // what was last written to the scrollbars
};

}  // namespace eng::ui

ENG_ENUM_FIELD(eng::ui::ScrollRect::MovementType, {"Unrestricted", eng::ui::ScrollRect::MovementType::Unrestricted},
               {"Elastic", eng::ui::ScrollRect::MovementType::Elastic}, {"Clamped", eng::ui::ScrollRect::MovementType::Clamped})
ENG_ENUM_FIELD(eng::ui::Scrollbar::Direction, {"LeftToRight", eng::ui::Scrollbar::Direction::LeftToRight},
               {"RightToLeft", eng::ui::Scrollbar::Direction::RightToLeft}, {"BottomToTop", eng::ui::Scrollbar::Direction::BottomToTop},
               {"TopToBottom", eng::ui::Scrollbar::Direction::TopToBottom})
