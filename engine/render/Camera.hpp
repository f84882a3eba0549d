#pragma once
// Orthographic cameras. orthographicSize is half the view's height in world units; sprites are
// 100 pixels per unit in their own pictures. Screen points are pixels of the game's screen with
// the origin at the LOWER-LEFT corner.
//
// Capture: render one camera into an off-screen target and read a rectangle of it:
//   RenderTexture rt(Screen::width(), Screen::height());
//   camera->Render(rt);
//   std::optional<Image> picture = rt.ReadPixels({x, y, w, h});   // origin: lower-left corner
#include <optional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/platform/Image.hpp"
#include "engine/render/Renderer.hpp"

namespace eng {

struct DrawList;
class SpriteRenderer;

// An off-screen picture a camera renders into.
class RenderTexture {
 public:
  RenderTexture(int width, int height);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  TextureId texture() const { return texture_; }
  bool valid() const { return texture_ != 0; }
  // A rectangle whose (x, y) is measured from the LOWER-LEFT corner; rows come out top to bottom.
  std::optional<Image> ReadPixels(const IntRect& fromLowerLeft) const;

 private:
  int width_, height_;
  TextureId texture_ = 0;
};

class Camera : public Component {
 public:
  float orthographicSize = 5;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  bool clearBackground = true;  // false: draws over what earlier cameras drew
  int depth = 0;                // cameras draw from low to high depth
  int cullingMask = -1;         // bit n set: objects of layer n are drawn

  static void Describe(TypeBuilder<Camera>& t);

  // The camera tagged "MainCamera", else the first enabled camera; null when there is none.
  static Camera* main();

  // For a view of the given pixel size (the screen when omitted).
  Vec3 ScreenToWorldPoint(Vec2 screen, int viewW = 0, int viewH = 0) const;
  Vec2 WorldToScreenPoint(Vec3 world, int viewW = 0, int viewH = 0) const;
  float pixelsPerUnitOnScreen(int viewH = 0) const;

  // Draws what this camera sees into the target (cleared to the background first).
  void Render(RenderTexture& target);
  // The same, once every picture it shows is decoded: false, with nothing drawn, while some are
  // still decoding on the workers (ask again next frame). Where frames wait for their pictures
  // (Graphics::pictureHoldSeconds 0) it waits for them here and draws.
  bool RenderWhenReady(RenderTexture& target);
  // Records this camera's view of a w x h target into a draw list (layers: the world's active
  // sprite layers in scene order, when the caller has them already).
  void record(DrawList& out, int w, int h, bool clear, const std::vector<const SpriteRenderer*>* layers = nullptr) const;

 private:
  void recordFor(const RenderTexture& target, DrawList& list) const;
  void drawInto(RenderTexture& target, const DrawList& list) const;
};

}  // namespace eng
