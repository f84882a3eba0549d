// The script driver and the program's flags: every command against a small scene, failures
// that name their line, and the data folder --fresh may empty.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/app/App.hpp"
#include "engine/app/ScriptDriver.hpp"
#include "engine/core/WallClock.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "support/TzScope.hpp"
#include "support/UiWorld.hpp"

using namespace eng;

namespace {

// A small world with a driver attached, built anew for each script. The driver holds a pointer to
// u, and its frame callback captures this, so a Driven must stay where it was built. The driver is
// declared last and so is destroyed first, while the world it points at still exists.
struct Driven {
  uitest::UiWorld u;
  test::TempFolder shots;
  std::unique_ptr<ScriptDriver> driver;

  Driven() {
    // Tapping Go sets Status to "Gone" and logs "went", so a script can see the tap both in the
    // scene and in the log. Hidden starts inactive for the checks of inactive objects.
    u.scene("S", uitest::canvasScene(R"(
      {"name": "Status", "rect": {"anchor": [0.5, 1], "pos": [0, -200], "size": [800, 100]}, "components": [{"type": "Text", "text": "Ready"}]},
      {"name": "Go", "rect": {"anchor": [0.5, 0.5], "size": [300, 200]},
       "components": [{"type": "Image"}, {"type": "Button", "onClick": [{"call": "SceneActions.SetText", "args": ["Canvas/Status", "Gone"]},
                                                                         {"call": "SceneActions.Log", "args": ["went"]}]}]},
      {"name": "Hidden", "active": false})", R"(}, {"type": "SceneActions")"));
    u.scene("Other", R"({"objects": [{"name": "Marker"}]})");
    // GoogleTest's fatal assertions cannot be used in a constructor, so a failed load is recorded
    // here and construction goes on.
    EXPECT_TRUE(u.load("S"));
    ScriptDriver::Env env;
    env.world = &u.world;
    env.frame = [this] { u.frames(); };
    env.codec = &uitest::codec();
    env.shotsDir = shots.path();
    driver = std::make_unique<ScriptDriver>(env);
  }
  // Returns the run's exit status. The name given here is the one that failure messages start
  // with, as in "t.script:2:".
  int play(const std::string& text) {
    driver->setText(text, "t.script");
    return driver->run();
  }
};

}  // namespace

// The order of the script matters: Status must read "Ready" before the tap and "Gone" after it,
// the keys are set before they are expected, and the change of scene comes last because the Canvas
// paths belong to scene S.
TEST(ScriptDriver, PlaysEveryCommand) {
  Driven d;
  int status = d.play(R"(# a comment, then every command once
expect scene S
expect text Canvas/Status "Ready"
expect active Canvas/Go
expect inactive Canvas/Hidden
tap Canvas/Go
expect text Canvas/Status "Gone"
expect log "ui: went"
tap-at 540 960
frames 3
wait 0.5
set Coins int 1200
set Ratio float 0.25
set Name text "Kim Hana"
expect key Coins 1200
expect key Ratio 0.25
expect key Name "Kim Hana"
clock +86400
shot first.png
dump
back
scene Other
expect scene Other
)");
  EXPECT_EQ(status, 0) << d.driver->failure();
  // "frames 3" gives 3 and "wait 0.5" gives 30 at 60 frames a second; at least 6 more must come
  // from the other commands. It is a lower bound, so a command may take more frames without
  // breaking the test.
  EXPECT_GE(d.driver->framesRun(), 3 + 30 + 6);
  // The fake wall clock moved with every frame and jumped a day.
  EXPECT_NEAR(double(d.u.world.wallClock().nowMicros()), 86400e6 + d.driver->framesRun() * 1e6 / 60, 100);
  // The picture has the size of the test screen, 540 x 960, and not that of the 1080 x 1920
  // canvas.
  auto shot = uitest::codec().load(d.shots / "first.png");
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width, 540);
  EXPECT_EQ(shot->height, 960);
}

