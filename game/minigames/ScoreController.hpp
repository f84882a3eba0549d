#pragma once
// The found-differences bar of the stage game: one icon per difference, lit as each is found;
// the last one ends the round at once and shows its clear a moment later.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Image.hpp"

namespace game {

class ScoreController : public eng::Behaviour {
 public:
  std::vector<eng::Ref<eng::ui::Image>> DefaultImg;
  eng::Sprite DefaultSprite, CorrectSprite;
  int Score = 0;
  float clearDelay = 0.75f;  // setting: the last find shows before the panel

  static void Describe(eng::TypeBuilder<ScoreController>& t);

  void ResetBar();
  void UpdateResultBar(int score);
};

}  // namespace game
