#pragma once
// Filling a screen's widgets when its layout has them: a missing widget is simply skipped.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Text.hpp"

namespace game {

inline void SetText(const eng::Ref<eng::ui::Text>& widget, const std::string& text) {
  if (widget) widget->text = text;
}

inline void Show(const eng::Ref<eng::GameObject>& object, bool on) {
  if (object) object->SetActive(on);
}

}  // namespace game
