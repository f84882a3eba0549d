#pragma once
// Places the active children of its object in a grid of equal cells, row by row from the
// upper-left corner: cellSize, spacing between cells, padding inside the object's rect, and a
// column count that is fixed (constraint FixedColumnCount) or as many as fit (Flexible). The
// children's rects are set by the layout (anchored at the upper-left). The content height a
// list needs for n buttons is PreferredHeight(n).
#include "engine/core/Reflect.hpp"
#include "engine/render/EnumField.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"

namespace eng::ui {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
  RectOffset padding;
  Vec2 cellSize{100, 100};
  Vec2 spacing;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;
  TextAnchor childAlignment = TextAnchor::UpperLeft;  // where the block of cells sits

  static void Describe(TypeBuilder<GridLayoutGroup>& t);

  // Columns for n children in a rect of the given width.
  int Columns(int n, float width) const;
  // Height a rect of the given width needs for n children (padding included).
  float PreferredHeight(int n, float width = 0) const;
  // Where child i's cell lies: its upper-left corner from the rect's upper-left, y down.
  Vec2 CellOffset(int i, int n, Vec2 rectSize) const;

  void SetLayout(GameObject* self, Vec2 ownSize) override;
};

}  // namespace eng::ui

template <>
struct eng::FieldCodec<eng::ui::RectOffset> {
  static void read(eng::ui::RectOffset& v, const eng::Json& j, eng::LoadContext&);
  static void remap(eng::ui::RectOffset&, const eng::RemapContext&) {}
};
ENG_ENUM_FIELD(eng::ui::GridLayoutGroup::Constraint, {"Flexible", eng::ui::GridLayoutGroup::Constraint::Flexible},
               {"FixedColumnCount", eng::ui::GridLayoutGroup::Constraint::FixedColumnCount},
               {"FixedRowCount", eng::ui::GridLayoutGroup::Constraint::FixedRowCount})
