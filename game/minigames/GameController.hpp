#pragma once
// The spot-the-difference stage game (scene "MiniGame1"), started from a story-feed post: the
// stage (Stage) and the post (miniGame_Category, miniGame_Num) come from the store. Two
// pictures of a dressed character differ in MaxPoint places; the player finds them within 60
// seconds and 3 wrong touches, helped by hints from the wallet or from a video. The first clear
// of a post unlocks its catalogue items; clears in order move the feed on (NextMiniGame).
//
// Index: fields and settings; lifecycle; setting up the stage; the round and its timer; wrong
// touches; clear, reward and failure; hints; pause, replay and leaving; language; helpers.
#include <string>
#include <vector>

#include "engine/core/Routine.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/foundation/ScreenController.hpp"
#include "game/minigames/StageContent.hpp"
#include "game/minigames/StageRules.hpp"

namespace game {

class Changeable;
class ScoreController;
class StagePicture;

class GameController : public ScreenController<GameController> {
 public:
  GameController() : ScreenController(ScreenKind::HintGame) {}

  // --- settings (the content file's values unless the scene sets them)
  int BonusHintCount = 0;
  int MaxPoint = 0;
  std::string stageFile = "stages/stages.json";

  // --- fields
  int timeCnt = stage::kRoundSeconds;
  int heartCnt = stage::kHearts;
  int nowStage = 1;
  int category = 1, num = 0;
  eng::Ref<eng::ui::Text> txtTimer, HintCount, StageNumber;
  bool playable = false, timerStop = true;
  std::vector<eng::Ref<eng::ui::Image>> Heart;
  std::vector<eng::Sprite> sptHeart;  // 0 empty, 1 full
  eng::Ref<eng::GameObject> RewardClearUI, ClearUI, FailedUI, PopupHint, PopupQuit, PausePanel;
  eng::Ref<eng::GameObject> itemsParent, itemPrefab;
  eng::Ref<StagePicture> ImageA, ImageB;
  eng::Ref<ScoreController> score;
  eng::Ref<eng::GameObject> TopBar, BottomBar;  // the pictures fit between them
  std::string playLang;
  eng::Ref<eng::ui::Text> txtHintContent, txtHintCancel;
  eng::Ref<eng::ui::Text> txtRewardClearReplay, txtClearReplay, txtFailReplay;
  eng::Ref<eng::ui::Text> txtRewardClearExit, txtClearExit, txtFailExit;
  eng::Ref<eng::ui::Text> txtBackContent, txtBackOK, txtBackCancel;
  eng::Ref<eng::ui::Text> txtRewardClearTitle, txtClearTitle, txtFailTitle, txtPauseTitle, txtResume, txtPauseExit, txtHintTitle;
  eng::Ref<eng::ui::Text> txtQuitTitle, txtHintOK;  // the quit popup's ribbon; the video button's "+3"

  static void Describe(eng::TypeBuilder<GameController>& t);

  // --- setting up
  void SetStage();
  void InitGame();
  void StartGame();

  // --- the round
  void PauseGame();
  void ResumeGame();
  void Wrong();
  void RemoveHintList(int sucessNo);
  // The last difference is found (the bar calls it): the round ends here, so no press counts
  // any more, and its clear is stored at once; StageClear shows the panel a moment later.
  void RoundCleared();
  // A world point inside one of the two pictures.
  bool OnPicture(eng::Vec2 world) const;
  // A world point on a difference already found (pressing it again costs nothing).
  bool OnFoundPoint(eng::Vec2 world) const;

  // --- the end of a round
  void StageClear();
  // Gives the post's reward and lists its items on the reward panel; false when it was given
  // before (nothing is written then).
  bool getReward(int category, int num);
  void StageFailed();

  // --- hints
  void showHint();
  void ShowADforHint();
  void BonusHint();

  // --- buttons
  void Replay();
  void Pause();
  void Resume();
  void goBack();
  void StageComplete();
  void SoundClear2();

  void setLanguage();

  // The point p (1-based) of picture A or B; null outside 1..MaxPoint.
  Changeable* Point(bool twin, int p) const;
  const StageBook& book() const { return book_; }
  const StageRound& round() const { return round_; }
  bool isSetUp() const { return setUp_; }

 protected:
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void ScreenUpdate() override;
  bool CloseByBackKey() override;
  void BackAction() override;
  eng::GameObject* BackRowPopup() override { return PopupQuit.get(); }

 private:
  eng::Routine timerRoutine(int generation);
  void showHintLabel(const HintLabel& label);
  void showStageNumber();
  void showHearts();
  void buildPoints();
  void layoutPictures();
  void leave();
  void recordClear();
  void showResult(eng::GameObject* panel);
  bool resultShowing() const;
  void hideResultPanels();
  void showPictures(bool on);

  StageBook book_;
  StageRound round_;
  const StageInfo* info_ = nullptr;
  int MyHintCnt = 0;
  int timerGeneration_ = 0;
  bool timerHeld_ = false;  // mTimer: a timer chain is running
  bool setUp_ = false;
  bool cleared_ = false;      // this round's clear is stored
  bool rewarded_ = false;     // and it gave the post's reward
  bool clearShown_ = false;   // its panel is up
  bool videoShowing_ = false;
  eng::Vec2 laidOutFor_;
};

}  // namespace game
