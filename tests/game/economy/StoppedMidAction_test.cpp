// The real program stopped right before each commit of a lucky draw, a shop trade, a job's pay,
// a stage's reward and a slot save (as a power cut would stop it), then the store read as the next start reads it: every time the
// action is not there at all, or all of it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/backends/desktop/SqliteStore.hpp"
#include "engine/platform/Paths.hpp"
#include "support/RunProgram.hpp"
#include "support/TempFolder.hpp"

namespace fs = std::filesystem;

namespace {

struct Action {
  const char* name;
  std::vector<std::pair<const char*, const char*>> before;  // key, "int VALUE" or "text VALUE"
  const char* script;
  // Leave out keys that go on changing after the action, such as a countdown: in a stopped run
  // they could match neither reference state.
  std::vector<std::string> keys;  // what the action changes
};

using State = std::vector<std::optional<eng::StoreValue>>;

// Opens the store afresh and closes it on return, so this process holds no connection when the
// next program starts on that folder. An absent key becomes nullopt and so stays distinct from a
// stored 0 or an empty text.
State Read(const fs::path& data, const std::vector<std::string>& keys) {
  eng::SqliteStore store(eng::StoreFilePath(data));
  State s;
  for (const auto& k : keys) {
    auto e = store.Entry(k);
    s.push_back(e ? std::optional<eng::StoreValue>(e->value) : std::nullopt);
  }
  return s;
}

}  // namespace

// For each action one full run gives the states before and after it; then run n, in a folder of
// its own, is stopped before its n-th commit and must leave one of those two states. The scripts
// fix --now, and the draw also --seed, so that repeated runs reach the same after state.
TEST(StoppedMidAction, EachPlayersActionIsThereWholeOrNotAtAll) {
  const Action actions[] = {
      {"a paid lucky draw",
       {{"CoinAmount", "int 5000"}, {"20250314_DrawCount", "int 3"}, {"lastDrawDay", "text 2025031409"}},
       "#! --scene LuckyDraw --now 2025-03-14T09:30:00 --seed 11\nframes 2\n"
       "tap Canvas/SafeArea/Panel/Machine/draw_btn\ntap Canvas/PopupDrawStart/Panel/OK\nwait 6\n",
       {"CoinAmount", "JewelAmount", "HintCount", "ColorPassAmount", "20250314_DrawCount"}},
      {"hints bought with coins",
       {{"CoinAmount", "int 1000"}, {"HintCount", "int 3"}},
       "#! --scene Shop --now 2025-03-14T09:30:00\nframes 2\n"
       "tap Canvas/SafeArea/Pages/Viewport/Content/ItemList/Coin2Hint2/Buy\ntap Canvas/PopupBuy_Coin2Hint2/Panel/OK\nwait 1\n",
       {"CoinAmount", "HintCount"}},
      {"a job's pay collected",
       {{"CoinAmount", "int 0"}, {"isRewardedtimeJob1", "text false"}, {"WorkingTime1", "int 0"}, {"RemainTime1", "int 0"}},
       "#! --scene Home --now 2025-03-14T09:30:00\nscene Work 1\nframes 2\ntap Canvas/SafeArea/TabBoard\n"
       "expect active Canvas/SafeArea/Pages/Board/CafeCard/Reward\ntap Canvas/SafeArea/Pages/Board/CafeCard/Reward\nwait 1\n",
       {"CoinAmount", "isRewardedtimeJob1", "Work1Count"}},  // (the rest counts down after it)
      {"a stage cleared for its reward",
       {{"AvailableServer", "text true"}, {"Stage", "int 1"}, {"miniGame_Category", "int 1"}, {"miniGame_Num", "int 0"}},
       "#! --scene MiniGame1 --now 2025-03-14T09:30:00\nframes 3\n"
       "tap-at 343 603\ntap-at 366 847\ntap-at 814 723\ntap-at 887 385\ntap-at 677 366\nwait 1\n"
       "expect active Canvas/RewardClearUI\n",
       {"MiniGameClear_1-0", "itemReward_1-0", "NextMiniGame", "unlockedItemInfo_3-117_1", "unlockedItemInfo_6-110_1"}},
      {"a look saved into a slot",
       {{"CharSlot0", "int 1"}, {"isSlotData0", "int 1"}, {"0_Hair", "text 102_1"}, {"Temp_Hair", "text 105_2"},
        {"Temp_Top", "text 105_2"}},
       "#! --scene Slots --now 2025-03-14T09:30:00\nframes 2\n"
       "tap Canvas/SafeArea/Body/Grid/Slot0\ntap Canvas/SafeArea/Actions/Save\nexpect active Canvas/PopupSave\n",
       {"0_Hair", "0_Top"}},
  };
  for (const Action& a : actions) {
    SCOPED_TRACE(a.name);
    test::TempFolder dir;
    const fs::path script = dir / "action.script";
    std::ofstream(script) << a.script;
    auto prepared = [&](const fs::path& data) {
      // The value goes in unquoted, so that the shell splits "int 5000" into kind and value; a
      // value in the table cannot hold spaces of its own.
      for (const auto& [key, value] : a.before)
        ASSERT_EQ(test_support::RunProgram("prefs --data-dir '" + data.string() + "' set " + key + " " + value), 0);
    };
    const fs::path whole = dir / "whole";
    prepared(whole);
    const State before = Read(whole, a.keys);
    std::string log;
    ASSERT_EQ(test_support::RunProgram("--headless --script '" + script.string() + "' --data-dir '" + whole.string() + "'", &log), 0)
        << log;
    const State after = Read(whole, a.keys);
    // With equal states the check in the loop would say nothing about the action's commits.
    ASSERT_NE(before, after) << "the action changed nothing";
    int stops = 0;
    // An action with three commits stops at n = 1, 2 and 3 and ends normally at n = 4, which
    // leaves the loop; 30 is only an upper bound.
    for (int n = 1; n <= 30; ++n) {
      const fs::path data = dir / ("stopped" + std::to_string(n));
      prepared(data);
      const int status = test_support::RunProgram("--headless --script '" + script.string() + "' --data-dir '" + data.string() + "'",
                                                  &log, "TZ=UTC SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy VESTORA_STOP_BEFORE_COMMIT=" +
                                                            std::to_string(n));
      if (status == 0) break;  // fewer commits than that: every point was tried
      ASSERT_EQ(status, eng::kStoppedBeforeCommit) << log;
      ++stops;
      const State found = Read(data, a.keys);
      // For the hints, coins already taken while HintCount is still 3 equals neither state and
      // fails; a stop before a commit that follows the action's own rightly finds the after state.
      EXPECT_TRUE(found == before || found == after) << "stopped before commit " << n << ": half an action";
    }
    // If the stop setting had no effect, the first run would return 0 and stops would stay 0, so
    // the loop would pass without testing anything.
    EXPECT_GT(stops, 1);
  }
}
