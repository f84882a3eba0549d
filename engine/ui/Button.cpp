/*
 * Keeps the pressed and interactable state of buttons and toggles and turns it into a tint.
 * Pointer events set or clear pressed_, applyTint colours the graphic at once, and clicks end in
 * Click or SetIsOn. Both run scene bindings before code listeners, over copies of the lists.
 */
#include "engine/ui/Button.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Canvas.hpp"

namespace eng::ui {

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  for (const GameObject* p = gameObject(); p; p = p->parent()) {
    auto* g = p->GetComponent<CanvasGroup>();
    // A disabled group has no say. An enabled one is asked before ignoreParentGroups ends the
    // climb, so that flag hides only groups further up.
    if (!g || !g->enabled()) continue;
    if (!g->interactable) return false;
    if (g->ignoreParentGroups) break;
  }
  return true;
}

Graphic* Selectable::graphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return gameObject()->GetComponent<Graphic>();
}

void Selectable::applyTint() {
  Graphic* g = graphic();
  if (!g) return;
  g->transitionTint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void Selectable::showState(bool groupsAllow, Graphic* own) {
  Graphic* g = targetGraphic ? targetGraphic.get() : own;
  if (!g) return;
  g->transitionTint = !(interactable && groupsAllow) ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  applyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
  // Cleared without asking IsInteractable, so a press ends even if the control was disabled
  // meanwhile.
  pressed_ = false;
  applyTint();
}

void Selectable::OnDisable() {
  pressed_ = false;
  if (Graphic* g = graphic()) g->transitionTint = normalColor;
}

void Button::Describe(TypeBuilder<Button>& t) {
  describeSelectable(t);
  t.field("onClick", &Button::onClick);
}

void Button::Click() {
  if (!IsInteractable() || !isActiveAndEnabled()) return;
  // Copies: an action may destroy this button or change its listeners.
  auto bindings = onClick;
  auto listeners = listeners_;
  for (auto& b : bindings) b.Invoke();
  for (auto& l : listeners) l();
}

void Button::OnPointerClick(PointerEventData&) { Click(); }

void Toggle::Describe(TypeBuilder<Toggle>& t) {
  describeSelectable(t);
  t.field("isOn", &Toggle::isOn);
  t.field("graphic", &Toggle::graphic);
  t.field("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::SetIsOn(bool on) {
  // An unchanged value runs no actions, so a listener that sets the same value again does not
  // loop.
  if (on == isOn) return;
  isOn = on;
  if (Graphic* g = graphic.get()) g->setEnabled(isOn);
  auto bindings = onValueChanged;
  auto listeners = listeners_;
  for (auto& b : bindings) b.Invoke();
  for (auto& l : listeners) l(isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable() && isActiveAndEnabled()) SetIsOn(!isOn);
}

void Toggle::Update() {
  // Catches isOn written directly; the graphic follows, but no actions run.
  if (Graphic* g = graphic.get(); g && g->enabled() != isOn) g->setEnabled(isOn);
}

ENG_COMPONENT(Button)
ENG_COMPONENT(Toggle)

}  // namespace eng::ui
