#pragma once
// What a component implements to receive pointer presses, clicks, drags and wheel turns. The
// event system sends each to the first component up the hierarchy from the hit object that
// implements the handler (a button's label passes the press to its button).
#include "engine/core/Math.hpp"

namespace eng {

class GameObject;

struct PointerEventData {
  int pointerId = 0;
  Vec2 position;       // screen pixels, lower-left origin
  Vec2 pressPosition;
  Vec2 delta;          // since the last event
  Vec2 scrollDelta;    // wheel notches
  GameObject* hit = nullptr;  // the object under the pointer at the press
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
// A press and a release on the same object, without a drag in between.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(PointerEventData&) {}
  virtual void OnDrag(PointerEventData& e) = 0;
  virtual void OnEndDrag(PointerEventData&) {}
};
class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};

}  // namespace eng
