#pragma once
// The rules of one spot-the-difference round, apart from any scene: the clock and the hearts,
// which differences are found and which are hinted, the hint label's three forms, and what a
// clear writes to the store (the post's clear and reward marks, the in-order progress). The
// screen (GameController) reads taps and shows what these say.
#include <string>
#include <vector>

namespace game {

struct HintLabel {
  std::string text;
  int fontSize = 31;
  bool video = false;  // the "AD" form: the button offers a video, the screen says so in the player's language
};

namespace stage {

inline constexpr int kRoundSeconds = 60;
inline constexpr int kHearts = 3;
inline constexpr const char* kStageKey = "Stage";
inline constexpr const char* kCategoryKey = "miniGame_Category";
inline constexpr const char* kNumKey = "miniGame_Num";
inline constexpr const char* kNextKey = "NextMiniGame";

// "MiniGameClear_5-2", "itemReward_5-2".
std::string ClearKey(int category, int num);
std::string RewardKey(int category, int num);
// "99+" at 99 and above, "AD" below 1, else the number.
HintLabel HintLabelFor(int balance);
// The plain number, as the label shows right after a video's bonus.
HintLabel PlainHintLabel(int balance);

// What a clear of stage `stage` for post (category, num) did.
struct ClearOutcome {
  bool rewardDue = false;  // the post's reward was not given before
  bool advanced = false;   // NextMiniGame moved on to this stage
};
// Writes the clear mark and, when the stage is the next in order, the progress; saves.
ClearOutcome RecordClear(int stage, int category, int num);
// Marks the post's reward given; false when it already was (nothing is written then).
bool MarkRewardGiven(int category, int num);

}  // namespace stage

// One round: 60 seconds, 3 hearts, MaxPoint differences numbered 1..MaxPoint.
class StageRound {
 public:
  explicit StageRound(int maxPoint = 5) { Reset(maxPoint); }
  // A new stage: nothing found or hinted, a full clock and all hearts.
  void Reset(int maxPoint);
  // A full clock and all hearts; the points stay as they are.
  void ResetClock();

  int timeLeft() const { return timeCnt_; }
  int heartsLeft() const { return heartCnt_; }
  int maxPoint() const { return static_cast<int>(found_.size()); }
  int foundCount() const;
  bool allFound() const { return foundCount() == maxPoint(); }
  // Point numbers still open for hints (SucessNo = point - 1), in the order they were added.
  const std::vector<int>& hintList() const { return hintList_; }

  // One second passed; true when the time has just run out.
  bool Tick();
  // A wrong touch; true when it took the last heart. Without hearts left nothing changes.
  bool Wrong();
  // Marks the point found; false when it already was or does not exist.
  bool Find(int point);
  // The lowest point neither found nor hinted, marked hinted; 0 when there is none.
  int TakeHint();

 private:
  int timeCnt_ = stage::kRoundSeconds;
  int heartCnt_ = stage::kHearts;
  std::vector<bool> found_, hinted_;
  std::vector<int> hintList_;
};

}  // namespace game
