#pragma once
// The lucky draw's day: so many free draws, then so many paid ones, per local date. The count
// left is kept under "<yyyyMMdd>_DrawCount" and the day it was last shown or changed under
// lastDrawDay; a stored day later than today (the clock was set back) keeps the machine shut
// until the clock reaches it.
#include <string>

#include "game/economy/DayRule.hpp"

namespace game {

struct DrawCaps {
  int freeDraws = 1;
  int payDraws = 3;
  int cost = 500;
  int total() const { return freeDraws + payDraws; }
};

enum class DrawAttempt {
  Free,        // a free draw is left
  Paid,        // a paid draw is left and the coins cover it
  LackCoin,    // a paid draw is left, the coins do not cover it
  NoneLeft,    // today's draws are used up
  NotPlayable, // the clock was set back behind the stored day
};

class DrawDay {
 public:
  static constexpr const char* kLastKey = "lastDrawDay";
  static constexpr const char* kCountSuffix = "_DrawCount";

  DrawDay(DrawCaps caps, std::string today, std::string hour);

  // Reads the stored day; a new day stores a full count. Returns how the stored day stood.
  DayOrder Begin();
  // What a tap on the machine may do now, with the coins the player holds.
  DrawAttempt Check(int coins) const;
  // Uses one draw: the count goes down by one and is stored with today's stamp.
  void Take();
  // Stamps today under lastDrawDay (the count was shown) and saves.
  void Stamp() const;

  int remaining() const { return remaining_; }
  bool playable() const { return playable_; }
  // No draw taken today: the machine says "FREE".
  bool untouched() const { return remaining_ == caps_.total(); }
  const DrawCaps& caps() const { return caps_; }
  std::string countKey() const { return today_ + kCountSuffix; }

 private:
  DrawCaps caps_;
  std::string today_, hour_;
  int remaining_ = 0;
  bool playable_ = true;
};

}  // namespace game
