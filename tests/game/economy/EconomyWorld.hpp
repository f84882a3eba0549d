#pragma once
// The real shop and lucky-draw scenes on the hub's fixed day (14 March 2025, 09:30 UTC), with
// presses that go through the event system like a finger's, and a video watched to its end.
#include <string>

#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "game/hub/HubWorld.hpp"

namespace test_support {

struct EconomyWorld : HubWorld {
  EconomyWorld() { eng::ui::InstallEventSystem(world); }
  void enter(const std::string& scene) {
    ASSERT_TRUE(load(scene));
    frames(1);
  }
  // A finger's press and release on the middle of the object at the path.
  bool press(const std::string& path) {
    eng::GameObject* go = world.Find(path);
    if (!go || !go->activeInHierarchy()) return false;
    eng::ui::LayoutNow(world);
    const eng::Rect r = go->rect.computed;
    const eng::Vec2 at = eng::ui::CanvasToScreen(go, {r.x + r.w / 2, r.y + r.h / 2});
    auto& in = eng::InputState::of(world);
    in.pointerDown(0, at);
    frames(1);
    in.pointerUp(0, at);
    frames(1);
    return true;
  }
  std::string sprite(const std::string& path) {
    eng::GameObject* go = world.Find(path);
    auto* image = go ? go->GetComponent<eng::ui::Image>() : nullptr;
    return image ? image->sprite.name() : "(no image at " + path + ")";
  }
  int coins() { return store.GetInt("CoinAmount"); }
  int jewels() { return store.GetInt("JewelAmount"); }
  int hints() { return store.GetInt("HintCount", 3); }
  int passes() { return store.GetInt("ColorPassAmount"); }
  void wallet(int c, int j, int h, int p) {
    store.SetInt("CoinAmount", c);
    store.SetInt("JewelAmount", j);
    store.SetInt("HintCount", h);
    store.SetInt("ColorPassAmount", p);
    store.Save();  // as a player's earlier sessions left it
  }
};

}  // namespace test_support
