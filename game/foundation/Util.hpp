#pragma once
// The wallet: the one place that reads and changes the player's balances, and the number
// and time formatters every screen shows them with. No cache: every read goes to the store,
// every change is written and saved at once. The wallet never refuses a change; screens
// check what the player can afford before they call it. A balance may go below zero, but it
// stops at the ends of the 32-bit range instead of wrapping round.
#include <cstdint>
#include <string>

#include "engine/core/Service.hpp"

namespace game {

// A stored count moved by `delta`, stopping at the ends of the 32-bit range (as balances do):
// a counter at its largest stays there instead of wrapping round to the smallest.
int32_t AddSaturating(int32_t value, int64_t delta);

class Util : public eng::Service<Util> {
 public:
  // --- balances
  int GetCoinInfo();
  int GetJewelInfo();
  int GetHintInfo();
  int GetColorPassInfo();
  int GetItemPassInfo();

  int AddCoin(int addCoin);
  int AddJewel(int addJewel);
  int AddHint(int addHint);
  int AddColorPass(int addPass);
  int AddItemPass(int addPass);

  int SubCoin(int subCoin);
  int SubJewel(int subJewel);
  int SubHint(int subHint);
  int SubColorPass(int subPass);
  int SubItemPass(int subPass);

  // The one-time grant of the very first start; true when it was made now.
  static bool GrantFirstStartCurrencies();

  // --- formatters (digits are cut, never rounded)
  static std::string convertNumber(int64_t num);
  static std::string convertNumberShort(int64_t num);
  static std::string secToTimeText(int64_t sec);

  // Store keys and defaults of the balances.
  static constexpr const char* kCoinKey = "CoinAmount";
  static constexpr const char* kJewelKey = "JewelAmount";
  static constexpr const char* kHintKey = "HintCount";
  static constexpr const char* kColorPassKey = "ColorPassAmount";
  static constexpr const char* kItemPassKey = "ItemPassAmount";
  static constexpr const char* kFirstGrantKey = "FrontMoney_1.0.0";
  static constexpr int kHintDefault = 3;

 private:
  static int read(const char* op, const char* key, int def);
  static int change(const char* op, const char* key, int def, int64_t delta);
};

}  // namespace game
