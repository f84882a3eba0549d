#pragma once
// Keeps the world a camera was laid out for on screen on every phone shape. The scene's
// orthographicSize is the half-height for a screen of referenceAspect (width / height); on a
// narrower screen (a tall phone) the camera sees more height instead of losing the sides, so
// the world keeps the same size against a canvas scaled with Expand and nothing at the edges
// of the character is cut. A wider screen (a tablet) sees more width.
//
// fill names world pictures (a screen's background) that must cover the whole view: each is
// scaled up around its place, as little as it takes, when the view is larger than the picture.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"

namespace game {

class CameraFit : public eng::Behaviour {
 public:
  float referenceAspect = 1080.0f / 1920.0f;
  std::vector<std::string> fill;  // object paths, found when they exist (rigs make them on waking)
  // The camera's own size as the scene gave it; taken once, when first applied.
  float baseSize = 0;

  static void Describe(eng::TypeBuilder<CameraFit>& t);
  // The half-height that keeps a baseSize view of referenceAspect inside a w x h screen.
  static float FitSize(float baseSize, float referenceAspect, int w, int h);
  // How much a picture of the given world size must grow to cover a view of the given size.
  static float CoverFactor(eng::Vec2 picture, eng::Vec2 view);
  // Fits the camera to the screen now (it does so itself each frame while active; a camera
  // rendered while inactive is fitted by whoever renders it).
  void Apply();

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  struct Filled {
    eng::Ref<eng::GameObject> object;
    eng::Vec3 base, applied;  // the scale the owner gave it, and the one set here
  };
  std::vector<Filled> filled_;
  void fillView(float halfHeight, float aspect);
};

}  // namespace game
