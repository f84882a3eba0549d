#pragma once
// A game world that plays the real screens: the test host, input, the process-wide services
// from their prefab, and the scenes and prefabs of content/. Presses buttons and the back key
// as a player would, a frame at a time.
#include <string>
#include <vector>

#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "game/foundation/GameServices.hpp"
#include "support/GameWorld.hpp"

namespace test_support {

struct ScreenWorld : GameWorld {
  // services: make the process-wide services first, as a run started with --scene does
  // (without them, a scene that holds them, such as the splash, brings its own).
  explicit ScreenWorld(const std::string& deviceLocale = "en", bool services = true) {
    host->fakeDevice->locale = deviceLocale;
    eng::InstallInput(world);
    if (services) game::GameServices::Start(world);
    frames(1);
  }
  bool load(const std::string& scene) {
    bool ok = world.scenes().LoadSceneNow(scene);
    frames(1);
    return ok;
  }
  std::string scene() { return world.scenes().activeSceneName(); }
  void back() {
    auto& in = eng::InputState::of(world);
    in.keyDown(eng::Key::Escape);
    frames(1);
    in.keyUp(eng::Key::Escape);
    frames(1);
  }
  // Clicks the button at the path; false when there is none.
  bool click(const std::string& path) {
    eng::GameObject* go = world.Find(path);
    auto* button = go ? go->GetComponent<eng::ui::Button>() : nullptr;
    if (!button) return false;
    button->Click();
    frames(1);
    return true;
  }
  bool active(const std::string& path) {
    eng::GameObject* go = world.Find(path);
    return go && go->activeInHierarchy();
  }
  // What the effect players played since the last call.
  std::vector<std::string> effects() {
    std::vector<std::string> out;
    for (auto& line : host->audio->record())
      if (line.rfind("fx", 0) == 0) out.push_back(line);
    host->audio->clearRecord();
    return out;
  }
};

}  // namespace test_support
