#include "game/hub/MainManager.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "HubWorld.hpp"
#include "engine/backends/desktop/SqliteStore.hpp"
#include "engine/platform/Paths.hpp"
#include "game/hub/GameManager.hpp"
#include "support/RunProgram.hpp"
#include "support/TempDir.hpp"
#include "game/services/SoundManager.hpp"

using test_support::HubWorld;

namespace {
const char* const kExit = "Canvas/PopupExit";
}

// FrontMoney_1.0.0 marks the grant as made, and a start that finds it leaves the amounts alone.
// Opening slot 0 does not depend on that mark.
TEST(TitleMenu, TheFirstStartGrantsOnceAndEveryStartOpensSlotZero) {
  HubWorld w;
  ASSERT_TRUE(w.load("Intro"));
  for (auto [key, value] : {std::pair{"CoinAmount", 10000}, {"JewelAmount", 3}, {"HintCount", 3}, {"ColorPassAmount", 5},
                            {"FrontMoney_1.0.0", 1}, {"CharSlot0", 1}})
    EXPECT_EQ(w.store.SavedValue(key), eng::StoreValue(int32_t(value))) << key;
  EXPECT_EQ(w.text("Canvas/SafeArea/CoinBalance/Amount"), "10000");

  // Both values are moved away from what the first start wrote, so the second load shows which of
  // them it writes again: the coins stay at 420, the slot returns to 1.
  w.store.SetInt("CoinAmount", 420);
  w.store.SetInt("CharSlot0", 0);
  ASSERT_TRUE(w.load("Intro"));
  EXPECT_EQ(w.store.GetInt("CoinAmount"), 420) << "the grant is made once";
  EXPECT_EQ(w.store.GetInt("CharSlot0"), 1) << "slot 0 is opened at every start";
}

TEST(TitleMenu, TellsThePlayerWhenTheSavedProgressWasSetAsideOrCannotBeLoaded) {
  const char* const popup = "Canvas/PopupStore";
  const char* const content = "Canvas/PopupStore/Panel/Content";
  // With a recovered count above zero the text names the number; with zero it says that a new game
  // was started. The CannotOpen rows check that the saved data cannot be loaded now.
  struct Case {
    const char* language;
    eng::StoreNotice::Kind kind;
    size_t recovered;
    const char* says;  // a part of the text, in the player's language
    const char* title;
  } cases[] = {
      {"en", eng::StoreNotice::Kind::SetAside, 401, "401 saved values could still be read", "SAVED PROGRESS"},
      {"en", eng::StoreNotice::Kind::SetAside, 0, "a new game was started", "SAVED PROGRESS"},
      {"de", eng::StoreNotice::Kind::SetAside, 12, "12 Werte konnten noch gelesen werden", "SPIELSTAND"},
      {"th", eng::StoreNotice::Kind::SetAside, 3, "กู้คืนค่าที่ยังอ่านได้ 3 รายการแล้ว", "ข้อมูลที่บันทึกไว้"},
      {"kr", eng::StoreNotice::Kind::CannotOpen, 0, "지금은 저장 데이터를 불러올 수 없습니다", "저장 데이터"},
      {"zh", eng::StoreNotice::Kind::CannotOpen, 0, "目前无法加载您的存档", "存档"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.says);
    HubWorld w;
    w.store.SetString("Language", c.language);
    // Decides three expectations below: whether the grant is made, whether the old file's place is
    // named, and whether the notice is gone at the next start.
    const bool setAside = c.kind == eng::StoreNotice::Kind::SetAside;
    // The notice must be in the store before the load, since the popup is already up when the
    // scene has started.
    w.store.SetNotice({c.kind, "/home/kim/.local/share/vestora/prefs-broken-20250314-093000.sqlite", c.recovered});
    ASSERT_TRUE(w.load("Intro"));
    ASSERT_TRUE(w.active(popup));
    // After a file was set aside the game begins anew, so CoinAmount exists. When the store cannot
    // be opened, a grant could hide or overwrite progress that may come back, so the key must stay
    // absent.
    EXPECT_EQ(w.store.HasKey("CoinAmount"), setAside) << "no first-start grant over progress that cannot be read";
    EXPECT_NE(w.text(content).find(c.says), std::string::npos) << w.text(content);
    EXPECT_EQ(w.text("Canvas/PopupStore/Panel/Title/Text"), c.title);
    // The file name comes first and its folder follows on the next line. In the CannotOpen case
    // neither may be named, although the notice carries the path there too.
    EXPECT_EQ(w.text(content).find("prefs-broken-20250314-093000.sqlite\n/home/kim/.local/share/vestora") != std::string::npos,
              setAside)
        << "where the old file was kept";
    ASSERT_TRUE(w.click("Canvas/PopupStore/Panel/OK"));
    EXPECT_FALSE(w.active(popup));
    ASSERT_TRUE(w.load("Intro"));
    EXPECT_EQ(w.active(popup), !setAside) << "a file set aside is told once; a store that cannot be read at every start";
  }
  // A world without a notice is the counterpart: the popup must stay closed on an ordinary start.
  HubWorld w;
  ASSERT_TRUE(w.load("Intro"));
  EXPECT_FALSE(w.active(popup)) << "nothing to tell";
}

