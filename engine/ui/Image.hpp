#pragma once
// UI pictures. Graphic is what canvases draw and what pointer presses hit (raycastTarget);
// Image draws a sprite (or a plain colour without one) simple, sliced (9-slice borders kept)
// or filled (horizontal, vertical or radial, up to fillAmount). Scene files name the kind
// "imageType" ("type" names the component there).
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/render/EnumField.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/Sprite.hpp"

namespace eng::ui {

// Where and how a graphic draws this frame (filled in by the canvas walk).
struct GraphicContext {
  DrawList* out = nullptr;
  Graphics* graphics = nullptr;
  FRect screen;            // the rect on the target, pixels, top-left origin
  float scaleX = 1, scaleY = 1;  // target pixels per canvas unit, scales included
  float canvasScale = 1;         // target pixels per canvas unit, without the objects' own scales
  float alpha = 1;         // canvas groups
  float angle = 0;         // degrees clockwise on screen
};

class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;
  // Set by a button or toggle for its pressed and disabled looks; multiplies color.
  Color transitionTint = Color::white();

  virtual void record(const GraphicContext& ctx) = 0;
  Color drawColor(float alpha) const {
    Color c = color * transitionTint;
    c.a *= alpha;
    return c;
  }
};

class Image : public Graphic {
 public:
  enum class Type { Simple = 0, Sliced = 1, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };

  Sprite sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;
  bool preserveAspect = false;
  float pixelsPerUnitMultiplier = 1;  // sliced: larger values draw thinner borders

  static void Describe(TypeBuilder<Image>& t);
  // Sizes the rect to the sprite's own pixel size.
  void SetNativeSize();
  void record(const GraphicContext& ctx) override;
};

}  // namespace eng::ui

ENG_ENUM_FIELD(eng::ui::Image::Type, {"Simple", eng::ui::Image::Type::Simple}, {"Sliced", eng::ui::Image::Type::Sliced},
               {"Filled", eng::ui::Image::Type::Filled})
ENG_ENUM_FIELD(eng::ui::Image::FillMethod, {"Horizontal", eng::ui::Image::FillMethod::Horizontal},
               {"Vertical", eng::ui::Image::FillMethod::Vertical}, {"Radial360", eng::ui::Image::FillMethod::Radial360})
