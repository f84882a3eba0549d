// The doll picture of the capture frame: the dressed character alone, see-through around it,
// at twice the screen's resolution, saved where the photos go.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/ImageCodec.hpp"
#include "game/dressing/CoordiManager.hpp"
#include "game/looks/Capture.hpp"
#include "support/LooksWorld.hpp"

using test_support::LooksWorld;

namespace {

// A text that does not parse fails the test but does not stop it: the profile comes back as the
// parser left it.
eng::DeviceProfile device(const std::string& text) {
  eng::DeviceProfile p;
  std::string error;
  EXPECT_TRUE(eng::parseDeviceProfile(text, p, error)) << error;
  return p;
}

struct Room : LooksWorld {
  using LooksWorld::LooksWorld;
  // The look is stored before the scene loads, so the character is already dressed in it when the
  // capture frame opens. False means the scene, its manager or the button was not ready, and
  // callers assert on it.
  bool enter() {
    // A busy look on a picture background with its overlay, so there is much to leave out.
    store.SetString("Temp_Bg", "107_1");
    store.SetString("Temp_Shoes", "102_1");
    store.SetString("Temp_AccB2", "103_1");
    if (!load("Coordi")) return false;
    return game::CoordiManager::instance() && game::CoordiManager::instance()->isLoaded && click("UI/SafeArea/BtnCapture");
  }
  // The assertion ends this helper only, not the test that called it, so a missed button shows up
  // again in the checks on the saved pictures.
  void press(const std::string& button) {
    ASSERT_TRUE(click("UI/CaptureFrame/Bottom/" + button));
    seconds(0.8);
  }
};

// Pixels lie row by row, four bytes each with alpha last. The coordinates are not checked, so they
// must be inside the picture.
uint8_t alpha(const eng::Image& im, int x, int y) { return im.rgba[(static_cast<size_t>(y) * im.width + x) * 4 + 3]; }

}  // namespace

TEST(CaptureDoll, TheCharacterAloneAtTwiceThePhotosScaleOnASeeThroughPicture) {
  Room room({}, false);
  ASSERT_TRUE(room.enter());
  room.press("BtnShoot");
  const std::string photoText = room.text("UI/PopupSave/Panel/Content");
  room.world.Find("UI/PopupSave")->SetActive(false);
  room.press("BtnDoll");
  const auto& pictures = room.host->memoryGallery->pictures();
  ASSERT_EQ(pictures.size(), 2u);
  const eng::Image* photo = nullptr;
  const eng::Image* doll = nullptr;
  // The extension tells the two apart. Were both files of one kind, the other pointer would stay
  // null and the next assertion would stop the test.
  for (const auto& [file, im] : pictures) (file.extension() == ".png" ? doll : photo) = &im;
  ASSERT_TRUE(photo && doll);
  ASSERT_EQ(doll->width, 2 * photo->width);
  ASSERT_EQ(doll->height, 2 * photo->height);
  for (auto [x, y] : {std::pair{0, 0}, {doll->width - 1, 0}, {0, doll->height - 1}, {doll->width - 1, doll->height - 1}})
    EXPECT_EQ(alpha(*doll, x, y), 0) << "corner " << x << "," << y;

  // Where the doll is solid, it is the photo's character, pixel for pixel at half the size.
  int solid = 0, close = 0;
  // Each photo pixel is compared with the two-by-two block of the doll over it: photo pixel (3, 5)
  // with doll columns 6 and 7, rows 10 and 11.
  for (int y = 0; y < photo->height; ++y)
    for (int x = 0; x < photo->width; ++x) {
      bool allSolid = true;
      int sum[3] = {0, 0, 0};
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const size_t i = (static_cast<size_t>(2 * y + dy) * doll->width + (2 * x + dx)) * 4;
          // One pixel that is not fully opaque drops the block, since along the outline the photo
          // mixes in the background and the doll does not.
          allSolid &= doll->rgba[i + 3] == 255;
          for (int c = 0; c < 3; ++c) sum[c] += doll->rgba[i + static_cast<size_t>(c)];
        }
      if (!allSolid) continue;
      ++solid;
      const size_t p = (static_cast<size_t>(y) * photo->width + x) * 4;
      bool near = true;
      // The block's average may differ by 40 per channel: a sum of 824 gives 206, which matches a
      // photo value of 170 but not 160.
      for (int c = 0; c < 3; ++c) near &= std::abs(sum[c] / 4 - photo->rgba[p + static_cast<size_t>(c)]) <= 40;
      close += near;
    }
  const int all = photo->width * photo->height;
  EXPECT_GT(solid, all / 10) << "the character is in the picture";
  EXPECT_LT(solid, all / 2) << "the background is not";
  // Three in a hundred solid blocks may differ in colour.
  EXPECT_GE(close, solid * 97 / 100);

  EXPECT_EQ(room.text("UI/PopupSave/Panel/Content"), photoText) << "the photo's saved text";
  auto* rig = game::CoordiManager::instance()->live.get();
  EXPECT_TRUE(rig->Bg->gameObject()->activeSelf()) << "the room keeps its background";
  EXPECT_TRUE(room.active("UI/CaptureFrame"));
}

TEST(CaptureDoll, ThePngGoesWhereTheDeviceKeepsPhotosAndKeepsItsTransparency) {
  struct Case {
    const char* device;
    const char* folder;
    const char* file;  // "" when the name is the gallery's own
  } cases[] = {
      {"android:29", "phone/storage/emulated/0/Vestora", "20240131_235959.png"},
      {"desktop", "Pictures/Vestora", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    // The Android profile becomes "android:29,granted"; the desktop one is passed as it stands.
    Room room(device(std::string(c.device) + (std::string(c.device) == "desktop" ? "" : ",granted")));
    ASSERT_TRUE(room.enter());
    room.press("BtnDoll");
    auto files = room.filesUnder(room.dir / c.folder);
    ASSERT_EQ(files.size(), 1u);
    if (*c.file) EXPECT_EQ(files[0], c.file);
    EXPECT_EQ(std::filesystem::path(files[0]).extension(), ".png");
    auto picture = room.host->images->load(room.dir / c.folder / files[0]);
    ASSERT_TRUE(picture);
    // The photo is 420 wide, so the doll is 840.
    EXPECT_EQ(picture->width, 2 * (540 - 2 * 60));
    EXPECT_EQ(alpha(*picture, 0, 0), 0);
    EXPECT_EQ(alpha(*picture, picture->width / 2, picture->height / 3), 255) << "the character's middle is solid";
  }
}
