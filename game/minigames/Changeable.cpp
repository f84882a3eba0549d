/*
 * Marks a difference point and its twin found together, switching markers and touch areas on both,
 * and reports the find once to the GameController.
 */
#include "game/minigames/Changeable.hpp"

#include "engine/core/GameObject.hpp"
#include "game/minigames/GameController.hpp"

namespace game {

void Changeable::Describe(eng::TypeBuilder<Changeable>& t) {
  t.field("TagrgetObj", &Changeable::TagrgetObj).field("Correct", &Changeable::Correct).field("HintAni", &Changeable::HintAni);
  t.field("SucessNo", &Changeable::SucessNo).field("isComplete", &Changeable::isComplete);
}

void Changeable::Link() {
  m_boxCollider = gameObject()->GetComponent<eng::BoxCollider2D>();
  TagObj = TagrgetObj ? TagrgetObj->GetComponent<Changeable>() : nullptr;
}

void Changeable::ResetTransformation() {
  Changeable* other = TagObj.get();
  // A pair with just one side complete still goes through, which brings the other side into line;
  // a point without a twin counts as done on its own flag.
  if (isComplete && (!other || other->isComplete)) return;
  for (Changeable* c : {this, other}) {
    if (!c) continue;
    c->isComplete = true;
    if (c->Correct) c->Correct->SetActive(true);
    if (c->HintAni) c->HintAni->SetActive(false);
    for (eng::BoxCollider2D* box : c->areas()) box->setEnabled(false);
  }
  if (GameController* game = GameController::instance()) game->RemoveHintList(SucessNo);
}

void Changeable::ResetPoint() {
  // Unlike a find, the reset touches this side alone, so the caller has to reset the twin as well.
  isComplete = false;
  if (Correct) Correct->SetActive(false);
  if (HintAni) HintAni->SetActive(false);
  for (eng::BoxCollider2D* box : areas()) box->setEnabled(true);
}

std::vector<eng::BoxCollider2D*> Changeable::areas() const { return gameObject()->GetComponents<eng::BoxCollider2D>(); }

void Changeable::ShowHint(bool on) {
  if (HintAni) HintAni->SetActive(on);
}

bool Changeable::hintShowing() const { return HintAni && HintAni->activeSelf(); }

}  // namespace game

ENG_COMPONENT_NAMED(game::Changeable, Changeable)