// Go is 300 x 200 around the canvas centre (540, 960), so its top left corner is (390, 860);
// halved, that gives 195,430 and a size of 150 x 100.
TEST(ScriptDriver, TheDumpGivesEachInterfaceObjectsRectangleOnScreen) {
  Driven d;
  d.u.frames();
  const std::string tree = DumpTree(d.u.world);
  // A 540 x 960 screen shows the 1080 x 1920 canvas at half size; rectangles are screen pixels
  // from the top left: x, y, width, height.
  EXPECT_NE(tree.find("Go rect=195,430,150,100"), std::string::npos) << tree;
  // Status hangs from the top edge with its centre 200 below it: the corner is (540 - 400, 200 -
  // 50) = (140, 150), which halves to 70,75.
  EXPECT_NE(tree.find("Status rect=70,75,400,50"), std::string::npos) << tree;
}

TEST(ScriptDriver, AFailureNamesItsLineAndStopsTheRun) {
  struct Case {
    const char* script;
    int status;
    const char* message;
  } cases[] = {
      {"frames 1\nexpect text Canvas/Status \"Done\"\nframes 1\n", 1, "t.script:2: expect text Canvas/Status \"Done\"\n  the text is \"Ready\""},
      {"expect active Canvas/Hidden\n", 1, "t.script:1: expect active Canvas/Hidden\n  'Canvas/Hidden' is inactive"},
      {"\n\ntap Canvas/Nowhere\n", 1, "t.script:3: tap Canvas/Nowhere\n  no object at 'Canvas/Nowhere'"},
      {"tap Canvas/Hidden\n", 1, "'Canvas/Hidden' is not active"},
      {"expect key Missing 1\n", 1, "the store has no key 'Missing'"},
      {"expect scene Home\n", 1, "the scene is 'S'"},
      {"expect log \"never written\"\n", 1, "no diagnostic line contains \"never written\""},
      {"scene Nowhere\n", 1, "the scene 'Nowhere' did not load"},
      {"jump 3\n", 2, "t.script:1: jump 3\n  unknown command 'jump'"},
      {"wait soon\n", 2, "usage: wait SECONDS"},
      {"set K bool 1\n", 2, "the kind is int, float or text"},
      {"set K int 99999999999\n", 2, "is not a 32-bit integer"},
      {"expect text Canvas/Status \"open\n", 2, "a quoted text is not closed"},
      {"shot ../escape.png\n", 2, "a shot is a plain file name ending in .png"},
      {"clock +1e300\n", 2, "outside the clock's range"},
  };
  for (const Case& c : cases) {
    // A new world for each case, so that no script sees the scene or the keys another one left.
    Driven d;
    EXPECT_EQ(d.play(c.script), c.status) << c.script;
    // Only a part of the message has to match, which lets a case quote just the reason.
    EXPECT_NE(d.driver->failure().find(c.message), std::string::npos) << c.script << "\n got: " << d.driver->failure();
  }
}

// The digits count by their place, so ".5" is 500000 microseconds and ".05" is 50000. Digits after
// the sixth are cut off, not rounded: ".1234567" gives 123456. A point without digits, a comma, a
// sign or a trailing letter is refused.
TEST(AppOptions, TheNowFlagTakesDecimalFractionsOfASecond) {
  struct Case {
    const char* fraction;
    int64_t micros;  // -1: refused
  } cases[] = {{"", 0},        {".5", 500000},       {".05", 50000},  {".250", 250000}, {".700000", 700000}, {".1234567", 123456},
               {".000001", 1}, {".", -1},            {".5x", -1},     {",5", -1},       {".-5", -1}};
  // The flag is read as local time, so the zone is fixed to make the expected count hold on any
  // machine.
  test_support::TzScope utc("UTC");
  const int64_t whole = 1735722000LL * 1000000;  // 2025-01-01T09:00:00 UTC
  for (const Case& c : cases) {
    const std::string now = std::string("2025-01-01T09:00:00") + c.fraction;
    AppOptions o;
    std::string error;
    const bool ok = ParseAppOptions({"--now", now}, o, error);
    EXPECT_EQ(ok, c.micros >= 0) << now << ": " << error;
    // A refused time has nothing to convert, and -1 is a mark, not an offset to compare with.
    if (!ok || c.micros < 0) continue;
    EXPECT_EQ(eng::WallClock::fromLocal(*eng::WallClock::parseLocal(o.now)) - whole, c.micros) << now;
  }
}

