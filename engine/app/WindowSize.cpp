/*
 * Shrinks a requested window to fit the display, keeping the game's portrait shape, and derives
 * from the result a minimum size that never exceeds it.
 */
#include "engine/app/WindowSize.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr float kShare = 0.9f;  // of the usable area, so the frame and title bar fit too
constexpr float kAspect = 9.0f / 16.0f;
}  // namespace

WindowSize FitWindowToDisplay(WindowSize wanted, WindowSize usable) {
  if (usable.width <= 0 || usable.height <= 0 || wanted.width <= 0 || wanted.height <= 0) return wanted;
  const float maxH = usable.height * kShare, maxW = usable.width * kShare;
  if (wanted.width <= maxW && wanted.height <= maxH) return wanted;
  // Height leads and width follows: 540 x 960 on a usable 1366 x 768 gives h = 691.2, w = 388.8,
  // so 388 x 691.
  float h = std::min(static_cast<float>(wanted.height), maxH);
  float w = h * kAspect;
  if (w > maxW) {
    w = maxW;
    h = w / kAspect;
  }
  return {std::max(1, static_cast<int>(std::floor(w))), std::max(1, static_cast<int>(std::floor(h)))};
}

WindowSize MinimumWindowSize(WindowSize fitted) {
  return {std::min(270, std::max(1, fitted.width)), std::min(480, std::max(1, fitted.height))};
}

}  // namespace eng
