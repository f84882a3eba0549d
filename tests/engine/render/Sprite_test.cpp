// Sprites by folder and name: metadata, atlases, errors, lazy decoding and release.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/render/Graphics.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "support/UiWorld.hpp"

using namespace eng;

// One picture has a metadata entry and the other has none, so the same folder shows both the
// values read from file and the defaults.
TEST(SpriteLibrary, ReadsMetadataWithDefaultsForMissingEntries) {
  uitest::UiWorld u;
  u.sprite("ui/buttons/pill", uitest::picture(40, 20, 0xff0000ff));
  u.sprite("ui/buttons/plain", uitest::picture(30, 10, 0x00ff00ff));
  // Entries are keyed by the picture's name without folder or extension. Leaving "plain" out is
  // deliberate: its checks below depend on the defaults.
  uitest::writeText(u.world.generatedDir / "sprites/ui/buttons/_sprites.json",
                    R"({"pill": {"w": 40, "h": 20, "pivot": [10, 5], "ppu": 50, "border": [4, 3, 2, 1]}})");
  Sprite pill = Resources::LoadSprite("ui/buttons/pill");
  ASSERT_TRUE(pill);
  EXPECT_EQ(pill.name(), "ui/buttons/pill");
  EXPECT_EQ(pill.width(), 40);
  EXPECT_EQ(pill.pivot(), (Vec2{10, 5}));
  EXPECT_EQ(pill.pixelsPerUnit(), 50);
  EXPECT_TRUE(pill.hasBorder());
  // Index 1 is the second number of [4, 3, 2, 1], which shows that the four values keep their file
  // order.
  EXPECT_EQ(pill.asset()->border[1], 3);
  Sprite plain = Resources::LoadSprite("ui/buttons/plain");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain.height(), 10);  // from the picture's own header
  // With no pivot given, the middle of the picture is used, in pixels: 30 / 2 = 15 and 10 / 2 = 5.
  EXPECT_EQ(plain.pivot(), (Vec2{15, 5}));
  EXPECT_EQ(plain.pixelsPerUnit(), 100);
  EXPECT_FALSE(plain.hasBorder());
  EXPECT_EQ(Resources::LoadSprite("ui/buttons/pill"), pill);  // cached: the same asset
  // The folder also holds _sprites.json, which must not count as a sprite: two pictures give two
  // results.
  auto all = Resources::LoadAllSprites("ui/buttons");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].name(), "ui/buttons/pill");
}

TEST(SpriteLibrary, AtlasFoldersShareTheirPages) {
  uitest::UiWorld u;
  // The 64 x 32 page holds two sprites of 32 x 32 side by side, starting at x = 0 and x = 32.
  u.sprite("thumbs/_atlas0", uitest::picture(64, 32, 0xff0000ff, 0x0000ffff));
  // Here "page" is an index into "pages". Only "red" has a pivot, so "blue" goes through the
  // default.
  uitest::writeText(u.world.generatedDir / "sprites/thumbs/_atlas.json", R"({"pages": ["_atlas0.png"], "sprites": {
     "red": {"page": 0, "x": 0, "y": 0, "w": 32, "h": 32, "pivot": [16, 32]},
     "blue": {"page": 0, "x": 32, "y": 0, "w": 32, "h": 32}}})");
  Sprite red = Resources::LoadSprite("thumbs/red"), blue = Resources::LoadSprite("thumbs/blue");
  ASSERT_TRUE(red && blue);
  // This compares the page objects themselves, so two equal copies of the picture would fail.
  EXPECT_EQ(red.asset()->page, blue.asset()->page);
  EXPECT_EQ(blue.asset()->rect, (IntRect{32, 0, 32, 32}));
  EXPECT_EQ(red.pivot(), (Vec2{16, 32}));
  // The default pivot is measured inside the sprite's own rect, not on the page: 32 / 2 = 16,
  // although the rect starts at x = 32.
  EXPECT_EQ(blue.pivot(), (Vec2{16, 16}));
  EXPECT_FALSE(Resources::LoadSprite("thumbs/green"));
}

