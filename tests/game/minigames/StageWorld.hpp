#pragma once
// The real stage game on a 540 x 960 screen that draws (the headless renderer), with the
// process-wide services and the hub's day and videos: a stage is entered as the feed enters
// it, and its differences are pressed where the player would press them.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/render/Graphics.hpp"
#include "game/minigames/Changeable.hpp"
#include "game/minigames/GameController.hpp"
#include "game/minigames/RayCast.hpp"
#include "game/wardrobe/ClothesDB.hpp"
#include "game/hub/HubWorld.hpp"
#include "support/UiWorld.hpp"

namespace test_support {

struct StageWorld : HubWorld {
  StageWorld() {
    eng::Graphics& g = eng::Graphics::of(world);
    g.renderer = &uitest::headless().renderer();
    g.codec = &uitest::codec();
    g.screenWidth = 540;
    g.screenHeight = 960;
  }
  ~StageWorld() { eng::ui::TextSystem::of(world).setRenderer(nullptr); }

  // Enters stage s for feed post (category, num) and waits until its pictures are drawn.
  game::GameController* enter(int s, int category = 1, int num = 0) {
    store.SetInt("Stage", s);
    store.SetInt("miniGame_Category", category);
    store.SetInt("miniGame_Num", num);
    if (!load("MiniGame1")) return nullptr;
    for (int i = 0; i < 5; ++i) {
      game::GameController* game = game::GameController::instance();
      if (game && game->isSetUp()) return game;
      frames(1);
    }
    return nullptr;
  }
  game::GameController* game() { return game::GameController::instance(); }
  game::RayCast* ray() {
    eng::GameObject* go = world.Find("GameController");
    return go ? go->GetComponent<game::RayCast>() : nullptr;
  }
  // A press on difference p in picture A (or B).
  void press(int p, bool twin = false) {
    game::Changeable* c = game()->Point(twin, p);
    ray()->PressAt(c->gameObject()->position().xy());
    frames(1);
  }
  // A press on picture A where no difference is.
  void pressNothing() {
    eng::GameObject* a = world.Find("Stage/Image A");
    const eng::Vec3 o = a->position();
    const float s = a->lossyScale().x;
    for (float x = -4.8f; x <= 4.8f; x += 0.2f)
      for (float y = -3.3f; y <= 3.3f; y += 0.2f) {
        const eng::Vec2 w{o.x + x * s, o.y + y * s};
        if (!game::RayCast::PointAt(w) && !game()->OnFoundPoint(w)) {
          ray()->PressAt(w);
          frames(1);
          return;
        }
      }
  }
  void findAll() {
    for (int p = 1; p <= game()->MaxPoint; ++p) press(p);
  }
};

}  // namespace test_support
