/*
 * Builds, clears, shuffles and searches the widget grids of the job games, and picks their popup
 * texts by game and language. Destroyed children stay in a grid's child list until the frame ends,
 * so the clearing, shuffling and searching code skips those marked for destruction; a new round
 * can therefore be dealt in the same frame as the old one is cleared.
 */
#include "game/minigames/internal/GameWidgets.hpp"

#include <vector>

#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"

namespace game::minigames {

eng::GameObject* MakeWidget(eng::GameObject* templ, eng::GameObject* grid, const std::string& name,
                            const std::string& imagePath, const eng::Sprite& picture) {
  eng::GameObject* go = templ->world().Instantiate(templ, grid);
  go->name = name;
  go->transform.localScale = templ->transform.localScale;
  // Shown explicitly, whatever the active state of the template it was copied from.
  go->SetActive(true);
  if (eng::GameObject* holder = go->Find(imagePath))
    if (auto* img = holder->GetComponent<eng::ui::Image>()) img->sprite = picture;
  return go;
}

void ClearGrid(eng::GameObject* grid, const eng::GameObject* templ) {
  if (!grid) return;
  // Collected first and destroyed in a second loop, so the child list is not touched while it is
  // being walked.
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

// The child at position 0 gets no turn of its own. With A B C, a front draw for B gives B A C,
// then a back draw for C leaves B A C.
void ShuffleFrontOrBack(eng::GameObject* grid) {
  if (!grid) return;
  const size_t n = live(grid).size();
  for (size_t c = 1; c < n; ++c) {
    // Read again on each step, because the previous move may have put another child at position c.
    eng::GameObject* child = live(grid)[c];
    if (eng::Random::value() > 0.5f) child->SetAsFirstSibling();
    else child->SetAsLastSibling();
  }
}

// An insertion shuffle: after step d the first d + 1 live children are in random order, and the
// later ones have not moved yet. With A B C, drawing 0 for B gives B A C, then drawing 1 for C
// gives B C A.
void ShuffleInsert(eng::GameObject* grid) {
  if (!grid) return;
  const size_t n = live(grid).size();
  for (size_t d = 1; d < n; ++d) {
    std::vector<eng::GameObject*> now = live(grid);
    // The upper bound is exclusive, so d + 1 lets the child also stay where it is.
    const int to = eng::Random::Range(0, static_cast<int>(d) + 1);
    // The target's real sibling index is used rather than the drawn number, since children
    // awaiting destruction still take up indices and the two can differ.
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

namespace {
// Entries are matched to the fields of GameTexts by position, so a field inserted there needs an
// entry at the same place in all six sets.
const GameTexts kQuizKorean{"새 의상 찾기", "현재 의상을 기억하고\n추가되는 의상을 선택하세요.",
                            "아래 의상을 기억해 두세요.\n터치하면 게임을 시작합니다.", "진행중인 게임을 포기하시겠습니까?",
                            "네", "아니오", "시작", "새로 추가된 의상은?", "일시정지", "계속하기", "그만하기", "점수",
                            "확인", "결과", nullptr};
const GameTexts kQuizJapanese{"新しい服さがし", "今の服をおぼえて\n増えた服を選んでください。",
                              "下の服をおぼえてください。\nタッチするとゲームが始まります。",
                              "プレイ中のゲームをあきらめますか?", "はい", "いいえ", "スタート", "新しく増えた服はどれ?",
                              "一時停止", "続ける", "やめる", "スコア", "OK", "結果", nullptr};
const GameTexts kQuizEnglish{"Memory Game", "Remember the current outfit\nand choose the additional one.",
                             "Please remember the outfit below.\nTouch to start the game.",
                             "Are you sure you want to give up the game in progress?", "OK", "Cancel", "START",
                             "Which piece is new?", "PAUSE", "Continue", "Quit", "SCORE", "OK", "RESULT", nullptr};

// The card game has no remembering phase and no question, hence the null third and eighth entries.
const GameTexts kCardsKorean{"카드뒤집기",
                             "같은 카드 두장을 연달아 뒤집으면 성공!\n제한시간 동안 얻은 점수에 따라 보상을 받을 수 있어요!",
                             nullptr, "진행중인 게임을 포기하시겠습니까?", "네", "아니오", "시작", nullptr, "일시정지",
                             "계속하기", "그만하기", "점수", "확인", "시간 종료", "클리어!"};
const GameTexts kCardsJapanese{"カードめくり",
                               "同じカードを2枚続けてめくれば成功!\n制限時間内に獲得したスコアに応じて報酬がもらえます!",
                               nullptr, "プレイ中のゲームをあきらめますか?", "はい", "いいえ", "スタート", nullptr,
                               "一時停止", "続ける", "やめる", "スコア", "OK", "タイムアップ", "クリア!"};
const GameTexts kCardsEnglish{"Memory Game",
                              "If you flip two cards in a row, you succeed! You can be rewarded according to the score "
                              "you earned during the time limit!",
                              nullptr, "Are you sure you want to give up the game in progress?", "OK", "Cancel", "START",
                              nullptr, "PAUSE", "Continue", "Quit", "SCORE", "OK", "TIME UP", "CLEAR!"};
}  // namespace

const GameTexts& TextsFor(JobGame game, const std::string& code) {
  const bool quiz = game == JobGame::MemoryQuiz;
  if (code == "kr") return quiz ? kQuizKorean : kCardsKorean;
  if (code == "jp") return quiz ? kQuizJapanese : kCardsJapanese;
  return quiz ? kQuizEnglish : kCardsEnglish;
}

}  // namespace game::minigames

namespace game::minigames {
// Searches below root only; root's own name is not tested. A child's whole subtree is searched
// before its next sibling, so a deep match under the first child wins over a direct second child
// of the same name.
eng::GameObject* FindNamed(eng::GameObject* root, const std::string& name) {
  if (!root) return nullptr;
  for (const auto& c : root->children()) {
    if (c->name == name && !c->isPendingDestroy()) return c.get();
    if (eng::GameObject* deeper = FindNamed(c.get(), name)) return deeper;
  }
  return nullptr;
}
}  // namespace game::minigames
