/*
 * Turns a screen size and the frame's panels into pixel rectangles, then renders a camera
 * off-screen and reads such a rectangle back as an image. The rectangle functions do no bounds
 * checks, so their results may stick out of the screen; both renders pass them through
 * ClampToTarget before reading.
 */
#include "game/looks/CaptureRules.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/render/Camera.hpp"
#include "game/foundation/TextTable.hpp"

namespace game {

float UiScale(int W, int H, const ScalerInfo& cs) {
  if (cs.refX <= 0 || cs.refY <= 0) return 1;
  // For 1080 x 2400 against 1080 x 1920 the ratios are 1 and 1.25: expand gives 1, a match of 0.5
  // gives 1.125.
  if (cs.expand) return std::min(static_cast<float>(W) / cs.refX, static_cast<float>(H) / cs.refY);
  return (static_cast<float>(H) / cs.refY) * cs.match + (static_cast<float>(W) / cs.refX) * (1 - cs.match);
}

// Integer conversions truncate toward zero, as static_cast does.
eng::IntRect PhotoRect(int W, int H, float s, const FramePanels& p) {
  // The doubled side margin is truncated once, not per side: with s = 1.5 and leftWidth = 33, x is
  // 49 but the width loses 99.
  return {static_cast<int>(s * p.leftWidth), static_cast<int>(s * p.topHeight),
          W - static_cast<int>(2 * s * p.leftWidth), H - static_cast<int>(s * p.topHeight + s * p.bottomHeight)};
}

eng::IntRect ThumbnailRect(int W, int H, float r, const FramePanels& p) {
  // With r above 1 and leftWidth under 100, x goes negative; the clamp then trims that part off
  // the width.
  int x = r > 1 ? static_cast<int>(p.leftWidth - 100) : static_cast<int>(p.leftWidth);
  return {x, static_cast<int>(p.topHeight), W - static_cast<int>(2 * p.leftWidth),
          H - static_cast<int>(p.topHeight * r + p.bottomHeight * r)};
}

eng::IntRect Thumbnail2Rect(int W, int H, const ScalerInfo& cs) {
  const float a = W / cs.refX, b = H / cs.refY, s = UiScale(W, H, cs);
  float y = 80, w = 642, h = 1328;
  // At 1440 x 3200 with the default reference and match, a = 1.33, b = 1.67 and s = 1.5, giving y
  // = 230 and a size of 856 x 1770.
  if (a < b) {
    y = s * 100 + 80;
    if (a > 1) w *= a, h *= a;
  } else if (a > b) {
    w *= a, h *= a;
  }
  if (s < 1) w *= s, h *= s;
  return {0, static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
}

eng::IntRect ClampToTarget(const eng::IntRect& r, int W, int H) {
  // Works on corners, so a cut edge shortens the size: x = -40, w = 200 becomes x = 0, w = 160.
  // Negative sizes count as zero.
  const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  const int x1 = std::min(r.x + std::max(r.w, 0), W), y1 = std::min(r.y + std::max(r.h, 0), H);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

std::string PhotoFileName(const eng::LocalDateTime& t) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d_%02d%02d%02d.jpg", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return buf;
}

std::string DollFileName(const eng::LocalDateTime& t) {
  std::string name = PhotoFileName(t);
  return name.substr(0, name.size() - 4) + ".png";
}

std::string CaptureFailedText(const std::string& lang) { return Tr(lang, "capture.failed"); }

std::string CaptureSavedText(const std::string& lang, bool intoGallery, const std::string& folderName) {
  if (!intoGallery) return Tr(lang, "capture.savedToAlbum");
  return FormatText(Tr(lang, "capture.savedToGallery"), {folderName});
}

std::optional<eng::Image> RenderAndCut(eng::Camera& camera, int W, int H, const eng::IntRect& rect) {
  const eng::IntRect cut = ClampToTarget(rect, W, H);
  if (cut.empty()) return std::nullopt;
  eng::RenderTexture target(W, H);
  if (!target.valid()) return std::nullopt;
  camera.Render(target);
  auto picture = target.ReadPixels(cut);
  // A photo is opaque: whatever the camera left see-through shows as its background.
  if (picture)
    for (size_t i = 3; i < picture->rgba.size(); i += 4) picture->rgba[i] = 255;
  return picture;
}

std::optional<eng::Image> RenderDollAndCut(eng::Camera& camera, int W, int H, const eng::IntRect& rect, int scale) {
  if (scale < 1) scale = 1;
  const eng::IntRect cut = ClampToTarget(rect, W, H);
  if (cut.empty()) return std::nullopt;
  eng::RenderTexture target(W * scale, H * scale);
  if (!target.valid()) return std::nullopt;
  const bool clears = camera.clearBackground;
  camera.clearBackground = false;  // a see-through start instead of the camera's colour
  camera.Render(target);
  camera.clearBackground = clears;
  // Clamped in screen pixels first, so the multiplied rectangle still fits the enlarged target.
  auto picture = target.ReadPixels({cut.x * scale, cut.y * scale, cut.w * scale, cut.h * scale});
  if (!picture) return picture;
  // Layers blended over transparent black carry their alpha in their colour: take it out.
  for (size_t i = 0; i + 3 < picture->rgba.size(); i += 4) {
    const unsigned a = picture->rgba[i + 3];
    // Zero alpha would divide by zero, and full alpha needs no change.
    if (a == 0 || a == 255) continue;
    // Adding a / 2 rounds to nearest: 64 at alpha 128 becomes 128. The cap holds colours brighter
    // than their alpha to a byte.
    for (size_t c = 0; c < 3; ++c) picture->rgba[i + c] = static_cast<uint8_t>(std::min(255u, (picture->rgba[i + c] * 255u + a / 2) / a));
  }
  return picture;
}

}  // namespace game
