#pragma once
// The base of every screen controller: the screen's registered instance for as long as its
// scene lives (services call back through it) and the shared screen behaviour. The back key
// is polled here each frame; a controller's own per-frame work goes in ScreenUpdate().
#include "engine/core/Service.hpp"
#include "game/foundation/Screen.hpp"

namespace game {

template <class T>
class ScreenController : public eng::SceneInstance<T>, public Screen {
 public:
  explicit ScreenController(ScreenKind kind) : Screen(kind) {}

 protected:
  void Update() final {
    PollBackKey();
    ScreenUpdate();
  }
  virtual void ScreenUpdate() {}
};

}  // namespace game
