/*
 * Turns a press into a found difference or a mistake. Update filters the frame's press and
 * converts it to a world point, PressAt judges it against the state of the GameController, and
 * PointAt picks the difference that was hit. A find goes on to the score bar, a miss to the cross
 * and the game's Wrong.
 */
#include "game/minigames/RayCast.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/minigames/Changeable.hpp"
#include "game/minigames/GameController.hpp"
#include "game/minigames/ScoreController.hpp"
#include "game/services/SoundManager.hpp"

namespace game {

void RayCast::Describe(eng::TypeBuilder<RayCast>& t) {
  t.field("WrongObj", &RayCast::WrongObj).field("WrongTransf", &RayCast::WrongTransf);
  t.field("Pause", &RayCast::Pause).field("Hint", &RayCast::Hint).field("wrongMarkSeconds", &RayCast::wrongMarkSeconds);
}

void RayCast::Update() {
  if ((Hint && Hint->activeInHierarchy()) || (Pause && Pause->activeInHierarchy())) return;
  if (!eng::Input::GetMouseButtonDown(0)) return;
  // The header, the bottom bar and every panel are interface: a press there is theirs.
  if (eng::ui::EventSystem::IsPointerOverGameObject()) return;
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  PressAt(cam->ScreenToWorldPoint(eng::Input::mousePosition()).xy());
}

Changeable* RayCast::PointAt(eng::Vec2 world) {
  Changeable* best = nullptr;
  float bestArea = 0;
  for (eng::Collider2D* c : eng::Physics2D::OverlapPointAll(world)) {
    if (!c->enabled()) continue;
    auto* point = c->gameObject()->GetComponent<Changeable>();
    auto* box = dynamic_cast<eng::BoxCollider2D*>(c);
    // Completed differences are passed over, so they can't hide an open one beneath. The area is
    // read from a box, so other collider shapes don't count.
    if (!point || point->isComplete || !box) continue;
    // The scale is included so that areas compare in world units: a 2 by 1 box at scale 0.5 counts
    // as 0.5. On a tie the first one stays.
    const eng::Vec3 s = c->gameObject()->lossyScale();
    const float area = box->size.x * s.x * box->size.y * s.y;
    if (!best || area < bestArea) {
      best = point;
      bestArea = area;
    }
  }
  return best;
}

void RayCast::PressAt(eng::Vec2 world) {
  GameController* game = GameController::instance();
  if (!game || !game->playable) return;
  // Beside the pictures is neither right nor wrong.
  if (!game->OnPicture(world)) return;
  auto* sound = SoundManager::instance();
  if (Changeable* point = PointAt(world)) {
    point->ResetTransformation();
    // The bar takes the count before this find as the icon's index: with two found it lights icon
    // 2, the third, and then raises Score to 3.
    if (game->score) game->score->UpdateResultBar(game->score->Score);
    if (sound) sound->PlayOneTime(sound->CorrectAC);
    return;
  }
  // A difference found already is no mistake when pressed again.
  if (game->OnFoundPoint(world)) return;
  if (sound) sound->PlayOneTime(sound->WrongAC);
  markWrong(world);
  game->Wrong();
}

void RayCast::markWrong(eng::Vec2 world) {
  // Without a template no cross appears, but PressAt still calls Wrong.
  if (!WrongObj) return;
  eng::GameObject* mark = eng::Instantiate(WrongObj.get(), WrongTransf ? WrongTransf.get() : nullptr);
  if (!mark) return;
  mark->name = "Wrong";
  mark->setPosition({world.x, world.y, 0});
  mark->SetActive(true);
  // The delayed call holds a reference and tests it, since the mark may be gone before the time is
  // up.
  eng::Ref<eng::GameObject> held = mark;
  Invoke([held] {
    if (held) eng::Destroy(held.get());
  }, wrongMarkSeconds);
}

}  // namespace game

ENG_COMPONENT_NAMED(game::RayCast, RayCast)
