#pragma once
// The rules of a capture, apart from the screen: the UI scale, the rectangles each capture
// reads from the off-screen picture (origin at its lower-left corner), the photo's file
// name, and the result texts. Every rectangle is clamped to the picture it is read from.
#include <optional>
#include <string>

#include "engine/core/WallClock.hpp"
#include "engine/platform/Image.hpp"
#include "engine/render/Renderer.hpp"

namespace eng {
class Camera;
}

namespace game {

// The canvas scaler's reference resolution and its width-or-height match; expand: the
// scaler keeps the whole reference on screen (the smaller ratio decides), as the canvas does.
struct ScalerInfo {
  float refX = 1080, refY = 1920, match = 0.5f;
  bool expand = false;
};

// The panels that frame the capture area, in UI units: the side panel's width and the top
// and bottom bars' heights.
struct FramePanels {
  float leftWidth = 0, topHeight = 0, bottomHeight = 0;
};

// s = (H / Ry) * m + (W / Rx) * (1 - m); with expand, min(W / Rx, H / Ry).
float UiScale(int W, int H, const ScalerInfo& cs);

// The photo: the area between the side panels and the bars, the panels scaled by s.
eng::IntRect PhotoRect(int W, int H, float s, const FramePanels& p);
// The slot thumbnail: the panels taken unscaled, 100 pixels further left on screens larger
// than the reference.
eng::IntRect ThumbnailRect(int W, int H, float r, const FramePanels& p);
// The fixed-size thumbnail: 642 x 1328 reference pixels from the left edge, 80 above the bottom.
eng::IntRect Thumbnail2Rect(int W, int H, const ScalerInfo& cs);
// The part of r inside a W x H picture; empty when nothing of it is.
eng::IntRect ClampToTarget(const eng::IntRect& r, int W, int H);

// "yyyyMMdd_HHmmss.jpg" in local time.
std::string PhotoFileName(const eng::LocalDateTime& t);

// What the save popup says, in the stored language (any code; one the game lacks reads as English).
std::string CaptureFailedText(const std::string& lang);
std::string CaptureSavedText(const std::string& lang, bool intoGallery, const std::string& folderName);

// The doll picture: "yyyyMMdd_HHmmss.png" in local time.
std::string DollFileName(const eng::LocalDateTime& t);

// The character alone: the camera renders into a (W * scale) x (H * scale) picture that starts
// see-through, and the rectangle (of the W x H screen, clamped) is read at that scale. The
// colours come out straight, not premultiplied, so a PNG viewer shows soft edges right.
std::optional<eng::Image> RenderDollAndCut(eng::Camera& camera, int W, int H, const eng::IntRect& rect, int scale);

// Renders the camera into a W x H off-screen picture and reads the rectangle (clamped);
// nullopt without a renderer or when nothing of the rectangle lies on the picture.
std::optional<eng::Image> RenderAndCut(eng::Camera& camera, int W, int H, const eng::IntRect& rect);

}  // namespace game
