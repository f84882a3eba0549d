#pragma once
// What the two job games do alike when a game ends: the best score kept under
// "<scene>_HighScore", the coins paid through the wallet, and one play of the job counted for
// today under "<yyyyMMdd>Work<n>Count" with "lastWorkDayTime", which the job screen reads to
// lock a job whose daily cap is reached. The clock guard puts the shared game clock back the
// way a game found it, so no later screen inherits a stopped clock.
#include <string>

namespace game::minigames {

// Job numbers of the play counts: the Bakery job is the card game, the Model job the quiz.
inline constexpr int kBakeryJob = 1;
inline constexpr int kModelJob = 2;

// The best score kept for the scene; one that is no number reads as 0.
float ReadHighScore(const std::string& scene);
// Stores `score` as the best when it beats `best` (an equal score writes nothing); the best after.
float KeepHighScore(const std::string& scene, float score, float best);
// Pays the coins and counts one play of the job today; the balance after.
int PayAndCountPlay(int coins, int job);
// The job screen's day counts: "<yyyyMMdd>Work<n>Count", and the day-and-hour of the last one.
std::string WorkCountKey(const std::string& day, int job);
inline constexpr const char* kLastWorkDayKey = "lastWorkDayTime";

// A score as players read it: 300, 115.5.
std::string PlainNumber(float value);
// The score label's format: a label authored as "0000" pads to four digits, any other text
// shows the plain number. `value` is already rounded up to a whole number.
std::string PaddedNumber(long long value, const std::string& format);

// Remembers the clock's time scale when a game starts and restores it when the game goes.
class ClockGuard {
 public:
  void Remember();
  void Restore();

 private:
  float before_ = 1;
  bool held_ = false;
};

}  // namespace game::minigames
