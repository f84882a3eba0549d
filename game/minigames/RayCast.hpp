#pragma once
// Touches on the stage pictures, once a frame: a press on a difference finds it (and its twin),
// a press elsewhere on a picture costs a heart and leaves a cross for half a second. Presses on
// the interface (the header, the bottom bar, any panel) and beside the pictures count for
// neither.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Reflect.hpp"

namespace game {

class Changeable;

class RayCast : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> WrongObj;     // the wrong-touch mark (a template)
  eng::Ref<eng::GameObject> WrongTransf;  // where the marks are placed
  eng::Ref<eng::GameObject> Pause, Hint;  // the pause and hint panels
  float wrongMarkSeconds = 0.5f;

  static void Describe(eng::TypeBuilder<RayCast>& t);

  // A press at a world point, as a tap would make it (the frame's own presses come here too).
  void PressAt(eng::Vec2 world);
  // The open difference under a world point: the smallest touch area there, so a small
  // difference inside a large one stays reachable; null when none.
  static Changeable* PointAt(eng::Vec2 world);

 protected:
  void Update() override;

 private:
  void markWrong(eng::Vec2 world);
};

}  // namespace game
