/*
 * Holds the rules of a round in memory and the lasting marks of a clear in Prefs. Callers number
 * points from 1, while the vectors and hintList_ use point - 1. RecordClear reports whether a
 * reward is due, and MarkRewardGiven is the separate step that closes it.
 */
#include "game/minigames/StageRules.hpp"

#include <algorithm>

#include "engine/platform/Prefs.hpp"

namespace game {

namespace stage {

std::string ClearKey(int category, int num) { return "MiniGameClear_" + std::to_string(category) + "-" + std::to_string(num); }

std::string RewardKey(int category, int num) { return "itemReward_" + std::to_string(category) + "-" + std::to_string(num); }

HintLabel HintLabelFor(int balance) {
  if (balance >= 99) return {"99+", 22};
  if (balance < 1) return {"AD", 24, true};
  return {std::to_string(balance), 31};
}

HintLabel PlainHintLabel(int balance) { return {std::to_string(balance), 31}; }

ClearOutcome RecordClear(int stage, int category, int num) {
  ClearOutcome out;
  eng::Prefs::SetInt(ClearKey(category, num), 1);
  // With 3 stored, clearing stage 4 stores 4, while clearing 2 or 6 changes nothing. The 64-bit
  // sum cannot overflow.
  const int next = eng::Prefs::GetInt(kNextKey, 0);
  // Only the stage right after the furthest one cleared moves the feed on.
  if (static_cast<int64_t>(stage) == static_cast<int64_t>(next) + 1) {
    eng::Prefs::SetInt(kNextKey, stage);
    out.advanced = true;
  }
  eng::Prefs::Save();
  // Nothing is marked here: until MarkRewardGiven runs, another clear reports the reward as due
  // again.
  out.rewardDue = eng::Prefs::GetInt(RewardKey(category, num), 0) != 1;
  return out;
}

bool MarkRewardGiven(int category, int num) {
  const std::string key = RewardKey(category, num);
  if (eng::Prefs::GetInt(key, 0) == 1) return false;
  eng::Prefs::SetInt(key, 1);
  eng::Prefs::Save();
  return true;
}

}  // namespace stage

void StageRound::Reset(int maxPoint) {
  // A negative count would turn into a huge size in the casts below.
  maxPoint = std::max(0, maxPoint);
  ResetClock();
  found_.assign(static_cast<size_t>(maxPoint), false);
  hinted_.assign(static_cast<size_t>(maxPoint), false);
  hintList_.clear();
  for (int i = 0; i < maxPoint; ++i) hintList_.push_back(i);
}

void StageRound::ResetClock() {
  timeCnt_ = stage::kRoundSeconds;
  heartCnt_ = stage::kHearts;
}

int StageRound::foundCount() const { return static_cast<int>(std::count(found_.begin(), found_.end(), true)); }

// Returns true once, on the step from 1 to 0; later calls return false.
bool StageRound::Tick() {
  if (timeCnt_ <= 0) return false;
  --timeCnt_;
  return timeCnt_ == 0;
}

bool StageRound::Wrong() {
  if (heartCnt_ <= 0) return false;
  --heartCnt_;
  return heartCnt_ == 0;
}

bool StageRound::Find(int point) {
  if (point < 1 || point > maxPoint() || found_[static_cast<size_t>(point - 1)]) return false;
  found_[static_cast<size_t>(point - 1)] = true;
  std::erase(hintList_, point - 1);
  return true;
}

// Hint marks outlive ResetClock, so a retry does not get the same point twice.
int StageRound::TakeHint() {
  for (int p = 1; p <= maxPoint(); ++p) {
    const size_t i = static_cast<size_t>(p - 1);
    if (found_[i] || hinted_[i]) continue;
    hinted_[i] = true;
    return p;
  }
  return 0;
}

}  // namespace game
