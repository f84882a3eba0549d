/*
 * Deals rounds of card pairs, has the player match them two at a time against a clock, then shows
 * the result and pays for the game. Taps go from SelectObject to the Compare coroutine; a cleared
 * round goes on to LevelUp, which deals again through UpdateLevel or starts EndGame. ScreenUpdate
 * runs the clock beside this and may end the game first, so the coroutines look at
 * rules.isGameOver again after waiting. The flags comparing_, roundEnding_ and isPaused keep taps
 * out in between. A pause sets the time scale to 0, which also holds the coroutine waits.
 */
#include "game/minigames/TOKGameController.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "game/foundation/Language.hpp"
#include "game/foundation/Navigation.hpp"
#include "game/foundation/TextTable.hpp"
#include "game/minigames/GameImages.hpp"
#include "game/minigames/internal/GameWidgets.hpp"
#include "game/services/SoundManager.hpp"

namespace game::TwoOfAKindGame {

using namespace minigames;

namespace {
constexpr const char* kImagePath = "CardFront/Image";
constexpr float kCardAspect = 0.78f;  // width over height
constexpr float kCardSpacing = 18;

// The clip is passed as a pointer to a SoundManager member, so callers need not check for the
// manager themselves.
void effect(std::string SoundManager::*clip) {
  if (SoundManager* sound = SoundManager::instance()) sound->PlayOneTime(sound->*clip);
}

void tint(eng::GameObject* root, const char* path, eng::Color c) {
  if (eng::GameObject* go = root ? root->Find(path) : nullptr)
    if (auto* img = go->GetComponent<eng::ui::Image>()) img->color = c;
}
}  // namespace

void TOKGameController::Describe(eng::TypeBuilder<TOKGameController>& t) {
  DescribeScreen(t);
  t.field("cardColors", &TOKGameController::cardColors).field("randomizePairs", &TOKGameController::randomizePairs);
  t.field("bonusPerLevel", &TOKGameController::bonusPerLevel).field("levelNamePrefix", &TOKGameController::levelNamePrefix);
  t.field("pairsCount", &TOKGameController::pairsCount).field("pairsIncrease", &TOKGameController::pairsIncrease);
  t.field("pairsMaximum", &TOKGameController::pairsMaximum).field("time", &TOKGameController::time);
  t.field("mainMenuLevelName", &TOKGameController::mainMenuLevelName);
  t.field("cardsGridObject", &TOKGameController::cardsGridObject).field("cardObject", &TOKGameController::cardObject);
  t.field("cardsGridLayout", &TOKGameController::cardsGridLayout).field("CardArea", &TOKGameController::CardArea);
  t.field("Rule", &TOKGameController::Rule).field("PopupQuit", &TOKGameController::PopupQuit);
  t.field("pauseCanvas", &TOKGameController::pauseCanvas).field("gameOverCanvas", &TOKGameController::gameOverCanvas);
  t.field("victoryCanvas", &TOKGameController::victoryCanvas).field("Result", &TOKGameController::Result);
  t.field("PauseButton", &TOKGameController::PauseButton);
  t.field("txtResultScore", &TOKGameController::txtResultScore);
  t.field("txtResultHighScore", &TOKGameController::txtResultHighScore);
  t.field("txtResultRewardAmount", &TOKGameController::txtResultRewardAmount);
  t.field("txtRuleTitle", &TOKGameController::txtRuleTitle).field("txtRuleContent", &TOKGameController::txtRuleContent);
  t.field("txtExitContent", &TOKGameController::txtExitContent).field("txtExitOK", &TOKGameController::txtExitOK);
  t.field("txtExitCancel", &TOKGameController::txtExitCancel).field("txtRuleStart", &TOKGameController::txtRuleStart);
  t.field("txtPauseTitle", &TOKGameController::txtPauseTitle).field("txtPauseResume", &TOKGameController::txtPauseResume);
  t.field("txtPauseLeave", &TOKGameController::txtPauseLeave).field("txtScoreLabel", &TOKGameController::txtScoreLabel);
  t.field("txtResultOK", &TOKGameController::txtResultOK).field("txtGameOverTitle", &TOKGameController::txtGameOverTitle);
  t.field("txtVictoryTitle", &TOKGameController::txtVictoryTitle);
  t.op("StartGame", &TOKGameController::StartGame);
  t.op("Pause", &TOKGameController::Pause).op("Unpause", &TOKGameController::Unpause);
  t.op("Back", &TOKGameController::Back);
  t.op("OpenQuitPopup", &TOKGameController::OpenQuitPopup).op("CloseQuitPopup", &TOKGameController::CloseQuitPopup);
}

// ---------------------------------------------------------------- lifecycle

void TOKGameController::Start() {
  eng::Input::setMultiTouchEnabled(false);  // one finger: a second one cannot answer or turn a card too
  for (auto* hidden : {&gameOverCanvas, &victoryCanvas, &pauseCanvas, &Result, &PopupQuit}) Show(*hidden, false);
  Show(Rule, true);
  playLang = ChooseLanguage();
  setLanguage();

  // Nothing moves until the rule popup's start.
  clock_.Remember();
  // Must come after Remember, so that the guard sees the scale from before this screen stopped the
  // clock.
  eng::Time::setTimeScale(0);

  eng::GameObject* root = gameObject();
  auto text = [root](const char* name) -> eng::ui::Text* {
    eng::GameObject* go = FindNamed(root, name);
    return go ? go->GetComponent<eng::ui::Text>() : nullptr;
  };
  scoreText = text("ScoreText");
  levelText = text("LevelText");
  // The label's authored text serves as the padding pattern, so it is read before showScore
  // overwrites it.
  if (scoreText) scoreTextPadding = scoreText->text;
  timerIcon = FindNamed(root, "TimerIcon");
  if (timerIcon) {
    if (eng::GameObject* bar = timerIcon->FindChild("Bar")) timerBar = bar->GetComponent<eng::ui::Image>();
    if (eng::GameObject* label = timerIcon->FindChild("Text")) timerText = label->GetComponent<eng::ui::Text>();
  }
  showScore();

  // The settings are copied once, before Reset and the first deal; changing these fields later
  // does not reach the running game.
  rules.pairsCount = pairsCount;
  rules.pairsIncrease = pairsIncrease;
  rules.pairsMaximum = pairsMaximum;
  rules.bonusPerLevel = bonusPerLevel;
  rules.time = time;
  rules.Reset();
  highScore = ReadHighScore(kSceneName);
  SetText(txtResultHighScore, HighScoreLabel(playLang, PlainNumber(highScore)));

  pairsImage = ImagesBeside(*this);
  if (randomizePairs) {
    const int n = static_cast<int>(pairsImage.size());
    // Swaps position i with a random one from i onwards. Rounds take their pictures from the front
    // of this list, so the shuffle decides which pictures appear.
    for (int i = 0; i < n; ++i) std::swap(pairsImage[static_cast<size_t>(i)], pairsImage[static_cast<size_t>(eng::Random::Range(i, n))]);
  }
  UpdateLevel();
}

// Covers leaving by a way other than Back, so the next screen does not inherit a stopped clock.
void TOKGameController::OnDestroy() { clock_.Restore(); }

// ---------------------------------------------------------------- the clock and the score label

void TOKGameController::ScreenUpdate() {
  const float dt = eng::Time::deltaTime();
  if (rules.score > scoreCount) {
    // Closes a share of the gap per frame: at dt 0.02 a gap of 100 shrinks by 20, then by 16. The
    // share is capped at 1, so a slow frame cannot overshoot the real score.
    scoreCount += (rules.score - scoreCount) * std::min(1.0f, std::max(0.0f, 10 * dt));
    showScore();
  }
  // Runs per frame because the box may have no size yet when a round is dealt, and its size can
  // change later. It stands before the game-over return so the cards still fit while the result is
  // pending.
  layoutCards();
  if (rules.isGameOver) return;

  // The screen's first frame was timed before its start stopped the clock: only a started game ticks.
  const bool out = isStarted && rules.Tick(dt);
  if (!timerIcon) return;  // without the clock on screen the game never runs out
  if (timerBar) timerBar->fillAmount = rules.time > 0 ? std::clamp(static_cast<float>(rules.timeLeft / rules.time), 0.0f, 1.0f) : 0;
  SetText(timerText, std::to_string(std::max(0, TwoOfAKind::ClockSeconds(rules.timeLeft))));
  if (out) {
    // EndGame sets rules.isGameOver before its first wait, so the next frame returns above and the
    // time-up is handled once.
    StartCoroutine(EndGame(false, 0.5f));
    PlayState(timerIcon.get(), "TimeUp");
    effect(&SoundManager::soundTimeUp);
  }
}

void TOKGameController::showScore() {
  // Rounding up lets the eased value reach the true score: 199.2 already shows 200, where rounding
  // down would stay one short.
  if (scoreText) scoreText->text = PaddedNumber(static_cast<long long>(std::ceil(scoreCount)), scoreTextPadding);
}

// ---------------------------------------------------------------- dealing a round

void TOKGameController::UpdateLevel() {
  // The old cards go together with their records, since cards_ refers to the objects being
  // cleared.
  ClearGrid(cardsGridObject.get(), cardObject.get());
  cards_.clear();
  SetText(levelText, RoundLabel(levelNamePrefix, playLang, rules.currentLevel));
  if (!cardObject || !cardsGridObject) return;

  if (!cardColors.empty()) {
    if (cardColorIndex >= static_cast<int>(cardColors.size())) cardColorIndex = 0;
    const eng::Color c = cardColors[static_cast<size_t>(cardColorIndex)];
    // The template is tinted before it is copied, so the whole round shares one colour. The next
    // round takes the next colour, with three colours in the order 0, 1, 2, 0.
    tint(cardObject.get(), "CardFront", c);
    tint(cardObject.get(), "CardFront/CardBack", c);
    cardColorIndex = (cardColorIndex + 1) % static_cast<int>(cardColors.size());
  }

  // Read before DealRound, which may change it. Names count up from here and both cards of a pair
  // share one: from 0 with 3 pairs dealt, the names are 0, 1 and 2 on six cards.
  const int firstName = rules.pairsLeft;
  // The result must not exceed the picture count passed in, because k indexes pairsImage without a
  // check.
  const int dealt = rules.DealRound(static_cast<int>(pairsImage.size()));
  for (int k = 0; k < dealt; ++k) {
    const std::string name = std::to_string(firstName + k);
    for (const char* side : {"A", "B"}) {
      eng::GameObject* card = MakeWidget(cardObject.get(), cardsGridObject.get(), "Card" + name + side, kImagePath,
                                         pairsImage[static_cast<size_t>(k)]);
      if (eng::GameObject* label = card->Find("CardFront/Text")) label->SetActive(false);
      if (auto* button = card->GetComponent<eng::ui::Button>()) {
        // The listener holds a reference and checks it, so a press that arrives after the card is
        // gone does nothing.
        eng::Ref<eng::GameObject> self(card);
        button->AddListener([this, self] {
          if (self) SelectObject(self.get());
        });
      }
      cards_.push_back({card, name, false});
    }
  }
  cardObject->SetActive(false);
  // A first card chosen in the old round no longer exists, so the selection starts afresh.
  firstOfPair = true;
  firstObject = nullptr;
  ShuffleFrontOrBack(cardsGridObject.get());
  layoutCards();
}

// As many columns as make the cards largest in the box, so tall phones and tablets both fill it;
// full rows win over a slightly larger card with a gap in the last row.
void TOKGameController::layoutCards() {
  if (!cardsGridObject || !cardsGridLayout || !CardArea) return;
  const eng::Rect area = CardArea->rect.computed;
  if (area.w <= 0 || area.h <= 0) return;
  // Twelve cards in a 900 x 1200 box: three columns allow 288 by width and about 223 by height,
  // four allow 211 by width, two about 144 by height. Three columns win, with cards about 223 wide
  // and 286 high in four rows.
  const int n = std::max(1, static_cast<int>(cards_.size()));
  int cols = 1;
  float w = 0, best = 0;
  for (int c = 2; c <= 8; ++c) {
    // Rounds up: ten cards in four columns need three rows.
    const int r = (n + c - 1) / c;
    const float byWidth = (area.w - static_cast<float>(c - 1) * kCardSpacing) / static_cast<float>(c);
    const float byHeight = (area.h - static_cast<float>(r - 1) * kCardSpacing) / static_cast<float>(r) * kCardAspect;
    const float fits = std::min({byWidth, byHeight, 250.0f});
    const float score = n % c == 0 ? fits : fits * 0.9f;
    // The margin keeps the smaller column count when results are nearly equal, as when two and
    // three columns both reach the 250 limit with full rows.
    if (score > best + 0.5f) {
      best = score;
      w = fits;
      cols = c;
    }
  }
  // In a box too small for any candidate, cols stays 1 and the width falls back to 10, so the cell
  // size stays positive.
  w = std::max(10.0f, w);
  const int rows = (n + cols - 1) / cols;
  const float h = w / kCardAspect;
  auto& g = *cardsGridLayout;
  g.cellSize = {w, h};
  g.spacing = {kCardSpacing, kCardSpacing};
  g.constraint = eng::ui::GridLayoutGroup::Constraint::FixedColumnCount;
  g.constraintCount = cols;
  // The grid is made exactly as large as its cells and the gaps between them, one gap fewer than
  // there are cells.
  cardsGridObject->rect.sizeDelta = {static_cast<float>(cols) * w + static_cast<float>(cols - 1) * kCardSpacing,
                                     static_cast<float>(rows) * h + static_cast<float>(rows - 1) * kCardSpacing};
}

// ---------------------------------------------------------------- turning cards and the compare

TOKGameController::Card* TOKGameController::cardOf(const eng::GameObject* object) {
  // The result points into cards_ and is valid until the next deal rebuilds the list; look it up
  // again after a wait.
  for (Card& c : cards_)
    if (c.object.get() == object) return &c;
  return nullptr;
}

void TOKGameController::setPressable(bool on) {
  // Cards already matched stay off, even when the rest are switched back on.
  for (Card& c : cards_) SetPressable(c.object.get(), on && !c.found);
}

void TOKGameController::SelectObject(eng::GameObject* selectedObject) {
  // One try at a time: taps while two cards are compared, the round is cleared away, the game
  // is paused or over change nothing.
  if (!isStarted || isPaused || rules.isGameOver || comparing_ || roundEnding_) return;
  Card* card = cardOf(selectedObject);
  // Without the last test a second tap on the first card would compare it with itself and count as
  // a pair.
  if (!card || card->found || selectedObject == firstObject.get()) return;
  PlayState(selectedObject, "Select");
  effect(&SoundManager::soundFlip);
  if (firstOfPair) {
    SetPressable(selectedObject, false);
    firstObject = selectedObject;
    firstOfPair = false;
    return;
  }
  // The whole grid is locked until Compare unlocks it after showing the outcome.
  setPressable(false);
  StartCoroutine(Compare(selectedObject));
}

eng::Routine TOKGameController::Compare(eng::Ref<eng::GameObject> second) {
  // Set before the first wait, so SelectObject refuses a third card while the second one is still
  // turning.
  comparing_ = true;
  co_await eng::Seconds{0.4f};
  Card* a = cardOf(firstObject.get());
  Card* b = cardOf(second.get());
  // The clock may have run out during the wait. The flag is cleared on this way out too, so it
  // does not stay set.
  if (rules.isGameOver || !a || !b) {
    comparing_ = false;
    co_return;
  }
  // The shared number decides, not the object name, which also carries the A or B.
  if (a->name == b->name) {
    PlayState(a->object.get(), "Correct");
    PlayState(b->object.get(), "Correct");
    a->found = b->found = true;
    const bool roundCleared = rules.PairFound();
    effect(&SoundManager::soundCorrect);
    if (roundCleared) {
      // Set while comparing_ is still true, so there is no moment between the two when a tap gets
      // through. LevelUp deals after 0.5 + 0.5 seconds, well after this coroutine has reset the
      // selection at 0.3.
      roundEnding_ = true;
      StartCoroutine(LevelUp(0.5f));
    }
  } else {
    PlayState(a->object.get(), "Wrong");
    PlayState(b->object.get(), "Wrong");
    effect(&SoundManager::soundWrong);
  }
  co_await eng::Seconds{0.3f};
  firstOfPair = true;
  firstObject = nullptr;
  if (!rules.isGameOver) setPressable(true);
  comparing_ = false;
}

// ---------------------------------------------------------------- the round end

eng::Routine TOKGameController::LevelUp(float delay) {
  co_await eng::Seconds{delay};
  if (rules.isGameOver) co_return;
  // The rules move on before the cards are removed, and their answer decides below between a new
  // deal and victory.
  const bool another = rules.LevelUp();
  for (Card& c : cards_) PlayState(c.object.get(), "Remove");
  co_await eng::Seconds{0.5f};
  // Time can run out during the removal; dealing then would put new cards under the result.
  if (rules.isGameOver) co_return;
  if (another) {
    effect(&SoundManager::soundLevelUp);
    UpdateLevel();
    // Cleared after the deal, so taps count again only when the new cards are there.
    roundEnding_ = false;
  } else {
    StartCoroutine(EndGame(true, 0.5f));  // the game is over from here on
    roundEnding_ = false;
  }
}

// ---------------------------------------------------------------- the game end and the reward

eng::Routine TOKGameController::EndGame(bool victory, float delay) {
  // The first ending wins: with the flag set before the wait, a time-up and a victory cannot both
  // show a result.
  if (rules.isGameOver) co_return;
  rules.isGameOver = true;
  // The quit popup stops the clock, and the delay below runs on that clock. Closing the popup
  // starts it again unless the pause menu is open.
  if (isOpenPopup) CloseQuitPopup();
  co_await eng::Seconds{delay};
  eng::Ref<eng::GameObject> canvas = victory ? victoryCanvas : gameOverCanvas;
  if (!canvas) co_return;
  Show(Result, true);
  canvas->SetActive(true);
  Show(PauseButton, false);
  // From here Back and the back key may leave; between the end of the game and this point they do
  // nothing.
  isShowingResult = true;
  SetText(txtResultScore, PlainNumber(rules.score));
  highScore = KeepHighScore(kSceneName, rules.score, highScore);
  SetText(txtResultHighScore, HighScoreLabel(playLang, PlainNumber(highScore)));
  SetReward(static_cast<int>(rules.score));
  effect(victory ? &SoundManager::soundVictory : &SoundManager::soundGameOver);
}

void TOKGameController::SetReward(int points) {
  const int coins = TwoOfAKind::RewardCoins(static_cast<float>(points));
  SetText(txtResultRewardAmount, "X" + std::to_string(coins));
  // The amount is written on each call but paid once. The flag is set before paying, so a repeated
  // call cannot pay again.
  if (isRewarded) return;
  isRewarded = true;
  PayAndCountPlay(coins, kBakeryJob);
}

// ---------------------------------------------------------------- pause and leaving

void TOKGameController::StartGame() {
  // A second press on start would otherwise set the clock running again during a pause.
  if (isStarted) return;
  isStarted = true;
  Navigation::PlayClick();
  Show(Rule, false);
  eng::Time::setTimeScale(1);
  if (SoundManager* sound = SoundManager::instance()) sound->PlayGameBGM(1);
}

void TOKGameController::Pause(bool showMenu) {
  // A cleared round making way for the next one waits on game time, so it waits for the pause
  // too; once the game has ended nothing is held back.
  if (isPaused || !isStarted || rules.isGameOver) return;
  isPaused = true;
  eng::Time::setTimeScale(0);
  if (showMenu) Show(pauseCanvas, true);
}

void TOKGameController::Unpause() {
  // If the quit popup opens over the rule popup, Pause does nothing because the game has not
  // started. Closing it then stops here, and the clock stays at 0 until StartGame.
  if (!isPaused) return;
  isPaused = false;
  eng::Time::setTimeScale(1);
  Show(pauseCanvas, false);
}

void TOKGameController::Back() {
  if (rules.isGameOver && !isShowingResult) return;  // the result of the game is a moment away
  if (SoundManager* sound = SoundManager::instance()) sound->PlayMainBGM(0);
  // Restored before the scene change, so the next screen starts with a running clock if that is
  // what this one found.
  clock_.Restore();
  Navigation::Go(mainMenuLevelName);
}

// The clock stands still while the player is asked.
void TOKGameController::OpenQuitPopup() {
  if (isOpenPopup || rules.isGameOver) return;
  // When the pause menu is already open this changes nothing, and the popup lies on top of the
  // paused game.
  Pause(false);
  OpenPopup(PopupQuit.get());
}

void TOKGameController::CloseQuitPopup() {
  // A popup opened from the pause menu returns to that menu with the game still paused; one opened
  // during play resumes it.
  const bool pauseMenuOpen = pauseCanvas && pauseCanvas->activeSelf();
  ClosePopup();
  if (!pauseMenuOpen) Unpause();
}

bool TOKGameController::CloseByBackKey() {
  // False tells the caller that the key was not used up here.
  if (!isOpenPopup) return false;
  CloseQuitPopup();
  return true;
}

// After the end the back key leaves; the pause menu closes like a popup; otherwise the quit question.
void TOKGameController::BackAction() {
  if (rules.isGameOver) {
    if (isShowingResult) Back();
    return;
  }
  if (isPaused && pauseCanvas && pauseCanvas->activeSelf()) {
    Unpause();
    return;
  }
  OpenQuitPopup();
}

// ---------------------------------------------------------------- language

void TOKGameController::setLanguage() {
  // Needs playLang, which Start chooses first. The round and best-score labels are not set here
  // because they contain numbers; UpdateLevel, Start and EndGame build them.
  const std::string code = ApplyLanguage(playLang);
  auto set = [&](const eng::Ref<eng::ui::Text>& label, const char* key) { SetText(label, Tr(code, key)); };
  set(txtRuleTitle, "cards.ruleTitle");
  set(txtRuleContent, "cards.ruleContent");
  set(txtGameOverTitle, "cards.timeUp");
  set(txtVictoryTitle, "cards.victory");
  set(txtExitContent, "jobgame.exitContent");
  set(txtExitOK, "jobgame.exitOK");
  set(txtExitCancel, "jobgame.exitCancel");
  set(txtRuleStart, "jobgame.start");
  set(txtPauseTitle, "jobgame.pauseTitle");
  set(txtPauseResume, "jobgame.resume");
  set(txtPauseLeave, "jobgame.leave");
  set(txtScoreLabel, "jobgame.score");
  set(txtResultOK, "jobgame.resultOK");
}

}  // namespace game::TwoOfAKindGame

ENG_COMPONENT_NAMED(game::TwoOfAKindGame::TOKGameController, TOKGameController)
