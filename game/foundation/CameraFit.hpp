#pragma once
// Keeps the world a camera was laid out for on screen on every phone shape. The scene's
// orthographicSize is the half-height for a screen of referenceAspect (width / height); on a
// narrower screen (a tall phone) the camera sees more height instead of losing the sides, so
// the world keeps the same size against a canvas scaled with Expand and nothing at the edges
// of the character or the background is cut. A wider screen (a tablet) sees more width.
#include "engine/core/Component.hpp"
#include "engine/core/Reflect.hpp"

namespace game {

class CameraFit : public eng::Behaviour {
 public:
  float referenceAspect = 1080.0f / 1920.0f;
  // The camera's own size as the scene gave it; taken once, when this wakes.
  float baseSize = 0;

  static void Describe(eng::TypeBuilder<CameraFit>& t);
  // The half-height that keeps a baseSize view of referenceAspect inside a w x h screen.
  static float FitSize(float baseSize, float referenceAspect, int w, int h);
  void Apply();

 protected:
  void Awake() override;
  void LateUpdate() override;
};

}  // namespace game
