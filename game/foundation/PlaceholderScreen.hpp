#pragma once
// The controller of a screen whose own controller is still to come: the shared screen
// behaviour with the screen's kind set by the scene, its way back (button and back key) by
// the table, the BeforeScene record of that screen, and plain navigation buttons so every
// transition of the game already arrives somewhere.
#include <string>

#include "game/foundation/ScreenController.hpp"

namespace game {

class PlaceholderScreen : public ScreenController<PlaceholderScreen> {
 public:
  // The popup the back row opens, where the screen has one.
  eng::Ref<eng::GameObject> PopupExit, PopupBack, PopupQuit;

  PlaceholderScreen() : ScreenController(ScreenKind::Home) {}
  static void Describe(eng::TypeBuilder<PlaceholderScreen>& t);

  // --- buttons
  // The back button: what the back key does with no popup open.
  void goBack();
  void MoveSceneThroughLoading(std::string SceneName);
  // The home screen's dress-up button.
  void goGame();
  // The shop's own record, so a later screen can send the player back to it.
  void RecordHistory();

 protected:
  void Start() override;
  eng::GameObject* BackRowPopup() override;
};

}  // namespace game
