#include "game/minigames/WorkPlay.hpp"

#include <charconv>
#include <cmath>

#include "engine/core/Numbers.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/foundation/DayStamp.hpp"
#include "game/foundation/Util.hpp"

namespace game::minigames {

// A best that is no number (a damaged or hand-edited store) would show as "nan" and never be
// beaten: it reads as no best at all.
float ReadHighScore(const std::string& scene) {
  const float best = eng::Prefs::GetFloat(scene + "_HighScore", 0);
  return std::isfinite(best) ? best : 0;
}

float KeepHighScore(const std::string& scene, float score, float best) {
  // Written as a negation so that a NaN score also keeps the old best.
  if (!(score > best)) return best;
  eng::Prefs::SetFloat(scene + "_HighScore", score);
  eng::Prefs::Save();
  return score;
}

std::string WorkCountKey(const std::string& day, int job) { return day + "Work" + std::to_string(job) + "Count"; }

int PayAndCountPlay(int coins, int job) {
  eng::Prefs::Action action("a job game's pay");  // all of it in one commit
  int balance = 0;
  if (Util* util = Util::instance()) balance = util->AddCoin(coins);
  // One reading of the clock for both keys, so a play at midnight lands on one day.
  const eng::LocalDateTime now = LocalNow();
  const std::string key = WorkCountKey(DayStamp(now), job);
  eng::Prefs::SetString(kLastWorkDayKey, DayHourStamp(now));
  eng::Prefs::SetInt(key, AddSaturating(eng::Prefs::GetInt(key, 0), 1));
  eng::Prefs::Save();
  return balance;
}

std::string PlainNumber(float value) {
  char buf[32];
  auto r = eng::ShortestText(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

std::string PaddedNumber(long long value, const std::string& format) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  // Only a format made up entirely of zeros pads: with "0000", 42 gives "0042" and -5 gives
  // "-0005", the sign not counted.
  const bool zeros = !format.empty() && format.find_first_not_of('0') == std::string::npos;
  if (zeros && digits.size() < format.size()) digits.insert(0, format.size() - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

void ClockGuard::Remember() {
  // A second call must not overwrite the saved scale with one the game has since changed.
  if (held_) return;
  before_ = eng::Time::timeScale();
  held_ = true;
}

void ClockGuard::Restore() {
  if (!held_) return;
  eng::Time::setTimeScale(before_);
  held_ = false;
}

}  // namespace game::minigames
