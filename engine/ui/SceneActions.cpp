/*
 * Each operation acts on the object or string it is passed, so the component keeps no state and
 * its calls need no order. The object operations ignore a null object, and SetText on an object
 * without a Text changes nothing and logs an error with the path.
 */
#include "engine/ui/SceneActions.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Text.hpp"

namespace eng::ui {

void SceneActions::Describe(TypeBuilder<SceneActions>& t) {
  // Bindings find a method by the string given here, so renaming one breaks the layouts that call
  // it.
  t.op("Show", &SceneActions::Show);
  t.op("Hide", &SceneActions::Hide);
  t.op("Switch", &SceneActions::Switch);
  t.op("SetText", &SceneActions::SetText);
  t.op("LoadScene", &SceneActions::LoadScene);
  t.op("Log", &SceneActions::Log);
}

void SceneActions::Show(GameObject* o) {
  if (o) o->SetActive(true);
}
void SceneActions::Hide(GameObject* o) {
  if (o) o->SetActive(false);
}
void SceneActions::Switch(GameObject* o) {
  if (o) o->SetActive(!o->activeSelf());
}
void SceneActions::SetText(GameObject* o, std::string text) {
  if (!o) return;
  if (auto* t = o->GetComponent<Text>()) t->text = std::move(text);
  else log::error("ui", "'", o->path(), "' has no text");
}
void SceneActions::LoadScene(std::string name) { world().scenes().LoadScene(name); }
void SceneActions::Log(std::string line) { log::info("ui", line); }

ENG_COMPONENT(SceneActions)

}  // namespace eng::ui
