/*
 * Keeps one local day's draw count in step with the stored preferences. Begin has to run first,
 * since it loads the count and decides whether play is allowed; Check then only answers, while
 * Take lowers the count and saves it.
 */
#include "game/economy/DrawDay.hpp"

#include <algorithm>

#include "engine/platform/Prefs.hpp"
#include "game/economy/Currency.hpp"
#include "game/foundation/DayStamp.hpp"

namespace game {

DrawDay::DrawDay(DrawCaps caps, std::string today, std::string hour)
    : caps_(caps), today_(std::move(today)), hour_(std::move(hour)) {
  // Negative settings become 0, which also keeps the upper bound given to std::clamp in Begin from
  // falling below the lower one.
  caps_.freeDraws = std::max(0, caps_.freeDraws);
  caps_.payDraws = std::max(0, caps_.payDraws);
  caps_.cost = std::max(0, caps_.cost);
}

DayOrder DrawDay::Begin() {
  playable_ = true;
  const DayOrder order = CompareDay(eng::Prefs::GetString(kLastKey, kDefaultDayHourStamp), today_);
  switch (order) {
    case DayOrder::NewDay:
      remaining_ = caps_.total();
      eng::Prefs::SetInt(countKey(), remaining_);
      eng::Prefs::Save();
      break;
    case DayOrder::SameDay:
      // A count outside the day's caps (a damaged or edited value) is held to them.
      remaining_ = std::clamp(eng::Prefs::GetInt(countKey(), caps_.total()), 0, caps_.total());
      break;
    case DayOrder::ClockBehind:
      // Nothing is written here, so the later stored date stays and keeps the machine shut.
      playable_ = false;
      remaining_ = 0;
      break;
  }
  return order;
}

DrawAttempt DrawDay::Check(int coins) const {
  if (!playable_) return DrawAttempt::NotPlayable;
  // Free draws go first: with 1 free and 3 paid, a count of 4 is above 3 and free, while 3, 2 and
  // 1 are paid.
  if (remaining_ > caps_.payDraws) return DrawAttempt::Free;
  if (remaining_ <= 0) return DrawAttempt::NoneLeft;
  return CanAfford(coins, caps_.cost) ? DrawAttempt::Paid : DrawAttempt::LackCoin;
}

void DrawDay::Take() {
  remaining_ = std::max(0, remaining_ - 1);
  eng::Prefs::SetInt(countKey(), remaining_);
  eng::Prefs::SetString(kLastKey, today_ + hour_);
  eng::Prefs::Save();
}

void DrawDay::Stamp() const {
  eng::Prefs::SetString(kLastKey, today_ + hour_);
  eng::Prefs::Save();
}

}  // namespace game
