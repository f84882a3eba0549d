#pragma once
// Routes pointer events to their targets. A press goes to the topmost UI raycast target under
// it (canvases by sortingOrder, then later siblings on top; CanvasGroups that do not block
// raycasts hide their widgets; masks hide what they clip); when no UI is hit, to the topmost 2D
// collider under the main camera's view of the point. Handlers are looked up from the hit
// object towards the root (PointerHandler.hpp). A click is a press and a release that reach
// the same click handler without a drag; a drag that starts moves to the first drag handler and
// cancels the click.
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"

namespace eng {
class World;
}

namespace eng::ui {

class EventSystem {
 public:
  static EventSystem& of(World& world);

  // UI raycast targets under a screen point (pixels, lower-left origin), topmost first.
  std::vector<GameObject*> RaycastAll(World& world, Vec2 screenPoint);
  GameObject* RaycastTop(World& world, Vec2 screenPoint);
  // What a press at the point would hit: the UI target, else the topmost collider's object.
  GameObject* HitAt(World& world, Vec2 screenPoint, bool* overUI = nullptr);

  // The primary pointer is over (or pressed on) a UI raycast target.
  static bool IsPointerOverGameObject();

  // Handles this frame's pointer events and the wheel (the frame step does this).
  void process(World& world);

 private:
  struct Pointer {
    int id = 0;
    Ref<GameObject> hit;
    Ref<Component> down;   // got OnPointerDown, gets OnPointerUp
    Ref<Component> click;  // gets OnPointerClick if the release lands on it
    Ref<Component> drag;
    Vec2 pressPos, lastPos;
    bool dragging = false;
    bool overUI = false;
  };
  Pointer* find(int id);
  void press(World& w, int id, Vec2 pos);
  void move(World& w, int id, Vec2 pos);
  void release(World& w, int id, Vec2 pos, bool cancelled);
  std::vector<Pointer> pointers_;
};

// Adds the frame step that dispatches input before Update.
void InstallEventSystem(World& world);

}  // namespace eng::ui
