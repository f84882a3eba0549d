#pragma once
// Keeps a screen's interface box inside the device's safe area, away from notches and rounded
// corners: the box's anchors become the safe area's corners as fractions of the screen. It
// reads the safe area every frame and applies it only when it changed.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"

namespace game {

class SafeArea : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> Panel;
  // In screen pixels with the origin at the lower-left corner; empty until first applied.
  eng::Rect LastSafeArea;

  static void Describe(eng::TypeBuilder<SafeArea>& t);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Refresh();
  void ApplySafeArea(eng::Rect r, float screenWidth, float screenHeight);
};

}  // namespace game
