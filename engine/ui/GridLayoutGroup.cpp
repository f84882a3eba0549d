/*
 * Computes grid cells and writes them into the children's rects. SetLayout counts the active
 * children and asks CellOffset for each one's corner; CellOffset and PreferredHeight both take the
 * column count from Columns, so measured height and real placement agree for the same child count
 * and width.
 */
#include "engine/ui/GridLayoutGroup.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"

void eng::FieldCodec<eng::ui::RectOffset>::read(eng::ui::RectOffset& v, const eng::Json& j, eng::LoadContext&) {
  auto num = [](const Json& x, const char* what) {
    if (!x.is_number()) throw SceneError(std::string("padding ") + what + " must be a number");
    return x.get<float>();
  };
  if (j.is_array() && j.size() == 4) {
    v = {num(j[0], "left"), num(j[1], "right"), num(j[2], "top"), num(j[3], "bottom")};
    return;
  }
  if (!j.is_object()) throw SceneError("expected padding as [left, right, top, bottom] or {\"left\": ...}");
  // Sides that are not named keep the value they had; an unknown key throws, so typing errors in a
  // scene show up.
  for (auto& [k, x] : j.items()) {
    if (k == "left") v.left = num(x, "left");
    else if (k == "right") v.right = num(x, "right");
    else if (k == "top") v.top = num(x, "top");
    else if (k == "bottom") v.bottom = num(x, "bottom");
    else throw SceneError("unknown padding key '" + k + "'");
  }
}

namespace eng::ui {

void GridLayoutGroup::Describe(TypeBuilder<GridLayoutGroup>& t) {
  t.field("padding", &GridLayoutGroup::padding);
  t.field("cellSize", &GridLayoutGroup::cellSize);
  t.field("spacing", &GridLayoutGroup::spacing);
  t.field("constraint", &GridLayoutGroup::constraint);
  t.field("constraintCount", &GridLayoutGroup::constraintCount);
  t.field("childAlignment", &GridLayoutGroup::childAlignment);
}

int GridLayoutGroup::Columns(int n, float width) const {
  int cc = std::max(1, constraintCount);
  switch (constraint) {
    case Constraint::FixedColumnCount: return cc;
    // Rounds up: 7 children in 3 rows need 3 columns.
    case Constraint::FixedRowCount: return std::max(1, (n + cc - 1) / cc);
    case Constraint::Flexible: break;
  }
  float inner = width - padding.left - padding.right;
  float step = cellSize.x + spacing.x;
  // n columns need only n - 1 gaps, hence the one extra spacing: an inner width of 430 with cells
  // of 100 and gaps of 10 gives 440 / 110 = 4. The small addend keeps an exact fit from rounding
  // down.
  int cols = step > 0 ? static_cast<int>(std::floor((inner + spacing.x + 0.001f) / step)) : 1;
  return std::max(1, cols);
}

float GridLayoutGroup::PreferredHeight(int n, float width) const {
  int cols = Columns(n, width);
  int rows = n > 0 ? (n + cols - 1) / cols : 0;
  return padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
}

Vec2 GridLayoutGroup::CellOffset(int i, int n, Vec2 size) const {
  int cols = Columns(n, size.x);
  // A single short row is aligned by the cells it really has, not by the full column count.
  int usedCols = std::min(cols, std::max(n, 1));
  int rows = n > 0 ? (n + cols - 1) / cols : 0;
  float blockW = usedCols * cellSize.x + std::max(0, usedCols - 1) * spacing.x;
  float blockH = rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
  float freeW = size.x - padding.left - padding.right - blockW, freeH = size.y - padding.top - padding.bottom - blockH;
  // The alignment value is read as row * 3 + column: 5 gives column 2 and row 1, so all the free
  // width goes to the left and half the free height above.
  int column = static_cast<int>(childAlignment) % 3, row = static_cast<int>(childAlignment) / 3;
  float ox = padding.left + freeW * (column * 0.5f), oy = padding.top + freeH * (row * 0.5f);
  int c = i % cols, r = i / cols;
  return {ox + c * (cellSize.x + spacing.x), oy + r * (cellSize.y + spacing.y)};
}

void GridLayoutGroup::SetLayout(GameObject* self, Vec2 size) {
  std::vector<GameObject*> kids;
  // Inactive or dying children take no cell, so the others close up.
  for (auto& ch : self->children())
    if (ch->activeSelf() && !ch->isPendingDestroy()) kids.push_back(ch.get());
  int n = static_cast<int>(kids.size());
  for (int i = 0; i < n; ++i) {
    GameObject* k = kids[i];
    Vec2 o = CellOffset(i, n, size);
    k->hasRect = true;
    k->rect.anchorMin = k->rect.anchorMax = {0, 1};
    k->rect.sizeDelta = cellSize;
    // Offsets run down while anchoredPosition runs up, hence the minus. The pivot is what gets
    // placed: a 100 x 100 cell at offset 0, 0 with a centred pivot lands at 50, -50.
    k->rect.anchoredPosition = {o.x + cellSize.x * k->rect.pivot.x, -(o.y + cellSize.y * (1 - k->rect.pivot.y))};
  }
}

ENG_COMPONENT(GridLayoutGroup)

}  // namespace eng::ui
