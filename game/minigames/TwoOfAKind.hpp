#pragma once
// The rules of the Bakery job's card game, without a scene. Face-down pairs lie in a grid;
// a round is cleared when every pair is found, and the next one has more pairs and adds time
// to the one clock of the game. The clock running out ends the game; clearing the round of
// twelve (or more) pairs wins it.
namespace game {

class TwoOfAKind {
 public:
  // --- settings (the scene may override them)
  int pairsCount = 4;      // pairs in the current round
  int pairsIncrease = 2;   // pairs added per round
  int pairsMaximum = 24;   // upper bound of pairsCount
  float bonusPerLevel = 0; // extra points per pair, times the round number
  float time = 60;         // seconds on the clock at the start

  // --- state
  int currentLevel = 1;
  int currentPair = 0;  // pairs created so far in the game
  int pairsLeft = 0;    // pairs of this round not yet found
  float score = 0;
  double timeLeft = 60;  // a double: a float sum of a minute of frame times is a millisecond off
  bool isGameOver = false;

  static constexpr int kWinningPairs = 12;

  void Reset();
  // Pairs the round about to be built deals, with `pictures` pictures to deal from. A round
  // of 7 or 11 pairs is dealt as 8 or 12 so the grid fills its rows.
  int DealRound(int pictures);
  // A pair was found: its points; true when it was the round's last.
  bool PairFound();
  // The round was cleared: its time bonus goes on the clock. True when another round follows
  // (with its pair count already raised), false when the game is won.
  bool LevelUp();
  // One frame of game time while playing; true on the frame the clock runs out.
  bool Tick(float dt);
  float PointsPerPair() const { return 100 + bonusPerLevel * static_cast<float>(currentLevel); }

  // Seconds added for clearing `level`.
  static float TimeBonus(int level);
  // The clock's text: whole seconds, halves to the even neighbour (2.5 shows 2, 3.5 shows 4).
  static int ClockSeconds(double timeLeft);
  // Coins for a score (truncated to an integer first).
  static int RewardCoins(float score);
};

}  // namespace game