// The keys fail at different steps: the form of the name, the folder, the file, its contents and
// the atlas list.
TEST(SpriteLibrary, BadNamesAndBrokenFilesGiveClearErrors) {
  uitest::UiWorld u;
  u.sprite("ui/ok", uitest::picture(4, 4, 0xffffffff));
  // The name and extension are right, so the lookup gets as far as the contents before it fails.
  uitest::writeText(u.world.generatedDir / "sprites/ui/fake.png", "not a picture");
  uitest::writeText(u.world.generatedDir / "sprites/bad/_atlas.json", R"({"pages": ["../../x.png"]})");
  // The key "ui/../ui/ok" would lead to the picture written above, so its error has to come from
  // the check on the name and not from a missing file.
  struct Case {
    const char* key;
    const char* error;
  } cases[] = {
      {"nofolder", "expected folder/name"},
      {"ui/../ui/ok", "not a sprite name"},
      {"/etc/passwd", "not a sprite name"},
      {"missing/x", "no sprite folder 'missing'"},
      {"ui/none", "no sprite 'ui/none'"},
      {"ui/fake", "is not a PNG picture"},
      {"bad/x", "no sprite 'bad/x' in its folder's atlas"},
  };
  auto& lib = u.graphics().sprites;
  for (const Case& c : cases) {
    // A new string for each case keeps a message from an earlier case from satisfying a later one.
    std::string error;
    EXPECT_FALSE(lib.find(c.key, &error)) << c.key;
    // Only a part of the message is compared, so the text around it can change freely.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.key << ": " << error;
  }
}

// The page count is read at each stage: after a load, after a frame, and after a change of scene.
// Moving a frames() call changes what the counts mean.
TEST(SpriteLibrary, DecodesOnFirstDrawAndReleasesWhatNoSceneUses) {
  uitest::UiWorld u;
  u.sprite("bg/sky", uitest::picture(8, 8, 0x8080ffff));
  u.sprite("bg/sea", uitest::picture(8, 8, 0x2020a0ff));
  // The two scenes differ only in their sprite key, so a change in the page count can only come
  // from that sprite.
  auto layer = [](const char* sprite) {
    return std::string(R"({"objects": [{"name": "Camera", "components": [{"type": "Camera"}]},
                                       {"name": "Layer", "components": [{"type": "SpriteRenderer", "sprite": ")") +
           sprite + R"("}]}]})";
  };
  u.scene("Sky", layer("bg/sky"));
  u.scene("Sea", layer("bg/sea"));
  ASSERT_TRUE(u.load("Sky"));
  auto& lib = u.graphics().sprites;
  EXPECT_EQ(lib.loadedPages(), 0u);  // named, not yet decoded
  u.frames();
  EXPECT_EQ(lib.loadedPages(), 1u);
  ASSERT_TRUE(u.load("Sea"));
  // This has to be read before the next frame, which decodes the sea and brings the count back to
  // 1.
  EXPECT_EQ(lib.loadedPages(), 0u);  // the sky went with its scene
  u.frames();
  EXPECT_EQ(lib.loadedPages(), 1u);
  Sprite kept = Resources::LoadSprite("bg/sea");  // code holding a sprite keeps it
  ASSERT_TRUE(u.load("Sky"));
  u.frames();
  // One page is the sky, drawn by the scene, and the other is the sea, held only by the handle
  // "kept".
  EXPECT_EQ(lib.loadedPages(), 2u);
}

TEST(SpriteLibrary, ABackgroundLoadDecodesTheScenesPicturesWithRealProgress) {
  uitest::UiWorld u;
  std::string layers;
  for (int i = 0; i < 4; ++i) {
    // Each layer has its own picture, so four decoded pages are expected; a shared picture would
    // count once.
    u.sprite("layers/l" + std::to_string(i), uitest::picture(16, 16, 0x336699ff));
    // Each entry opens with a comma because the camera always comes before it in the list.
    layers += R"(, {"name": "L)" + std::to_string(i) + R"(", "components": [{"type": "SpriteRenderer", "sprite": "layers/l)" +
              std::to_string(i) + R"("}]})";
  }
  u.scene("Big", R"({"objects": [{"name": "Camera", "components": [{"type": "Camera"}]})" + layers + "]}");
  u.scene("Empty", R"({"objects": []})");
  // The empty scene names no sprites, so every page counted later comes from the background load.
  ASSERT_TRUE(u.load("Empty"));
  u.world.scenes().prepareBudgetSeconds = 0;  // one task a frame
  auto op = u.world.scenes().LoadSceneAsync("Big");
  // Holding back activation keeps the old scene up and stops progress at 0.9, which is the value
  // the loop below waits for.
  op->allowSceneActivation = false;
  // Progress is sampled once a frame. The loop gives up after 2000 passes, so a load that stalls
  // fails the checks instead of hanging the test run.
  std::vector<float> progress;
  // The pictures decode on workers: frames go on (a millisecond apart) until they are in.
  for (int i = 0; i < 2000 && (progress.empty() || progress.back() < 0.9f); ++i) {
    u.frames();
    progress.push_back(op->progress);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(u.graphics().sprites.loadedPages(), 4u);  // decoded while the old scene was still up
  // A first sample under 0.9 shows that the load was spread over more than one frame.
  EXPECT_LT(progress.front(), 0.9f);
  EXPECT_FLOAT_EQ(progress.back(), 0.9f);
  // Progress may stand still between frames but must not go back. The index starts at 1 because
  // each sample is compared with the one before it.
  for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
  op->allowSceneActivation = true;
  // With the pictures already decoded, a single frame is enough to activate the scene.
  u.frames();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(u.world.scenes().activeSceneName(), "Big");
}

