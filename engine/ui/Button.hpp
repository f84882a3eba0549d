#pragma once
// Buttons and toggles. A Selectable tints its target graphic: normal, pressed (while the
// pointer holds it) or disabled (not interactable, itself or through a CanvasGroup). A Button
// runs its click actions (scene bindings, then code listeners) on a click: press and release on
// it without a drag. A disabled button still catches the press, so nothing below reacts.
#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/input/PointerHandler.hpp"
#include "engine/ui/Image.hpp"

namespace eng::ui {

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // default: a graphic on the same object
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Its own flag and every CanvasGroup above it allow interaction.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  // The canvas walk shows the state each frame; `groupsAllow` is what the CanvasGroups above say,
  // `own` the object's own graphic (the target when none is set).
  void showState(bool groupsAllow, Graphic* own);

 protected:
  template <class T>
  static void describeSelectable(TypeBuilder<T>& t) {
    t.template baseField<Selectable>("interactable", &Selectable::interactable);
    t.template baseField<Selectable>("targetGraphic", &Selectable::targetGraphic);
    t.template baseField<Selectable>("normalColor", &Selectable::normalColor);
    t.template baseField<Selectable>("pressedColor", &Selectable::pressedColor);
    t.template baseField<Selectable>("disabledColor", &Selectable::disabledColor);
  }
  void OnDisable() override;
  void applyTint();
  Graphic* graphic() const;
  bool pressed_ = false;
};

class Button : public Selectable, public PointerClickHandler {
 public:
  std::vector<Binding> onClick;

  static void Describe(TypeBuilder<Button>& t);
  void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  // Runs the click actions as a tap would (when interactable).
  void Click();

  void OnPointerClick(PointerEventData& e) override;

 private:
  std::vector<std::function<void()>> listeners_;
};

class Toggle : public Selectable, public PointerClickHandler {
 public:
  bool isOn = true;
  Ref<Graphic> graphic;  // shown while on
  std::vector<Binding> onValueChanged;  // run after every change

  static void Describe(TypeBuilder<Toggle>& t);
  void AddListener(std::function<void(bool)> fn) { listeners_.push_back(std::move(fn)); }
  void SetIsOn(bool on);

  void OnPointerClick(PointerEventData& e) override;

 protected:
  void Update() override;

 private:
  std::vector<std::function<void(bool)>> listeners_;
};

}  // namespace eng::ui
