#pragma once
// The rules of the Model job's memory quiz, without a scene. Two pieces are shown to
// remember; then a grid holds every piece seen so far plus one new one, and the player
// touches the new one. Each right answer adds one more piece; the first wrong answer or the
// 46th right one ends the game. Pictures are addressed by their position in the shuffled list:
// after k right answers the grid holds positions 0 .. k + 2 and the new piece is k + 2.
#include <optional>

namespace game {

class MemoryQuiz {
 public:
  static constexpr int kTotalCards = 90;    // pictures a game shuffles
  static constexpr int kRightToWin = 46;    // the last question; the grid then holds 48 pieces
  static constexpr int kPointsPerRight = 100;

  enum class Answer {
    Ignored,   // a touch during the pause after an answer, or after the end
    Right,     // the next question follows after the pause
    Wrong,     // the game ends after the pause
    Last,      // the 46th right answer: the game ends after the pause
  };

  // Cell size and spacing of the quest grid (square cells).
  struct Cells {
    float size, spacing;
  };

  int totalcards = kTotalCards;
  int levelcards = 2;   // pieces remembered before the current question
  int targetcards = 3;  // pieces in the quest grid
  int correctCnt = 0;
  int currentLevel = 1;
  bool isPaused = false;  // touches are ignored while set
  bool ended = false;

  // A new game: the first question is about to be shown.
  void Reset();
  // The player touched the piece at picture position `position`.
  Answer Choose(int position);
  // After a right answer's pause: one more remembered piece, one more in the grid.
  void NextStep();
  // The picture position of the piece that is new in this question.
  int NewestPosition() const { return levelcards; }
  int Score() const { return correctCnt * kPointsPerRight; }

  // The grid's cells when a game starts.
  static Cells StartCells() { return {285, 60}; }
  // The cells the grid changes to when `levelcards` has just become this value, if any.
  static std::optional<Cells> CellsAt(int levelcards);
  // Coins for a score.
  static int RewardCoins(int score);
};

}  // namespace game
