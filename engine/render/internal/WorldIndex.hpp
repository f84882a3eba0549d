#pragma once
// One walk over the active objects of the world: its cameras and sprite layers in scene order.
#include <vector>

namespace eng {
class World;
class Camera;
class SpriteRenderer;
}  // namespace eng

namespace eng::detail {

struct WorldContents {
  std::vector<Camera*> cameras;
  std::vector<const SpriteRenderer*> layers;
};

void CollectWorld(World& world, WorldContents& out);

}  // namespace eng::detail
