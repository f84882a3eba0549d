/*
 * Swaps icon sprites and counts finds; when the count equals the number of icon slots it tells
 * GameController twice, RoundCleared at once and StageClear after clearDelay.
 */
#include "game/minigames/ScoreController.hpp"

#include "game/minigames/GameController.hpp"

namespace game {

void ScoreController::Describe(eng::TypeBuilder<ScoreController>& t) {
  t.field("DefaultImg", &ScoreController::DefaultImg).field("DefaultSprite", &ScoreController::DefaultSprite);
  t.field("CorrectSprite", &ScoreController::CorrectSprite).field("Score", &ScoreController::Score);
  t.field("clearDelay", &ScoreController::clearDelay);
}

void ScoreController::ResetBar() {
  // Drops a StageClear still waiting from the last round, which would otherwise land in the new
  // one.
  CancelInvoke();
  Score = 0;
  for (auto& img : DefaultImg)
    if (img) img->sprite = DefaultSprite;
}

// `score` is a zero-based icon index, while Score counts calls: an index outside the bar lights
// nothing but still counts.
void ScoreController::UpdateResultBar(int score) {
  if (score >= 0 && score < static_cast<int>(DefaultImg.size()) && DefaultImg[static_cast<size_t>(score)])
    DefaultImg[static_cast<size_t>(score)]->sprite = CorrectSprite;
  ++Score;
  if (Score != static_cast<int>(DefaultImg.size())) return;
  if (GameController* game = GameController::instance()) game->RoundCleared();
  Invoke([] {
    if (GameController* game = GameController::instance()) game->StageClear();
  }, clearDelay);
}

}  // namespace game

ENG_COMPONENT_NAMED(game::ScoreController, ScoreController)
