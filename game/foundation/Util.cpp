/*
 * Keeps the player's balances as integers in the preference store and turns numbers and seconds
 * into short screen text. The getters go through read(), the Add and Sub methods through change(),
 * which reads the balance, moves it without wrapping, writes it and saves. No balance is held in
 * memory between calls, so the store is the only state. The formatters touch none of it: the two
 * number formatters differ just in the table of cuts and the lengths they hand to format().
 */
#include "game/foundation/Util.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/platform/Prefs.hpp"

namespace game {

// ---------------------------------------------------------------- balances

int Util::read(const char* op, const char* key, int def) {
  // A store that cannot be read counts as 0, whatever `def` says; `def` is for a key that a
  // readable store lacks.
  if (!eng::Prefs::Available()) {
    eng::log::error("Util", op, ": the store cannot be read");
    return 0;
  }
  return eng::Prefs::GetInt(key, def);
}

// Summed in 64 bits before the clamp: 2147483647 + 1 becomes 2147483648 and is cut back to
// 2147483647. In 32 bits the sum would overflow before it could be compared.
int32_t AddSaturating(int32_t value, int64_t delta) {
  return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(value) + delta, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

int Util::change(const char* op, const char* key, int def, int64_t delta) {
  // A reward on top of a huge balance must not turn it negative.
  int result = AddSaturating(read(op, key, def), delta);
  // Without a store the caller still gets the computed balance, though nothing was kept.
  if (!eng::Prefs::Available()) {
    eng::log::error("Util", op, ": the store cannot be written");
    return result;
  }
  eng::Prefs::SetInt(key, result);
  if (!eng::Prefs::Save()) eng::log::error("Util", op, ": the balance could not be saved; it is retried at the next save");
  return result;
}

int Util::GetCoinInfo() { return read("GetCoinInfo", kCoinKey, 0); }
int Util::GetJewelInfo() { return read("GetJewelInfo", kJewelKey, 0); }
int Util::GetHintInfo() { return read("GetHintInfo", kHintKey, kHintDefault); }
int Util::GetColorPassInfo() { return read("GetColorPassInfo", kColorPassKey, 0); }
int Util::GetItemPassInfo() { return read("GetItemPassInfo", kItemPassKey, 0); }

int Util::AddCoin(int v) { return change("AddCoin", kCoinKey, 0, v); }
int Util::AddJewel(int v) { return change("AddJewel", kJewelKey, 0, v); }
int Util::AddHint(int v) { return change("AddHint", kHintKey, kHintDefault, v); }
int Util::AddColorPass(int v) { return change("AddColorPass", kColorPassKey, 0, v); }
int Util::AddItemPass(int v) { return change("AddItemPass", kItemPassKey, 0, v); }

// Negated after widening, since the negative of the smallest int does not fit in an int.
int Util::SubCoin(int v) { return change("SubCoin", kCoinKey, 0, -static_cast<int64_t>(v)); }
int Util::SubJewel(int v) { return change("SubJewel", kJewelKey, 0, -static_cast<int64_t>(v)); }
int Util::SubHint(int v) { return change("SubHint", kHintKey, kHintDefault, -static_cast<int64_t>(v)); }
int Util::SubColorPass(int v) { return change("SubColorPass", kColorPassKey, 0, -static_cast<int64_t>(v)); }
int Util::SubItemPass(int v) { return change("SubItemPass", kItemPassKey, 0, -static_cast<int64_t>(v)); }

bool Util::GrantFirstStartCurrencies() {
  // The flag makes the grant a one-time one: it is set after the balances and goes out in the same
  // save.
  if (eng::Prefs::GetInt(kFirstGrantKey, 0) != 0) return false;
  eng::Prefs::SetInt(kCoinKey, 10000);
  eng::Prefs::SetInt(kJewelKey, 3);
  eng::Prefs::SetInt(kHintKey, 3);
  eng::Prefs::SetInt(kColorPassKey, 5);
  eng::Prefs::SetInt(kFirstGrantKey, 1);
  eng::Prefs::Save();
  return true;
}

// ---------------------------------------------------------------- formatters

namespace {
// A (head, fraction, suffix) cut of the decimal text by its length; fraction 0 = no ".".
struct Cut {
  size_t head, fraction;
  const char* suffix;
};

std::string cut(const std::string& t, const Cut& c) {
  if (c.fraction == 0) return t.substr(0, c.head) + c.suffix;
  return t.substr(0, c.head) + "." + t.substr(c.head, c.fraction) + c.suffix;
}

// `firstStepLength` is the text length that uses steps[0]. It may be at most one more than
// `plainUpTo`, or the unsigned subtraction below could wrap round.
std::string format(int64_t num, size_t plainUpTo, const Cut* steps, size_t stepCount, size_t firstStepLength) {
  std::string t = std::to_string(num);
  size_t len = t.size();
  if (len <= plainUpTo) return t;
  size_t i = len - firstStepLength;
  if (i >= stepCount) i = stepCount - 1;  // the last step covers every longer number
  return cut(t, steps[i]);
}
}  // namespace

std::string Util::convertNumber(int64_t num) {
  // 1234567 has 7 digits, so step 0 gives "1.234M"; 123456789 has 9, so step 2 gives "123.45M";
  // 12345678901 gives "12.G+".
  static const Cut steps[] = {{1, 3, "M"}, {2, 3, "M"}, {3, 2, "M"}, {1, 3, "G"}, {2, 0, ".G+"}, {3, 0, ".G+"}};
  return format(num, 6, steps, std::size(steps), 7);
}

std::string Util::convertNumberShort(int64_t num) {
  // 12345 gives "12.3K", 123456 "123.4K" and 1234567 "1.23M"; up to 4 digits stay plain.
  static const Cut steps[] = {{2, 1, "K"}, {3, 1, "K"}, {1, 2, "M"}, {2, 2, "M"},
                              {3, 1, "M"}, {1, 2, "G"}, {2, 0, ".G+"}, {3, 0, ".G+"}};
  return format(num, 4, steps, std::size(steps), 5);
}

std::string Util::secToTimeText(int64_t sec) {
  if (sec < 0) sec = 0;  // a countdown never shows a negative clock
  auto two = [](int64_t v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
  };
  // 59 gives "00:59", 75 "01:15" and 3725 "01:02:05"; hours appear from 3600 on and may take more
  // than two digits.
  if (sec < 60) return "00:" + two(sec);
  if (sec < 3600) return two(sec / 60) + ":" + two(sec % 60);
  return two(sec / 3600) + ":" + two((sec % 3600) / 60) + ":" + two(sec % 60);
}

}  // namespace game

ENG_COMPONENT_NAMED(game::Util, Util)