TEST(SpriteLibrary, PicturesMadeAtRunTimeDrawAndGoOnceNoHandleHoldsThem) {
  uitest::UiWorld u;
  Graphics& g = u.graphics();
  EXPECT_FALSE(g.sprites.fromImage("slots/empty", Image{}));  // nothing to show
  Sprite s = g.sprites.fromImage("slots/photo", uitest::picture(8, 4, 0x00ff00ff));
  ASSERT_TRUE(s);
  EXPECT_EQ(s.width(), 8);
  EXPECT_EQ(s.pivot(), (Vec2{4, 2}));
  // The count is taken after the sprite exists but before it is drawn, so the rise by one below
  // belongs to textureOf alone.
  const size_t before = g.sprites.loadedPages();
  // Asking for the texture is what loads the page; 0 would mean that there is none.
  ASSERT_NE(g.textureOf(s), 0u);
  EXPECT_EQ(g.sprites.loadedPages(), before + 1);
  EXPECT_TRUE(s.asset()->page->pixels.empty());  // the pixels live in the texture now
  // No scene is loaded in this test, so the release is called by hand. The handle "s" is still
  // alive and must protect its page.
  g.sprites.releaseUnused(*g.renderer);
  EXPECT_EQ(g.sprites.loadedPages(), before + 1);  // still held
  // Assigning an empty Sprite drops the last handle. The page itself goes only with the next
  // releaseUnused call.
  s = Sprite();
  g.sprites.releaseUnused(*g.renderer);
  EXPECT_EQ(g.sprites.loadedPages(), before);
}

TEST(SpriteLibrary, APictureThatFailsToDecodeOnAWorkerIsLoggedOnceAndTheLoadFinishes) {
  uitest::UiWorld u;
  u.sprite("layers/good", uitest::picture(8, 8, 0x336699ff));
  // A PNG header that promises 8 x 8 pixels, then nothing a decoder can use.
  std::string header("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x08\0\0\0\x08", 24);
  // The header was built with an explicit length of 24 because it contains zero bytes, where a
  // plain C string would end. It is enough to give a size, so the failure comes only at decoding.
  uitest::writeText(u.world.generatedDir / "sprites/layers/broken.png", header + "garbage");
  u.scene("S", R"({"objects": [{"name": "Camera", "components": [{"type": "Camera"}]},
      {"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "layers/broken"}]},
      {"name": "B", "components": [{"type": "SpriteRenderer", "sprite": "layers/good"}]}]})");
  u.scene("Empty", R"({"objects": []})");
  ASSERT_TRUE(u.load("Empty"));
  // The capture starts before the load begins, so a message logged during decoding is counted too.
  uitest::LogCapture log;
  auto op = u.world.scenes().LoadSceneAsync("S");
  // Waiting for isDone with a limit shows that one bad picture cannot keep the load from
  // finishing.
  for (int i = 0; i < 2000 && !op->isDone; ++i) {
    u.frames();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(op->isDone);
  u.frames(3);  // drawing does not try the broken one again
  EXPECT_EQ(u.graphics().sprites.loadedPages(), 1u);
  // Exactly one line is expected: a second would mean that drawing had tried the picture again.
  EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                          [](const std::string& l) { return l.find("cannot decode") != std::string::npos; }),
            1);
}
