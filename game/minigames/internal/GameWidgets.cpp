/*
 * Fills, clears and reorders grids of picture widgets, and builds the translated round and best
 * score labels. A destroyed widget remains a child until the end of the frame, so clearing,
 * shuffling and name lookup pass over widgets already marked. That lets a grid be cleared,
 * refilled and shuffled within one frame.
 */
#include "game/minigames/internal/GameWidgets.hpp"

#include <vector>

#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "game/foundation/TextTable.hpp"

namespace game::minigames {

eng::GameObject* MakeWidget(eng::GameObject* templ, eng::GameObject* grid, const std::string& name,
                            const std::string& imagePath, const eng::Sprite& picture) {
  eng::GameObject* go = templ->world().Instantiate(templ, grid);
  go->name = name;
  go->transform.localScale = templ->transform.localScale;
  // The template may be kept hidden, so the copy is switched on explicitly.
  go->SetActive(true);
  if (eng::GameObject* holder = go->Find(imagePath))
    if (auto* img = holder->GetComponent<eng::ui::Image>()) img->sprite = picture;
  return go;
}

void ClearGrid(eng::GameObject* grid, const eng::GameObject* templ) {
  if (!grid) return;
  // The children are gathered first, so that destroying them cannot disturb the list being walked.
  std::vector<eng::GameObject*> gone;
  for (const auto& c : grid->children())
    if (c.get() != templ && !c->isPendingDestroy()) gone.push_back(c.get());
  for (eng::GameObject* c : gone) eng::Destroy(c);
}

namespace {
// The children still in play: those being destroyed leave at the end of the frame.
std::vector<eng::GameObject*> live(eng::GameObject* grid) {
  std::vector<eng::GameObject*> out;
  for (const auto& c : grid->children())
    if (!c->isPendingDestroy()) out.push_back(c.get());
  return out;
}
}  // namespace

void ShuffleFrontOrBack(eng::GameObject* grid) {
  if (!grid) return;
  const size_t n = live(grid).size();
  for (size_t c = 1; c < n; ++c) {
    // Read anew at each step because the last move shifted the positions. With A B C, sending B to
    // the back gives A C B, so step 2 moves B again and C is never picked.
    eng::GameObject* child = live(grid)[c];
    if (eng::Random::value() > 0.5f) child->SetAsFirstSibling();
    else child->SetAsLastSibling();
  }
}

void ShuffleInsert(eng::GameObject* grid) {
  if (!grid) return;
  const size_t n = live(grid).size();
  for (size_t d = 1; d < n; ++d) {
    std::vector<eng::GameObject*> now = live(grid);
    const int to = eng::Random::Range(0, static_cast<int>(d) + 1);
    // The target's own siblingIndex is used instead of its place in the live list, because
    // children being destroyed still take up places in the grid: with one of them in front, live
    // position 0 is sibling index 1.
    now[d]->SetSiblingIndex(now[static_cast<size_t>(to)]->siblingIndex());
  }
}

void PlayState(eng::GameObject* widget, const std::string& state) {
  if (!widget) return;
  if (auto* anim = widget->GetComponent<eng::ui::Animator>(); anim && anim->HasState(state)) anim->Play(state);
}

void SetPressable(eng::GameObject* widget, bool on) {
  if (!widget) return;
  if (auto* button = widget->GetComponent<eng::ui::Button>()) button->interactable = on;
}

std::string RoundLabel(const std::string& prefix, const std::string& code, int round) {
  const std::string n = std::to_string(round);
  if (prefix != kRoundPrefix) return prefix + " " + n;
  return FormatText(Tr(code, "jobgame.round"), {n});
}

std::string HighScoreLabel(const std::string& code, const std::string& score) {
  return FormatText(Tr(code, "jobgame.highScore"), {score});
}

}  // namespace game::minigames

namespace game::minigames {
eng::GameObject* FindNamed(eng::GameObject* root, const std::string& name) {
  if (!root) return nullptr;
  for (const auto& c : root->children()) {
    if (c->name == name && !c->isPendingDestroy()) return c.get();
    // A child's whole subtree is searched before its next sibling, so a match deep under the first
    // child wins over a second child of that name.
    if (eng::GameObject* deeper = FindNamed(c.get(), name)) return deeper;
  }
  return nullptr;
}
}  // namespace game::minigames
