#pragma once
// The memory quiz, scene "MemoryTest": the Model job's work on the job screen. The rule popup
// starts it; two pieces are shown to remember; then the quest grid asks for the piece that is
// new, growing by one piece and reshuffling with every right answer, until the first wrong
// answer or the 46th right one. The result panel shows the score (100 a right answer), the
// best score and the coins, which are paid with one play of the job counted for today.
//
// Index: fields and settings; lifecycle; the game (start, step, challenge, answers, next step);
// the end and the reward; pause and leaving; popups and the back key; language.
#include <string>
#include <vector>

#include "engine/render/Sprite.hpp"
#include "engine/ui/GridLayoutGroup.hpp"
#include "engine/ui/Text.hpp"
#include "game/foundation/ScreenController.hpp"
#include "game/minigames/MemoryQuiz.hpp"
#include "game/minigames/WorkPlay.hpp"

namespace game {

class MemoryController : public ScreenController<MemoryController> {
 public:
  MemoryController() : ScreenController(ScreenKind::MemoryQuiz) {}

  // --- settings
  std::string levelNamePrefix = "ROUND";  // as built in, the round label speaks the player's language
  bool randomizePairs = true;
  std::string soundShuffle = "soundShuffle";  // the grid opens or reshuffles

  // --- fields
  std::vector<eng::Sprite> Images;  // from the GameImages beside the controller
  MemoryQuiz quiz;
  eng::Ref<eng::GameObject> cardsGridObject, cardObject;
  eng::Ref<eng::ui::GridLayoutGroup> cardsGridLayout;
  eng::Ref<eng::GameObject> questsGridObject, questObject;
  eng::Ref<eng::ui::GridLayoutGroup> questsGridLayout;
  eng::Ref<eng::GameObject> QuestArea;  // the box the quest grid is scaled to fit
  std::vector<eng::Ref<eng::GameObject>> mLevelCards;
  std::vector<eng::Ref<eng::GameObject>> mTargetCards;  // by picture position
  eng::Ref<eng::ui::Text> levelText;
  eng::Ref<eng::GameObject> Rule, NextButton, BackButton, PauseButton, QuestStart, QuestContent;
  eng::Ref<eng::GameObject> PopupQuit, pauseCanvas, gameOverCanvas, victoryCanvas, Result;
  eng::Ref<eng::ui::Text> txtResultScore, txtResultHighScore, txtResultRewardAmount;
  float score = 0, highScore = 0;
  bool isStarted = false;  // the rule popup's start was pressed
  bool isShowingResult = false;
  bool isRewarded = false;  // the pay and the play count happen once
  bool isMenuPaused = false;
  bool pausedBefore = false;

  std::string playLang;
  eng::Ref<eng::ui::Text> txtRuleTitle, txtRuleContent, txtQuestContent, txtExitContent, txtExitOK, txtExitCancel;
  eng::Ref<eng::ui::Text> txtRuleStart, txtQuestStart, txtPauseTitle, txtPauseResume, txtPauseLeave;
  eng::Ref<eng::ui::Text> txtScoreLabel, txtResultOK, txtResultTitle, txtNextLabel;

  static void Describe(eng::TypeBuilder<MemoryController>& t);

  // --- the game
  void StartGame();
  void Challenge();
  void SelectObject(eng::GameObject* selectedObject);
  // --- the end
  void ShowResult();
  void SetReward(int score);
  // --- pause and leaving
  void Pause(bool showMenu);
  void Unpause();
  void Back();
  void OpenQuitPopup();
  void setLanguage();

  static constexpr const char* kSceneName = "MemoryTest";

 protected:
  void Start() override;
  void OnDestroy() override;
  void ScreenUpdate() override;
  void BackAction() override;
  eng::GameObject* BackRowPopup() override { return PopupQuit.get(); }

 private:
  void StartStep();
  void Answar();
  void NextStep();
  void AddQuest(int position);
  void End();
  void applyCells(const MemoryQuiz::Cells& cells);
  void fitQuestGrid();
  eng::Routine challenge();
  minigames::ClockGuard clock_;
  bool challenging_ = false;
};

}  // namespace game
