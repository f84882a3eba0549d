// The real program, headless: a scene of sprite layers under a canvas, played by a script that
// taps, checks and takes screenshots; and the exit status of a failing script.
#include <gtest/gtest.h>

#include <fstream>

#include "support/RunProgram.hpp"
#include "support/UiWorld.hpp"

namespace {

using test_support::RunProgram;

// A stage: a tiled background, a character of three layers, a header and a button.
void writeStage(const std::filesystem::path& content, const std::filesystem::path& generated) {
  // The key's slash becomes a folder, so "body/hair" is saved as sprites/body/hair.png. A failed
  // ASSERT_TRUE returns from this lambda alone: the test is marked as failed, but writeStage goes
  // on to the next picture.
  auto put = [&](const std::string& key, const eng::Image& img) {
    auto file = generated / "sprites" / (key + ".png");
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(uitest::codec().savePng(img, file));
  };
  // Two colours make this picture a pattern, and both have to stay different from the hair's
  // 0x6b4a3aff, because the pixel test tells hair from background by exact colour.
  put("bg/check", uitest::picture(64, 64, 0xf9d4caff, 0xfbe3dcff));
  put("body/body", uitest::picture(120, 360, 0xf2c6a8ff));
  put("body/top", uitest::picture(160, 140, 0x5c9ce6ff, 0x4a86cfff));
  put("body/hair", uitest::picture(140, 90, 0x6b4a3aff));
  // The pivot (70, 90) lies halfway along a horizontal edge of the 140 x 90 picture, so the hair
  // is placed by that edge and not by its centre. Moving it shifts the hair against the pixel
  // tested below.
  uitest::writeText(generated / "sprites/body/_sprites.json", R"({"hair": {"pivot": [70, 90]}})");
  // The scripts find objects by the paths these names make, such as Character/Hair and
  // Canvas/Hide, so a renamed object breaks them. The sorting orders put the hair (4) over the top
  // (3) and the body (1). The button's call to SceneActions.Hide relies on the SceneActions
  // component that sits on the Canvas.
  uitest::writeText(content / "scenes/Stage.json", R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographicSize": 9.6, "backgroundColor": "303040"}]},
    {"name": "Bg", "scale": [0.5, 0.5, 1], "components": [{"type": "SpriteRenderer", "sprite": "bg/check", "drawMode": "tiled", "size": [16.66, 23.8]}]},
    {"name": "Character", "position": [0, -1], "children": [
      {"name": "Body", "components": [{"type": "SpriteRenderer", "sprite": "body/body", "sortingOrder": 1}]},
      {"name": "Top", "position": [0, 0.3], "components": [{"type": "SpriteRenderer", "sprite": "body/top", "sortingOrder": 3}]},
      {"name": "Hair", "position": [0, 1.8], "components": [{"type": "SpriteRenderer", "sprite": "body/hair", "sortingOrder": 4}]}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "matchWidthOrHeight": 0.5}, {"type": "SceneActions"}],
     "children": [
      {"name": "Header", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 180]},
       "components": [{"type": "Image", "color": "8E6CCFE0"}],
       "children": [{"name": "Title", "components": [{"type": "Text", "text": "게임을 종료 하시겠습니까?", "fontSize": 64,
                                                        "alignment": "MiddleCenter", "color": "FFFFFF"}]}]},
      {"name": "Hide", "rect": {"anchor": [0.5, 0], "pos": [0, 200], "size": [500, 150]},
       "components": [{"type": "Image", "color": "6FBF73"}, {"type": "Button", "onClick": [{"call": "SceneActions.Hide", "args": ["Character/Hair"]}]}],
       "children": [{"name": "Label", "components": [{"type": "Text", "text": "Hide the hair", "fontSize": 48, "alignment": "MiddleCenter"}]}]}]}]})");
}

}  // namespace

