/*
 * Runs a picture memory game: the player studies a set of cards, then picks out of a shuffled grid
 * the piece that was not among them. StartGame builds both grids through StartStep, Answar shows
 * the cards, and Challenge swaps them for the quest grid. From then on SelectObject passes each
 * accepted press to quiz, whose verdict leads to NextStep, which adds one more piece, or to End,
 * which shows the result and pays the reward. The order of Images is the shared key: position i
 * names card i, quest piece i and slot i of mTargetCards, so it must not change during a game.
 */
#include "game/minigames/MemoryController.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "game/foundation/Language.hpp"
#include "game/foundation/Navigation.hpp"
#include "game/foundation/TextTable.hpp"
#include "game/minigames/GameImages.hpp"
#include "game/minigames/internal/GameWidgets.hpp"
#include "game/services/SoundManager.hpp"

namespace game {

using namespace minigames;

namespace {
constexpr const char* kImagePath = "CardFront/Image";
// The quest grid is laid out for this width and scaled down where the screen is narrower.
constexpr float kGridWidth = 1040;

// Takes a pointer to the member instead of the clip itself, so the clip is read after the manager
// is known to exist; without a manager nothing plays.
void effect(std::string SoundManager::*clip) {
  if (SoundManager* sound = SoundManager::instance()) sound->PlayOneTime(sound->*clip);
}
}  // namespace

// The exposed names are strings kept apart from the members: renaming a member alone leaves the
// name that outside data uses as it was.
void MemoryController::Describe(eng::TypeBuilder<MemoryController>& t) {
  DescribeScreen(t);
  t.field("levelNamePrefix", &MemoryController::levelNamePrefix).field("randomizePairs", &MemoryController::randomizePairs);
  t.field("soundShuffle", &MemoryController::soundShuffle);
  t.field("cardsGridObject", &MemoryController::cardsGridObject).field("cardObject", &MemoryController::cardObject);
  t.field("cardsGridLayout", &MemoryController::cardsGridLayout);
  t.field("questsGridObject", &MemoryController::questsGridObject).field("questObject", &MemoryController::questObject);
  t.field("questsGridLayout", &MemoryController::questsGridLayout).field("QuestArea", &MemoryController::QuestArea);
  t.field("levelText", &MemoryController::levelText);
  t.field("Rule", &MemoryController::Rule).field("NextButton", &MemoryController::NextButton);
  t.field("BackButton", &MemoryController::BackButton).field("PauseButton", &MemoryController::PauseButton);
  t.field("QuestStart", &MemoryController::QuestStart).field("QuestContent", &MemoryController::QuestContent);
  t.field("PopupQuit", &MemoryController::PopupQuit).field("pauseCanvas", &MemoryController::pauseCanvas);
  t.field("gameOverCanvas", &MemoryController::gameOverCanvas).field("victoryCanvas", &MemoryController::victoryCanvas);
  t.field("Result", &MemoryController::Result);
  t.field("txtResultScore", &MemoryController::txtResultScore);
  t.field("txtResultHighScore", &MemoryController::txtResultHighScore);
  t.field("txtResultRewardAmount", &MemoryController::txtResultRewardAmount);
  t.field("txtRuleTitle", &MemoryController::txtRuleTitle).field("txtRuleContent", &MemoryController::txtRuleContent);
  t.field("txtQuestContent", &MemoryController::txtQuestContent).field("txtExitContent", &MemoryController::txtExitContent);
  t.field("txtExitOK", &MemoryController::txtExitOK).field("txtExitCancel", &MemoryController::txtExitCancel);
  t.field("txtRuleStart", &MemoryController::txtRuleStart).field("txtQuestStart", &MemoryController::txtQuestStart);
  t.field("txtPauseTitle", &MemoryController::txtPauseTitle).field("txtPauseResume", &MemoryController::txtPauseResume);
  t.field("txtPauseLeave", &MemoryController::txtPauseLeave).field("txtScoreLabel", &MemoryController::txtScoreLabel);
  t.field("txtResultOK", &MemoryController::txtResultOK).field("txtResultTitle", &MemoryController::txtResultTitle);
  t.field("txtNextLabel", &MemoryController::txtNextLabel);
  t.op("StartGame", &MemoryController::StartGame).op("Challenge", &MemoryController::Challenge);
  t.op("Pause", &MemoryController::Pause).op("Unpause", &MemoryController::Unpause);
  t.op("Back", &MemoryController::Back).op("OpenQuitPopup", &MemoryController::OpenQuitPopup);
}

// ---------------------------------------------------------------- lifecycle

void MemoryController::Start() {
  eng::Input::setMultiTouchEnabled(false);  // one finger: a second one cannot answer or turn a card too
  // Must come before anything here changes the time scale, because Back and OnDestroy restore what
  // is remembered at this point.
  clock_.Remember();
  // With no GameImages beside this object the list is empty, and then StartStep makes no cards and
  // AddQuest returns early.
  Images = ImagesBeside(*this);
  for (auto* hidden : {&gameOverCanvas, &victoryCanvas, &pauseCanvas, &Result, &PopupQuit, &NextButton, &PauseButton,
                       &QuestStart, &QuestContent})
    Show(*hidden, false);
  // cardObject and questObject are the patterns handed to MakeWidget, not pieces of the game, so
  // they stay hidden.
  Show(cardObject, false);
  Show(questObject, false);
  Show(cardsGridObject, false);
  Show(questsGridObject, false);
  Show(BackButton, true);
  Show(Rule, true);
  highScore = ReadHighScore(kSceneName);
  // The language has to be chosen before the labels below, since RoundLabel and HighScoreLabel
  // both take playLang.
  playLang = ChooseLanguage();
  setLanguage();
  SetText(levelText, RoundLabel(levelNamePrefix, playLang, 1));
  SetText(txtResultHighScore, HighScoreLabel(playLang, PlainNumber(highScore)));
}

// Whatever way the screen is left, the next screen gets the clock as this one found it.
void MemoryController::OnDestroy() { clock_.Restore(); }

// Refitting on each update lets the grid follow QuestArea when its computed size changes or
// becomes known late.
void MemoryController::ScreenUpdate() { fitQuestGrid(); }

// ---------------------------------------------------------------- the game

void MemoryController::StartGame() {
  // A second press on the start button does nothing; otherwise it would rebuild the grids in the
  // middle of a game.
  if (isStarted) return;
  isStarted = true;
  Navigation::PlayClick();
  Show(Rule, false);
  if (SoundManager* sound = SoundManager::instance()) sound->PlayGameBGM(2);
  // The reset comes first because the column count below and all of StartStep read the quiz's
  // counts.
  quiz.Reset();
  applyCells(MemoryQuiz::StartCells());
  if (cardsGridLayout) {
    cardsGridLayout->constraint = eng::ui::GridLayoutGroup::Constraint::FixedColumnCount;
    cardsGridLayout->constraintCount = quiz.levelcards;
  }
  StartStep();
}

// Builds the first round from nothing. Later rounds go through NextStep, which keeps the existing
// pieces and adds to them.
void MemoryController::StartStep() {
  ClearGrid(cardsGridObject.get(), cardObject.get());
  ClearGrid(questsGridObject.get(), questObject.get());
  SetText(levelText, RoundLabel(levelNamePrefix, playLang, quiz.currentLevel));

  // Keeps indexes inside both limits: with totalcards at 30 and 12 images, 12 pictures take part.
  const int pictures = std::min(quiz.totalcards, static_cast<int>(Images.size()));
  // Place i swaps with a random place from i onward, within the pictures in play. This must happen
  // before cards and quests are made, as both look up Images by position and have to agree on the
  // picture.
  if (randomizePairs)
    for (int i = 0; i < pictures; ++i) std::swap(Images[static_cast<size_t>(i)], Images[static_cast<size_t>(eng::Random::Range(i, pictures))]);

  mLevelCards.clear();
  if (cardObject && cardsGridObject)
    for (int i = 0; i < quiz.levelcards && i < pictures; ++i) {
      eng::GameObject* card = MakeWidget(cardObject.get(), cardsGridObject.get(), "Card" + std::to_string(i), kImagePath,
                                         Images[static_cast<size_t>(i)]);
      if (eng::GameObject* name = card->Find("CardFront/Text")) name->SetActive(false);
      mLevelCards.emplace_back(card);
    }
  // One slot per possible position; a slot stays null until AddQuest fills it.
  mTargetCards.assign(static_cast<size_t>(quiz.totalcards), nullptr);
  for (int i = 0; i < quiz.targetcards; ++i) AddQuest(i);
  Show(questsGridObject, false);
  Show(cardObject, false);
  Show(questObject, false);

  // Rearranging the grids does not disturb the answers, because a piece is recognised by its name
  // and not by its place among the children.
  ShuffleFrontOrBack(cardsGridObject.get());
  ShuffleFrontOrBack(questsGridObject.get());
  Answar();
}

// Opens the study phase: the cards are visible, the quest grid is hidden, and the pause button
// takes over from the back button.
void MemoryController::Answar() {
  Show(NextButton, true);
  Show(QuestContent, true);
  Show(BackButton, false);
  Show(PauseButton, true);
  for (auto& quest : mTargetCards) PlayState(quest.get(), "Idle");
  Show(cardsGridObject, true);
  Show(questsGridObject, false);
  quiz.correctCnt = 0;
  quiz.isPaused = false;
}

// Ends the study phase. challenging_ stays set, so a second press during the half-second wait
// cannot start another coroutine.
void MemoryController::Challenge() {
  if (!isStarted || challenging_ || isMenuPaused) return;
  challenging_ = true;
  for (auto& card : mLevelCards) PlayState(card.get(), "Remove");
  StartCoroutine(challenge());
}

eng::Routine MemoryController::challenge() {
  // Gives the "Remove" animation time to be seen before the card grid is hidden.
  co_await eng::Seconds{0.5f};
  Show(QuestStart, true);
  Show(NextButton, false);
  Show(QuestContent, false);
  Show(cardsGridObject, false);
  Show(questsGridObject, true);
  // Fitted right after being shown, so the grid does not appear at an old scale until the next
  // update.
  fitQuestGrid();
  if (SoundManager* sound = SoundManager::instance()) sound->PlayOneTime(soundShuffle);
}

// Adds the quest piece for one position and names it after that position, which SelectObject reads
// back. A position without a picture or a slot adds nothing: with 12 images, position 12 is
// skipped.
void MemoryController::AddQuest(int position) {
  if (!questObject || !questsGridObject || position < 0 || position >= static_cast<int>(Images.size()) ||
      position >= static_cast<int>(mTargetCards.size()))
    return;
  eng::GameObject* quest = MakeWidget(questObject.get(), questsGridObject.get(), std::to_string(position), kImagePath,
                                      Images[static_cast<size_t>(position)]);
  if (auto* button = quest->GetComponent<eng::ui::Button>()) {
    // The listener holds a Ref and tests it on each press, so a piece that is gone by then is not
    // passed on.
    eng::Ref<eng::GameObject> self(quest);
    button->AddListener([this, self] {
      if (self) SelectObject(self.get());
    });
  }
  mTargetCards[static_cast<size_t>(position)] = quest;
}

// Handles a press on a quest piece. Presses count while the quest grid is showing and the pause
// menu is closed; a name that does not start with a number is dropped.
void MemoryController::SelectObject(eng::GameObject* selectedObject) {
  if (!selectedObject || isMenuPaused || !questsGridObject || !questsGridObject->activeInHierarchy()) return;
  int position = -1;
  try {
    position = std::stoi(selectedObject->name);
  } catch (...) {
    return;
  }
  // Right and Last look the same to the player at first; the difference comes a second later, when
  // the game goes on or ends. Ignored leaves the piece, the sounds and the round untouched.
  switch (quiz.Choose(position)) {
    case MemoryQuiz::Answer::Ignored: return;
    case MemoryQuiz::Answer::Right:
      PlayState(selectedObject, "Unselect");
      effect(&SoundManager::soundCorrect);
      Invoke([this] { NextStep(); }, 1.0f);
      return;
    case MemoryQuiz::Answer::Last:
      PlayState(selectedObject, "Unselect");
      effect(&SoundManager::soundCorrect);
      Invoke([this] { End(); }, 1.0f);
      return;
    case MemoryQuiz::Answer::Wrong:
      PlayState(selectedObject, "Select");
      // The piece that was new shows itself, so the player sees what was missed.
      if (quiz.NewestPosition() < static_cast<int>(mTargetCards.size()))
        PlayState(mTargetCards[static_cast<size_t>(quiz.NewestPosition())].get(), "Reveal");
      effect(&SoundManager::soundWrong2);
      Invoke([this] { End(); }, 1.0f);
      return;
  }
}

// Moves to the next round. The quiz steps first, because the label, the cell size and the new
// piece are all taken from its updated counts.
void MemoryController::NextStep() {
  quiz.NextStep();
  SetText(levelText, RoundLabel(levelNamePrefix, playLang, quiz.currentLevel));
  // CellsAt may have nothing for this count, and then the current cell size stays.
  if (auto cells = MemoryQuiz::CellsAt(quiz.levelcards)) applyCells(*cells);
  // Brings earlier pieces back from the "Unselect" state of the last answer.
  for (auto& quest : mTargetCards) PlayState(quest.get(), "Idle");
  // levelcards serves as a zero-based position here: if it is 5 after the step, the piece named
  // "5" with Images[5] joins the grid.
  AddQuest(quiz.levelcards);
  ShuffleInsert(questsGridObject.get());
  fitQuestGrid();
  if (SoundManager* sound = SoundManager::instance()) sound->PlayOneTime(soundShuffle);
}

void MemoryController::applyCells(const MemoryQuiz::Cells& cells) {
  if (!questsGridLayout) return;
  questsGridLayout->cellSize = {cells.size, cells.size};
  questsGridLayout->spacing = {cells.spacing, cells.spacing};
  questsGridLayout->constraint = eng::ui::GridLayoutGroup::Constraint::FixedColumnCount;
  // n columns need n cells and n - 1 gaps, so one spacing is added to the width before dividing.
  // Cells of 240 with spacing 20 give 1060 / 260, cut to 4 columns, which take 1020 of the 1040.
  // Cells wider than the grid still get one column.
  questsGridLayout->constraintCount = std::max(1, static_cast<int>((kGridWidth + cells.spacing) / (cells.size + cells.spacing)));
}

// The grid takes the size its cells need and shrinks as a whole to stay inside its box.
void MemoryController::fitQuestGrid() {
  if (!questsGridObject || !questsGridLayout || !QuestArea) return;
  const auto& g = *questsGridLayout;
  // This also runs before a game has started, so the count is held at 1 or more to keep the
  // division below valid.
  const int n = std::max(1, quiz.targetcards);
  const int cols = std::max(1, std::min(n, g.constraintCount));
  // Rounds up, so a partly filled row counts: 7 pieces in 4 columns give (7 + 3) / 4 = 2 rows.
  const int rows = (n + cols - 1) / cols;
  const float w = static_cast<float>(cols) * g.cellSize.x + static_cast<float>(cols - 1) * g.spacing.x;
  const float h = static_cast<float>(rows) * g.cellSize.y + static_cast<float>(rows - 1) * g.spacing.y;
  questsGridObject->rect.sizeDelta = {w, h};
  const eng::Rect area = QuestArea->rect.computed;
  float scale = 1;
  // The tighter direction decides, and the grid is never enlarged. A 1020 by 500 grid in an 816 by
  // 600 area gets min(1, 0.8, 1.2) = 0.8. An area with no size yet leaves the scale at 1.
  if (area.w > 0 && area.h > 0) scale = std::min({1.0f, area.w / w, area.h / h});
  questsGridObject->transform.localScale = {scale, scale, 1};
}

// ---------------------------------------------------------------- the end and the reward

void MemoryController::End() { ShowResult(); }

// Runs once per game, guarded by isShowingResult. The high score is updated before its label is
// written, so a new best shows at once.
void MemoryController::ShowResult() {
  if (isShowingResult) return;
  isShowingResult = true;
  score = static_cast<float>(quiz.Score());
  SetText(txtResultScore, PlainNumber(score));
  highScore = KeepHighScore(kSceneName, score, highScore);
  SetText(txtResultHighScore, HighScoreLabel(playLang, PlainNumber(highScore)));
  SetReward(static_cast<int>(score));
  // A quit question still open is closed, so it does not compete with the result panel.
  if (isOpenPopup) ClosePopup();
  Show(PauseButton, false);
  Show(Result, true);
  effect(quiz.correctCnt >= MemoryQuiz::kRightToWin ? &SoundManager::soundVictory : &SoundManager::soundGameOver);
}

void MemoryController::SetReward(int points) {
  const int coins = MemoryQuiz::RewardCoins(points);
  SetText(txtResultRewardAmount, "X" + std::to_string(coins));
  // The amount is written either way, but the payment happens once; the flag is set before paying
  // so a repeated call cannot pay again.
  if (isRewarded) return;
  isRewarded = true;
  PayAndCountPlay(coins, kModelJob);
}

// ---------------------------------------------------------------- pause and leaving

void MemoryController::Pause(bool showMenu) {
  // Once the last answer is given the result is on its way: nothing can hold it back.
  if (isMenuPaused || quiz.ended) return;
  isMenuPaused = true;
  // Remembers whether the quiz was already paused, so that Unpause returns it to that state
  // instead of always setting it running.
  pausedBefore = quiz.isPaused;
  quiz.isPaused = true;
  eng::Time::setTimeScale(0);
  if (showMenu) Show(pauseCanvas, true);
}

// Undoes Pause and does nothing without one. The time scale goes to 1 here; the value remembered
// in Start comes back on leaving the screen.
void MemoryController::Unpause() {
  if (!isMenuPaused) return;
  isMenuPaused = false;
  quiz.isPaused = pausedBefore;
  eng::Time::setTimeScale(1);
  Show(pauseCanvas, false);
}

void MemoryController::Back() {
  if (quiz.ended && !isShowingResult) return;  // the result of the last answer is a second away
  if (SoundManager* sound = SoundManager::instance()) sound->PlayMainBGM(0);
  // Leaving from the pause menu would otherwise carry a time scale of 0 into the change of scene.
  clock_.Restore();
  Navigation::Go(kSceneWork1);
}

void MemoryController::OpenQuitPopup() {
  if (isOpenPopup || quiz.ended) return;
  OpenPopup(PopupQuit.get());
}

// The result leaves at once; the moment between the last answer and the result waits; the
// pause menu closes like a popup; otherwise the quit question.
void MemoryController::BackAction() {
  if (isShowingResult) {
    Back();
    return;
  }
  if (isMenuPaused) {
    Unpause();
    return;
  }
  // The wait between the last answer and its result is kept by OpenQuitPopup itself, which returns
  // when the quiz has ended.
  OpenQuitPopup();
}

// ---------------------------------------------------------------- language

void MemoryController::setLanguage() {
  // ApplyLanguage returns the code used for the lookups below. The round and high-score labels are
  // not set here, as they also depend on numbers and are rewritten when those change.
  const std::string code = ApplyLanguage(playLang);
  auto set = [&](const eng::Ref<eng::ui::Text>& label, const char* key) { SetText(label, Tr(code, key)); };
  set(txtRuleTitle, "memory.ruleTitle");
  set(txtRuleContent, "memory.ruleContent");
  set(txtQuestContent, "memory.questContent");
  set(txtQuestStart, "memory.questStart");
  set(txtResultTitle, "memory.resultTitle");
  set(txtExitContent, "jobgame.exitContent");
  set(txtExitOK, "jobgame.exitOK");
  set(txtExitCancel, "jobgame.exitCancel");
  set(txtRuleStart, "jobgame.start");
  set(txtNextLabel, "jobgame.start");
  set(txtPauseTitle, "jobgame.pauseTitle");
  set(txtPauseResume, "jobgame.resume");
  set(txtPauseLeave, "jobgame.leave");
  set(txtScoreLabel, "jobgame.score");
  set(txtResultOK, "jobgame.resultOK");
}

}  // namespace game

ENG_COMPONENT_NAMED(game::MemoryController, MemoryController)
