#pragma once
// A sprite layer in the world: sprite, tint, flip, sorting order, and a draw mode.
//   simple  the sprite at its own size (pixels / pixels-per-unit), scaled by the transform
//   tiled   the sprite repeated at its own size over `size` (local units); one tile is centred
//           on the area's centre and the border tiles are cut; tiled layers do not rotate
//   sliced  the sprite's 9-slice borders kept, the middle stretched over `size`
// Layers draw by sortingOrder, then farther first (higher z), then in scene order.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/render/EnumField.hpp"
#include "engine/render/Sprite.hpp"

namespace eng {

enum class SpriteDrawMode { Simple = 0, Sliced = 1, Tiled = 2 };

class SpriteRenderer : public Component {
 public:
  Sprite sprite;
  Color color = Color::white();
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  Vec2 size{1, 1};  // tiled and sliced: the area in local units
  int sortingOrder = 0;
  bool flipX = false, flipY = false;

  static void Describe(TypeBuilder<SpriteRenderer>& t);
};

}  // namespace eng

ENG_ENUM_FIELD(eng::SpriteDrawMode, {"simple", eng::SpriteDrawMode::Simple}, {"sliced", eng::SpriteDrawMode::Sliced},
               {"tiled", eng::SpriteDrawMode::Tiled})