// Covers the whole path from a button press to the drawn picture: the script checks the hair's
// active state on both sides of the tap, and the two screenshots show that the renderer follows
// that state.
TEST(Program, PlaysAScriptOverSpritesAndUiAndWritesItsShots) {
  test::TempFolder tmp;
  writeStage(tmp / "content", tmp / "generated");
  // The first line carries flags for the program. Its two folders are relative, and the temporary
  // folder is known to the program just through the paths passed below, so they are resolved
  // against the script's own folder.
  uitest::writeText(tmp / "stage.script", R"(#! --content-dir content --generated-dir generated --scene Stage
expect scene Stage
expect active Character/Hair
shot before.png
tap Canvas/Hide
expect inactive Character/Hair
shot after.png
)");
  std::string log;
  // The single quotes keep a path with spaces as one argument. The shots go to a folder of their
  // own, from which the test reads them back.
  int status = RunProgram("--headless --script '" + (tmp / "stage.script").string() + "' --data-dir '" +
                              (tmp / "data").string() + "' --fresh --shots '" + (tmp / "shots").string() + "'",
                          &log);
  // Stops here on a bad status, with the program's log as the message, since without a full run
  // there may be no screenshots to load.
  ASSERT_EQ(status, 0) << log;
  auto before = uitest::codec().load(tmp / "shots/before.png");
  auto after = uitest::codec().load(tmp / "shots/after.png");
  ASSERT_TRUE(before && after);
  // The hair (brown) sits above the top; hidden, the tiled background shows through.
  int hairX = 270, hairY = 480 - 60;  // world (0, 1.2): 50 pixels a unit on a 960-high screen, y down
  EXPECT_EQ(uitest::pixel(*before, hairX, hairY), 0x6b4a3affu);
  // Either background colour passes, so the test does not depend on which square of the pattern
  // falls on this pixel.
  uint32_t bg = uitest::pixel(*after, hairX, hairY);
  EXPECT_TRUE(bg == 0xf9d4caffu || bg == 0xfbe3dcffu) << std::hex << bg;
}

// Tells two exit statuses apart: 1 when a run starts but a check or a scene load fails, 2 when the
// command line itself is wrong.
TEST(Program, AFailingExpectEndsTheRunWithItsLine) {
  test::TempFolder tmp;
  writeStage(tmp / "content", tmp / "generated");
  uitest::writeText(tmp / "bad.script", "#! --content-dir content --generated-dir generated --scene Stage\n\nexpect inactive Character/Hair\n");
  std::string log;
  EXPECT_EQ(RunProgram("--headless --script '" + (tmp / "bad.script").string() + "' --data-dir '" + (tmp / "d").string() + "'", &log), 1);
  EXPECT_NE(log.find("bad.script:3: expect inactive Character/Hair"), std::string::npos) << log;
  // Without a script, a start scene that cannot be loaded also ends the run with 1, and the log
  // has to name it.
  EXPECT_EQ(RunProgram("--headless --scene Nowhere --content-dir '" + (tmp / "content").string() + "' --data-dir '" +
                           (tmp / "d").string() + "'",
                       &log),
            1);
  EXPECT_NE(log.find("Nowhere"), std::string::npos) << log;
  EXPECT_EQ(RunProgram("--frobnicate", &log), 2);
  EXPECT_NE(log.find("not expected: --frobnicate"), std::string::npos);
}

