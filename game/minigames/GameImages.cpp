/*
 * Finds the GameImages on a component's own object and returns a copy of its list.
 */
#include "game/minigames/GameImages.hpp"

namespace game {

std::vector<eng::Sprite> ImagesBeside(const eng::Component& self) {
  if (auto* images = self.gameObject()->GetComponent<GameImages>()) return images->Images;
  return {};
}

}  // namespace game

ENG_COMPONENT_NAMED(game::GameImages, GameImages)
