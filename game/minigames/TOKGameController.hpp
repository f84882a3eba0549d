#pragma once
// The two-of-a-kind card game, scene "MatchingGame": the Bakery job's work on the job screen.
// Face-down cards lie in a grid; two are turned at a time and stay open when they show the same
// picture. Each cleared round deals more pairs in the next colour and adds time to the one
// clock of the game; the clock running out ends it, clearing the round of twelve pairs wins
// it. The score buys coins, paid with one play of the job counted for today.
//
// Index: fields and settings; lifecycle; the clock and the score label; dealing a round;
// turning cards and the compare; the round end; the game end and the reward; pause and
// leaving; popups and the back key; language.
#include <string>
#include <vector>

#include "engine/render/Sprite.hpp"
#include "engine/ui/GridLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/foundation/ScreenController.hpp"
#include "game/minigames/TwoOfAKind.hpp"
#include "game/minigames/WorkPlay.hpp"

namespace game::TwoOfAKindGame {

class TOKGameController : public ScreenController<TOKGameController> {
 public:
  TOKGameController() : ScreenController(ScreenKind::CardGame) {}

  // --- settings (copied into the rules when the screen starts)
  std::vector<eng::Color> cardColors;
  bool randomizePairs = true;
  float bonusPerLevel = 0;
  std::string levelNamePrefix = "ROUND";  // as built in, the round label speaks the player's language
  int pairsCount = 4, pairsIncrease = 2, pairsMaximum = 24;
  float time = 60;
  std::string mainMenuLevelName = "CS_StartMenu";

  // --- fields
  std::vector<eng::Sprite> pairsImage;  // from the GameImages beside the controller
  TwoOfAKind rules;
  int cardColorIndex = 0;
  eng::Ref<eng::GameObject> cardsGridObject, cardObject, CardArea;
  eng::Ref<eng::ui::GridLayoutGroup> cardsGridLayout;
  eng::Ref<eng::ui::Text> levelText, scoreText, timerText;
  std::string scoreTextPadding;
  float scoreCount = 0;
  float highScore = 0;
  eng::Ref<eng::GameObject> timerIcon;
  eng::Ref<eng::ui::Image> timerBar;
  bool firstOfPair = true;
  eng::Ref<eng::GameObject> firstObject;
  bool isStarted = false;
  bool isPaused = false;
  bool isRewarded = false;
  bool isShowingResult = false;
  eng::Ref<eng::GameObject> Rule, PopupQuit, pauseCanvas, gameOverCanvas, victoryCanvas, Result, PauseButton;
  eng::Ref<eng::ui::Text> txtResultScore, txtResultHighScore, txtResultRewardAmount;

  std::string playLang;
  eng::Ref<eng::ui::Text> txtRuleTitle, txtRuleContent, txtExitContent, txtExitOK, txtExitCancel;
  eng::Ref<eng::ui::Text> txtRuleStart, txtPauseTitle, txtPauseResume, txtPauseLeave, txtScoreLabel, txtResultOK;
  eng::Ref<eng::ui::Text> txtGameOverTitle, txtVictoryTitle;

  static void Describe(eng::TypeBuilder<TOKGameController>& t);

  void StartGame();
  void SelectObject(eng::GameObject* selectedObject);
  void Pause(bool showMenu);
  void Unpause();
  void Back();
  void OpenQuitPopup();
  void CloseQuitPopup();
  void setLanguage();

  // The cards dealt this round, with the pair name they match by.
  struct Card {
    eng::Ref<eng::GameObject> object;
    std::string name;
    bool found = false;
  };
  const std::vector<Card>& cards() const { return cards_; }

  static constexpr const char* kSceneName = "MatchingGame";

 protected:
  void Start() override;
  void OnDestroy() override;
  void ScreenUpdate() override;
  bool CloseByBackKey() override;
  void BackAction() override;
  eng::GameObject* BackRowPopup() override { return PopupQuit.get(); }

 private:
  void UpdateLevel();
  eng::Routine Compare(eng::Ref<eng::GameObject> second);
  eng::Routine LevelUp(float delay);
  eng::Routine EndGame(bool victory, float delay);
  void SetReward(int points);
  void showScore();
  void layoutCards();
  Card* cardOf(const eng::GameObject* object);
  void setPressable(bool on);
  minigames::ClockGuard clock_;
  bool comparing_ = false;
  bool roundEnding_ = false;
  std::vector<Card> cards_;
};

}  // namespace game::TwoOfAKindGame