TEST(Program, WithoutADisplayAWindowStopsAndSaysWhatToDo) {
  // Each entry is a piece of environment setup in the style of the env tool: -u removes a variable
  // and NAME=value sets one. Removing the variables first keeps the developer's own session from
  // deciding the result.
  const char* const envs[] = {
      "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",                 // nothing to open a window on
      "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen",         // SDL would run invisibly
      "-u WAYLAND_DISPLAY DISPLAY=:99 SDL_VIDEODRIVER=dummy",           // the same, with a display named
  };
  test::TempFolder tmp;
  for (const char* env : envs) {
    SCOPED_TRACE(env);
    std::string log;
    EXPECT_EQ(RunProgram("--data-dir '" + (tmp / "data").string() + "'", &log, env), 1);
    // rfind with position 0 matches at the very start only, so the message must be the first thing
    // logged.
    EXPECT_EQ(log.rfind("vestora: no display: use --headless, or set DISPLAY / WAYLAND_DISPLAY\n", 0), 0u) << log;
    EXPECT_FALSE(std::filesystem::exists(tmp / "data")) << "it stops before it touches anything";
  }
  // Reuses the same data folder, so it has to come after the loop, whose cases each check that the
  // folder does not exist.
  EXPECT_EQ(RunProgram("--headless --scene Home --data-dir '" + (tmp / "data").string() + "'", nullptr,
                       "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy"),
            0)
      << "headless needs no display";
}

TEST(Program, EveryCommandLineMistakeGetsItsReasonAndTheUsage) {
  test::TempFolder tmp;
  // The mistake sits in the script's flag line, not on the command line; the reason must then
  // mention the #! flags so that the user looks in the right place.
  uitest::writeText(tmp / "bad.script", "#! --seed many\nexpect scene Splash\n");
  struct Case {
    std::string args;
    const char* reason;
  } cases[] = {
      {"--bogus", "not expected: --bogus"},
      {"--seed x", "--seed: takes a whole number, not 'x'"},
      {"--scene", "--scene: 1 required NAME missing"},
      {"--script a.script", "--script plays headless: add --headless"},
      {"--headless --script '" + (tmp / "bad.script").string() + "'", "--seed: takes a whole number, not 'many' (with the script's #! flags)"},
      {"prefs", "prefs needs a command: list, get, set, export or import"},
      {"prefs frob", "not expected: frob"},
      {"prefs get", "KEY is required"},
      {"prefs set K blob 1", "KIND: blob not in {int,float,text}"},
      {"prefs list --data-dir", "--data-dir: 1 required DIR missing"},
      {"--headless --seed 3 prefs list", "prefs takes --data-dir alone, not --headless, --seed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    std::string log;
    // A valid --data-dir comes before each case's own arguments. The flags of the last case can
    // therefore be refused for prefs while --data-dir is not among those named.
    EXPECT_EQ(RunProgram("--data-dir '" + (tmp / "d").string() + "' " + c.args, &log), 2);
    EXPECT_EQ(log.rfind("vestora: ", 0), 0u) << log;
    // The added line break means that the reason must end its line: a longer message that merely
    // begins with the expected words fails.
    EXPECT_NE(log.find(std::string(c.reason) + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\nusage: vestora [FLAGS]"), std::string::npos) << log;
    EXPECT_NE(log.find("'vestora --help' tells every flag and command."), std::string::npos) << log;
  }
  // Checked once after the loop, because the cases share one folder name and any of them creating
  // it would show here.
  EXPECT_FALSE(std::filesystem::exists(tmp / "d")) << "a mistake touches no data";

  std::string help;
  ASSERT_EQ(RunProgram("--help", &help), 0);
  for (const char* flag : {"--headless", "--script", "--data-dir", "--content-dir", "--now", "--device", "--lang",
                           "--offline", "--ads", "--version", "prefs", "list", "get", "set", "export", "import"})
    EXPECT_NE(help.find(flag), std::string::npos) << flag << " is not in --help:\n" << help;
  // A command has its own help, reached by putting --help after it; --allow-empty is looked for
  // there and not in the general help above.
  ASSERT_EQ(RunProgram("prefs export --help", &help), 0);
  EXPECT_NE(help.find("--allow-empty"), std::string::npos) << help;
  std::string version;
  ASSERT_EQ(RunProgram("--version", &version), 0);
  EXPECT_EQ(version.rfind("vestora ", 0), 0u) << version;
}
