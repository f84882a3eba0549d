#include "game/foundation/CameraFit.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Graphics.hpp"

namespace game {

void CameraFit::Describe(eng::TypeBuilder<CameraFit>& t) {
  t.field("referenceAspect", &CameraFit::referenceAspect);
}

float CameraFit::FitSize(float baseSize, float referenceAspect, int w, int h) {
  if (w <= 0 || h <= 0 || referenceAspect <= 0) return baseSize;
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  return baseSize * std::max(1.0f, referenceAspect / aspect);
}

void CameraFit::Awake() {
  if (auto* cam = gameObject()->GetComponent<eng::Camera>()) baseSize = cam->orthographicSize;
  Apply();
}

// After the frame's own steps, so the picture drawn next (and any capture) sees the fitted size.
void CameraFit::LateUpdate() { Apply(); }

void CameraFit::Apply() {
  auto* cam = gameObject()->GetComponent<eng::Camera>();
  if (!cam || baseSize <= 0) return;
  cam->orthographicSize = FitSize(baseSize, referenceAspect, eng::Screen::width(), eng::Screen::height());
}

}  // namespace game

ENG_COMPONENT_NAMED(game::CameraFit, CameraFit)
