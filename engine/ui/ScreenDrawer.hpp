#pragma once
// The frame's last phase: lay out the canvases, record every camera (by depth) and then every
// canvas (by sortingOrder) into a draw list, and draw it only when it differs from the last one
// (or a texture changed, or the window asked). A still screen therefore costs a walk and a
// comparison, and the host does not present. On a screen that keeps its pixels (the software
// renderer) only the areas whose draws changed are repainted, from the whole list clipped to them.
#include <optional>

#include "engine/platform/Image.hpp"
#include "engine/render/Graphics.hpp"

namespace eng {
class World;
}

namespace eng::ui {

void InstallScreenDrawer(World& world);
// The whole screen, cameras then canvases, for a w x h target.
void RecordScreen(World& world, DrawList& out, int w, int h);
// The whole screen drawn now into a picture of the screen's size (a capture, a test).
std::optional<eng::Image> CaptureScreen(World& world);
// The pixels the last frame left on the screen, as a player sees them (partial repaints and
// all); the screen drawn now when nothing has been shown yet or the screen keeps no pixels.
std::optional<eng::Image> PresentedScreen(World& world);

}  // namespace eng::ui
