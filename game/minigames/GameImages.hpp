#pragma once
// The picture list of a job game, as scene content: the controller on the same object takes
// it over when it starts (the quiz's pieces, the card game's faces).
#include <vector>

#include "engine/core/Reflect.hpp"
#include "engine/render/Sprite.hpp"

namespace game {

class GameImages : public eng::Behaviour {
 public:
  std::vector<eng::Sprite> Images;

  static void Describe(eng::TypeBuilder<GameImages>& t) { t.field("Images", &GameImages::Images); }
};

// The pictures of the GameImages beside `self`; empty when it has none.
std::vector<eng::Sprite> ImagesBeside(const eng::Component& self);

}  // namespace game
