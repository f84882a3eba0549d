#pragma once
// Actions a layout binds its buttons to without a controller of its own: show or hide an
// object, set a text, load a scene, write a diagnostic line.
//   {"call": "SceneActions.Show", "args": ["Canvas/Popup"]}
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Reflect.hpp"

namespace eng::ui {

class SceneActions : public Component {
 public:
  static void Describe(TypeBuilder<SceneActions>& t);
  void Show(GameObject* object);
  void Hide(GameObject* object);
  void Switch(GameObject* object);  // shown <-> hidden
  void SetText(GameObject* object, std::string text);
  void LoadScene(std::string name);
  void Log(std::string line);
};

}  // namespace eng::ui