TEST(TitleMenu, TextsFollowTheStoredLanguage) {
  // With nothing stored, Korean and Japanese devices get their own language and the German one
  // gets English, although German is used once stored. A stored code that is unknown, "xx", shows
  // English even on a Korean device and is not replaced.
  struct Case {
    const char* stored;  // "" = none yet: the device decides
    const char* device;
    const char* title, *content, *ok, *network;
    const char* keeps;  // Language afterwards
  } cases[] = {
      {"", "ko-KR", "나가기", "게임을 종료 하시겠습니까?", "종료하기", "알 림", "kr"},
      {"", "ja", "終了", "ゲームを終了しますか?", "はい", "お知らせ", "jp"},
      {"", "de-DE", "EXIT", "Are you sure you want to quit?", "Yes", "NOTIFICATION", "en"},
      {"jp", "en", "終了", "ゲームを終了しますか?", "はい", "お知らせ", "jp"},
      {"de", "en", "Beenden", "Möchten Sie es beenden?", "Ja", "HINWEIS", "de"},
      {"zh", "en", "退出", "你确定要退出吗?", "確定", "通知", "zh"},
      {"xx", "ko", "EXIT", "Are you sure you want to quit?", "Yes", "NOTIFICATION", "xx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("stored '") + c.stored + "', device " + c.device);
    HubWorld w(c.device);
    // An empty entry leaves the key absent instead of storing an empty string, so the device's
    // locale decides.
    if (*c.stored) w.store.SetString("Language", c.stored);
    ASSERT_TRUE(w.load("Intro"));
    EXPECT_EQ(w.text("Canvas/PopupExit/Panel/Title/Text"), c.title);
    EXPECT_EQ(w.text("Canvas/PopupExit/Panel/Content"), c.content);
    EXPECT_EQ(w.text("Canvas/PopupExit/Panel/OK/Label"), c.ok);
    EXPECT_EQ(w.text("Canvas/NetworkPopup/Panel/Title/Text"), c.network);
    EXPECT_EQ(w.key("Language"), c.keeps);
  }
}

TEST(TitleMenu, OneBackKeyPressAnswersOnceAndThePreviewsPopupClosesFirst) {
  HubWorld w;
  ASSERT_TRUE(w.load("Intro"));
  ASSERT_TRUE(w.click("Canvas/SafeArea/SettingsButton"));
  ASSERT_TRUE(w.active("Canvas/PopupPermission1"));
  // Reading the effects also empties the record. This call drops the sounds of opening the
  // settings, so the next check sees the back key's alone.
  w.effects();
  w.back();
  EXPECT_FALSE(w.active("Canvas/PopupPermission1"));
  // The same press must not be answered twice, once by closing the settings and once by opening
  // the exit popup.
  EXPECT_FALSE(w.active(kExit)) << "the press closed a popup; it opens nothing";
  EXPECT_FALSE(game::GameManager::instance()->isOpenPopup);
  EXPECT_EQ(w.effects(), std::vector<std::string>{"fx one-shot clickAC"});
  w.back();
  EXPECT_TRUE(w.active(kExit));
  // A single entry shows that one listener answered; a second popup opening on the same press
  // would add another sound.
  EXPECT_EQ(w.effects(), std::vector<std::string>{"fx one-shot PopupOpenAC"}) << "one exit popup, one sound";
  EXPECT_FALSE(game::GameManager::instance()->isOpenPopup) << "the preview does not open its own";
}

TEST(TitleMenu, SiblingLinksOpenOnlyWithANetwork) {
  HubWorld w;
  // The list counts from 0 and the buttons from 1, so App3 opens the entry at index 2, which is
  // given the address ending in app3.
  for (int i = 0; i < 4; ++i) w.host->services.siblingAppUrls[static_cast<size_t>(i)] = "https://example.invalid/app" + std::to_string(i + 1);
  ASSERT_TRUE(w.load("Intro"));
  ASSERT_TRUE(w.click("Canvas/SafeArea/SiblingApps/App3"));
  // An empty address is ignored even with a network.
  game::MainManager::instance()->OpenLink("");
  game::MainManager::instance()->OpenLink("https://example.invalid/given");
  w.host->fakeDevice->reachable = false;
  ASSERT_TRUE(w.click("Canvas/SafeArea/SiblingApps/App1"));
  game::MainManager::instance()->OpenLink("https://example.invalid/offline");
  // Five attempts leave two addresses, in order. Comparing the whole list also proves that the
  // empty one and the two made offline opened nothing.
  EXPECT_EQ(w.host->recordingBrowser->opened(),
            (std::vector<std::string>{"https://example.invalid/app3", "https://example.invalid/given"}));
}

TEST(TitleMenu, TheSoundButtonTurnsBothSwitchesAndShowsItsPicture) {
  HubWorld w;
  ASSERT_TRUE(w.load("Intro"));
  // Looks the manager and its sprite up again at each call, so it gives the picture of that
  // moment.
  auto picture = [&] { return game::MainManager::instance()->imgMusicSwitch->sprite.name(); };
  EXPECT_EQ(picture(), "ui/buttons/round_sound_on");
  ASSERT_TRUE(w.click("Canvas/SafeArea/SoundButton"));
  // One press turns off music and effects together, and both values are already saved as integers
  // when the click returns.
  EXPECT_EQ(w.store.SavedValue("sound"), eng::StoreValue(int32_t(0)));
  EXPECT_EQ(w.store.SavedValue("fx"), eng::StoreValue(int32_t(0)));
  EXPECT_EQ(picture(), "ui/buttons/round_sound_off");
  ASSERT_TRUE(w.click("Canvas/SafeArea/SoundButton"));
  EXPECT_EQ(w.store.GetInt("sound"), 1);
  EXPECT_EQ(picture(), "ui/buttons/round_sound_on");
}

// The real program on a store whose table definition was damaged by one byte: the game starts,
// tells the player, and goes on with every value the file still held.
TEST(TitleMenu, ADamagedStoreStillStartsTheGameWithItsValues) {
  test_support::TempDir dir;
  const auto file = eng::StoreFilePath(dir / "data");
  {
    // The block closes the store before its file is read and altered below; an open connection
    // could still hold or rewrite parts of it.
    eng::SqliteStore store(file);
    store.SetInt("CoinAmount", 123456);
    store.SetInt("JewelAmount", 77);
    // Marks the grant as made, so the program has no reason to touch the 123456 coins.
    store.SetInt("FrontMoney_1.0.0", 1);
    store.SetString("Temp_Hair", "105_2");
    ASSERT_TRUE(store.Save());
  }
  std::stringstream bytes;
  // Read and written in binary mode, because a database file is not text and no byte may be
  // translated on the way.
  bytes << std::ifstream(file, std::ios::binary).rdbuf();
  std::string text = bytes.str();
  // The table's definition is kept as plain SQL inside the file, so it can be found by searching
  // the bytes.
  size_t at = text.find("typeof(value) = 'text'");
  ASSERT_NE(at, std::string::npos);
  // Offset 5 is the "f" of "typeof", which becomes "typeox", a function that does not exist. The
  // length stays the same, so everything else in the file keeps its place.
  text[at + 5] = 'x';  // a CHECK that fails with an error on every row
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;

  // The stream is a temporary that closes at the end of the statement, so the script is complete
  // on disk before the program starts. It expects the popup first, then the values, and then taps
  // through to the home scene.
  std::ofstream(dir / "t.script") << "wait 1\n"
                                     "expect active Canvas/PopupStore\n"
                                     "expect key CoinAmount 123456\n"
                                     "expect key JewelAmount 77\n"
                                     "expect key Temp_Hair \"105_2\"\n"
                                     "expect text Canvas/SafeArea/CoinBalance/Amount \"123456\"\n"
                                     "tap Canvas/PopupStore/Panel/OK\n"
                                     "tap Canvas/SafeArea/StartButton\n"
                                     "wait 3\n"
                                     "expect scene Home\n";
  std::string log;
  // The script's expectations are judged by the program's exit code, so 0 is needed here;
  // otherwise the captured log is printed.
  ASSERT_EQ(test_support::RunProgram("--headless --online --scene Intro --data-dir '" + (dir / "data").string() + "' --script '" +
                                         (dir / "t.script").string() + "'",
                                     &log),
            0)
      << log;
  // Opened at the same path after the program has ended, so this reads what the run left on disk
  // and not what it held in memory.
  eng::SqliteStore after(file);
  EXPECT_EQ(after.GetInt("CoinAmount"), 123456);
  EXPECT_EQ(after.GetString("Temp_Hair"), "105_2");
}

namespace {

// A host's backups as a browser page has them: what was offered, a file the player picks.
struct PickedBackups final : eng::Backups {
  std::string offeredName, offeredText;
  // Empty means the player closed the file dialog without choosing.
  std::optional<std::string> picked;
  int restarts = 0;
  void offer(const std::string& name, const std::string& text) override {
    offeredName = name;
    offeredText = text;
  }
  // Answers at once, inside the click, so the test can check the result without running frames.
  void pick(std::function<void(std::optional<std::string>)> done) override { done(picked); }
  // Counts the request and restarts nothing, so the same world can be examined afterwards.
  void restart() override { ++restarts; }
};

}  // namespace

// The settings' backup row shows only where the host offers backups; a download is the
// export file; a restore checks the whole file first, refuses one that is no backup with
// nothing changed, and otherwise saves it and starts the game again.
TEST(TitleMenu, TheSettingsTakeAndRestoreBackupsWhereTheHostOffersThem) {
  const char* const row = "Canvas/PopupPermission1/Panel/Backup/Row";
  {
    HubWorld w;
    ASSERT_TRUE(w.load("Intro"));
    ASSERT_TRUE(w.click("Canvas/SafeArea/SettingsButton"));
    EXPECT_FALSE(w.world.Find(row)->activeInHierarchy()) << "the desktop's backups are the prefs command";
  }
  HubWorld w;
  auto* backups = new PickedBackups;
  // The host takes ownership. The plain pointer is kept to set the picked file and read the
  // records, and is good as long as the host keeps this object.
  w.host->backups.reset(backups);
  w.store.SetInt("FrontMoney_1.0.0", 1);  // past the first start's grant
  w.store.SetInt("CoinAmount", 4321);
  w.store.SetString("Language", "de");
  w.store.Save();
  ASSERT_TRUE(w.load("Intro"));
  ASSERT_TRUE(w.click("Canvas/SafeArea/SettingsButton"));
  ASSERT_TRUE(w.world.Find(row)->activeInHierarchy());
  EXPECT_EQ(w.text(std::string(row) + "/Download/Label"), "Sichern");

  ASSERT_TRUE(w.click(std::string(row) + "/Download"));
  EXPECT_TRUE(backups->offeredName.starts_with("vestora-backup-") && backups->offeredName.ends_with(".json"));
  // Matches the export's line breaks and indentation as well as the value, so a change of layout
  // fails here too.
  EXPECT_NE(backups->offeredText.find("\"CoinAmount\": {\n      \"int\": 4321"), std::string::npos) << backups->offeredText;

  // The second file has keys but neither format nor version, so it is refused and its 1 coin must
  // not arrive. The third has both and brings 77.
  struct Case {
    const char* what;
    std::optional<std::string> file;
    int32_t coins;
    int restarts;
  } cases[] = {
      {"no file chosen", std::nullopt, 4321, 0},
      {"not a backup", std::string("{\"keys\": {\"CoinAmount\": {\"int\": 1}}}"), 4321, 0},
      {"a backup", std::string("{\"format\": \"vestora-prefs\", \"version\": 1, \"keys\": {\"CoinAmount\": {\"int\": 77}}}"), 77, 1},
  };
  // The cases share one world and their order matters: the two that change nothing come first and
  // must find 4321, and the restart count adds up over the loop.
  for (const Case& c : cases) {
    backups->picked = c.file;
    ASSERT_TRUE(w.click(std::string(row) + "/Restore")) << c.what;
    EXPECT_EQ(w.store.SavedValue("CoinAmount"), eng::StoreValue(c.coins)) << c.what;
    EXPECT_EQ(backups->restarts, c.restarts) << c.what;
  }
  // The message belongs to the last case, the successful restore, and is in the German stored at
  // the beginning.
  EXPECT_EQ(w.text(std::string(row) + "/Status"), "Sicherung eingespielt. Das Spiel startet neu.");
}