// Beyond the form of each value, some flags depend on others: --script needs --headless, and
// --fresh needs --data-dir. A date must also exist, so 30 February is refused although its digits
// are well formed.
TEST(AppOptions, FlagsAreCheckedStrictly) {
  struct Case {
    std::vector<std::string> args;
    const char* error;  // nullptr: accepted
  } cases[] = {
      {{"--headless", "--script", "a.script", "--data-dir", "/tmp/d", "--fresh", "--shots", "out", "--seed", "7", "--now",
        "2025-01-01T09:00:00", "--lang", "ko", "--scene=Home", "--size", "1080x1920"},
       nullptr},
      {{"--device", "android:33", "--offline", "--ads", "slow"}, nullptr},
      {{"--bogus"}, "not expected: --bogus"},
      {{"--script", "a.script"}, "--script plays headless"},
      {{"--fresh"}, "--fresh empties the data folder: name it with --data-dir"},
      {{"--now", "tomorrow"}, "--now: takes a local time"},
      {{"--now", "2025-02-30T09:00:00"}, "--now: takes a local time"},
      {{"--seed", "-3"}, "--seed: takes a whole number"},
      {{"--size", "10x10"}, "--size: takes WIDTHxHEIGHT"},
      {{"--scene"}, "--scene: 1 required NAME missing"},
      {{"--ads", "sometimes"}, "ads"},
  };
  for (const Case& c : cases) {
    AppOptions o;
    std::string error;
    bool ok = ParseAppOptions(c.args, o, error);
    if (!c.error) {
      EXPECT_TRUE(ok) << error;
    } else {
      EXPECT_FALSE(ok) << c.args[0];
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
  // The cases above look only at acceptance; this parse checks that the values arrive in their
  // fields, with a name given both as "--scene=Home" and as a separate argument.
  AppOptions o;
  std::string error;
  ASSERT_TRUE(ParseAppOptions({"--headless", "--scene=Home", "--seed", "7", "--size", "1080x1920", "--lang", "zh-TW"}, o, error));
  EXPECT_EQ(o.scene, "Home");
  EXPECT_EQ(*o.seed, 7u);
  EXPECT_EQ(o.width, 1080);
  EXPECT_EQ(o.host.lang, "zh-TW");
}

// The three calls on the data folder build on each other: the first makes it, the second must keep
// store.db, and the third may delete it because the first call left its mark.
TEST(AppOptions, FreshEmptiesOnlyAFolderThisProgramMade) {
  test::TempFolder tmp;
  std::string error;
  // A new folder is made and marked.
  auto data = tmp / "data";
  ASSERT_TRUE(PrepareDataDir(data, true, error)) << error;
  uitest::writeText(data / "store.db", "progress");
  ASSERT_TRUE(PrepareDataDir(data, false, error));
  EXPECT_TRUE(std::filesystem::exists(data / "store.db"));
  ASSERT_TRUE(PrepareDataDir(data, true, error));
  EXPECT_FALSE(std::filesystem::exists(data / "store.db"));
  // Someone's own folder with files in it is never emptied.
  auto mine = tmp / "mine";
  uitest::writeText(mine / "thesis.txt", "years of work");
  // This folder was made by the test itself and has no mark, so asking for a fresh start fails and
  // the file stays.
  EXPECT_FALSE(PrepareDataDir(mine, true, error));
  EXPECT_NE(error.find("refusing to empty"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(mine / "thesis.txt"));
  // A folder that cannot be made says why and what to do.
  uitest::writeText(tmp / "plain", "a file");
  // The parent of the wanted folder is an ordinary file, so the system cannot create anything
  // below it.
  EXPECT_FALSE(PrepareDataDir(tmp / "plain" / "data", false, error));
  EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
  EXPECT_NE(error.find("--data-dir DIR"), std::string::npos) << error;
}
