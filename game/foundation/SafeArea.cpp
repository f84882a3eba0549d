/*
 * Fits the component's own object to the device's safe area through its anchors. Awake takes that
 * object as Panel and refreshes at once; Update then polls each frame, and LastSafeArea keeps an
 * unchanged rectangle from being applied again.
 */
#include "game/foundation/SafeArea.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Host.hpp"

namespace game {

void SafeArea::Describe(eng::TypeBuilder<SafeArea>&) {}

void SafeArea::Awake() {
  Panel = gameObject();
  Refresh();
}

void SafeArea::Update() { Refresh(); }

void SafeArea::Refresh() {
  eng::Host* host = world().findModule<eng::Host>();
  if (!host || !host->device) return;
  const eng::ScreenInfo& screen = host->device->screen();
  // ApplySafeArea divides by both sizes, so a screen without a size yet is skipped until a later
  // frame.
  if (screen.width <= 0 || screen.height <= 0) return;
  eng::ScreenRect s = host->device->safeArea();
  // The device measures from the top; anchors measure from the bottom.
  eng::Rect r{static_cast<float>(s.x), static_cast<float>(screen.height - s.y - s.height), static_cast<float>(s.width),
              static_cast<float>(s.height)};
  if (r != LastSafeArea) ApplySafeArea(r, static_cast<float>(screen.width), static_cast<float>(screen.height));
}

void SafeArea::ApplySafeArea(eng::Rect r, float screenWidth, float screenHeight) {
  LastSafeArea = r;
  if (!Panel) return;
  eng::RectTransform& box = Panel->rect;
  Panel->hasRect = true;
  // On a 1000x2000 screen, a full-width area 1860 high and 100 from the top has r.y = 40, giving
  // anchors (0, 0.02) and (1, 0.95).
  box.anchorMin = {r.x / screenWidth, r.y / screenHeight};
  box.anchorMax = {(r.x + r.w) / screenWidth, (r.y + r.h) / screenHeight};
  world().markChanged();
  eng::log::info("SafeArea", "New safe area applied to ", Panel->name, ": x=", r.x, ", y=", r.y, ", w=", r.w, ", h=", r.h,
                 " on full extents w=", screenWidth, ", h=", screenHeight);
}

}  // namespace game

ENG_COMPONENT_NAMED(game::SafeArea, SafeArea)
