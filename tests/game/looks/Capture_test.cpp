// Photos and thumbnails taken in the real dressing room, drawn by the headless renderer and
// written as real files: where each goes by device, what the player is told, and that the
// picture shows the worn clothes where they are drawn; and the doll picture, the character
// alone on a see-through ground at twice the photo's scale.
#include "game/looks/Capture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <tuple>

#include "engine/platform/ImageCodec.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/dressing/CoordiManager.hpp"
#include "support/LooksWorld.hpp"

using test_support::LooksWorld;

namespace {

eng::DeviceProfile device(const std::string& text) {
  eng::DeviceProfile p;
  std::string error;
  EXPECT_TRUE(eng::parseDeviceProfile(text, p, error)) << error;
  return p;
}

struct Room : LooksWorld {
  using LooksWorld::LooksWorld;
  game::Capture* capture = nullptr;
  bool enter() {
    if (!load("Coordi")) return false;
    capture = game::Capture::instance();
    return capture && game::CoordiManager::instance() && game::CoordiManager::instance()->isLoaded;
  }
  // The camera button, the shoot button, and the flash to its end.
  void shoot() {
    ASSERT_TRUE(click("UI/SafeArea/BtnCapture"));
    ASSERT_TRUE(active("UI/CaptureFrame"));
    ASSERT_TRUE(click("UI/CaptureFrame/Bottom/BtnShoot"));
    seconds(0.8);
  }
  std::string popupText() { return text("UI/PopupSave/Panel/Content"); }
  // A busy look on a picture background, so there is much to leave out; the frame shown.
  bool enterForDoll() {
    for (auto [key, value] : {std::pair{"Temp_Bg", "107_1"}, {"Temp_Shoes", "102_1"}, {"Temp_AccB2", "103_1"}})
      store.SetString(key, value);
    return enter() && click("UI/SafeArea/BtnCapture");
  }
  // A button of the frame, and the flash to its end.
  void press(const std::string& button) {
    ASSERT_TRUE(click("UI/CaptureFrame/Bottom/" + button));
    seconds(0.8);
  }
};

}  // namespace

TEST(Capture, PhotosGoWhereTheDeviceKeepsThemAndThePopupSaysWhere) {
  struct Case {
    const char* device;
    const char* folder;  // below the test folder
    const char* file;    // "" when the name is the gallery's own
    const char* text;
  } cases[] = {
      {"android:29", "phone/storage/emulated/0/Vestora", "20240131_235959.jpg", "Saved as album"},
      {"android:33", "Pictures/Vestora", "", "Saved as /Pictures/Vestora"},
      {"desktop", "Pictures/Vestora", "", "Saved as /Pictures/Vestora"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    Room room(device(std::string(c.device) + (std::string(c.device) == "desktop" ? "" : ",granted")));
    uitest::LogCapture log;
    ASSERT_TRUE(room.enter());
    room.shoot();
    auto files = room.filesUnder(room.dir / c.folder);
    ASSERT_EQ(files.size(), 1u);
    if (*c.file) EXPECT_EQ(files[0], c.file);
    EXPECT_TRUE(room.active("UI/PopupSave"));
    EXPECT_EQ(room.popupText(), c.text);
    EXPECT_TRUE(room.active("UI/CaptureFrame"));  // the frame stays for another shot
    EXPECT_FALSE(room.active("UI/Blink"));
    // The gallery is asked to list the new file on a phone only.
    EXPECT_EQ(log.contains("media rescan of " + (room.dir / c.folder / files[0]).string()), std::string(c.device) != "desktop");
    auto photo = room.host->images->load(room.dir / c.folder / files[0]);
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->width, 540 - 2 * 60);  // the window between the side panels
    EXPECT_EQ(photo->height, 960 - (220 + 260) / 2);  // between the top and bottom bars
  }
}

TEST(Capture, TheShutterFlashesForSevenTenthsOfASecondWithTheButtonsHeld) {
  Room room;
  ASSERT_TRUE(room.enter());
  ASSERT_TRUE(room.click("UI/SafeArea/BtnCapture"));
  room.host->audio->clearRecord();
  ASSERT_TRUE(room.click("UI/CaptureFrame/Bottom/BtnShoot"));
  auto* shootButton = room.world.Find("UI/CaptureFrame/Bottom/BtnShoot")->GetComponent<eng::ui::Button>();
  EXPECT_TRUE(room.active("UI/Blink"));
  EXPECT_FALSE(shootButton->interactable);
  bool shutter = false;
  for (auto& line : room.host->audio->record()) shutter |= line.find("soundShutter") != std::string::npos;
  EXPECT_TRUE(shutter);
  room.seconds(0.6);
  EXPECT_TRUE(room.active("UI/Blink"));
  EXPECT_FALSE(room.active("UI/PopupSave"));
  room.seconds(0.15);
  EXPECT_FALSE(room.active("UI/Blink"));
  EXPECT_TRUE(shootButton->interactable);
  EXPECT_TRUE(room.active("UI/PopupSave"));
}

TEST(Capture, AFailedSaveSaysSoUnderAFailureTitleAndTheFlashAndPopupStillFollow) {
  for (const auto& [lang, saved, failed] : {std::tuple{"en", "Save Complete", "Save Failed"}, {"kr", "저장 완료", "저장 실패"}}) {
    Room room({}, false);
    room.store.SetString("Language", lang);
    ASSERT_TRUE(room.enter());
    room.host->memoryGallery->failNext("disk full");
    room.shoot();
    EXPECT_TRUE(room.active("UI/PopupSave"));
    EXPECT_EQ(room.text("UI/PopupSave/Panel/Title/Text"), failed);
    EXPECT_NE(room.popupText(), "");
    // The next photo is saved: the title says so again.
    ASSERT_TRUE(room.click("UI/PopupSave/Panel/BtnOK"));
    room.press("BtnShoot");
    EXPECT_EQ(room.text("UI/PopupSave/Panel/Title/Text"), saved);
  }
  Room room({}, false);
  ASSERT_TRUE(room.enter());
  room.host->memoryGallery->failNext("disk full");
  room.shoot();
  EXPECT_EQ(room.popupText(), "Sorry. The file has not been saved.");
}

// A picture of the look that cannot be written (a full disk) is a failure the save button
// shows, in the dressing room, and it leaves no older picture to be taken for the look.
TEST(Capture, AThumbnailThatCannotBeWrittenSaysSoAndLeavesNoOlderOneBehind) {
  Room room({}, false);
  const auto stale = room.dir / "thumbnails/Thumbnail_Slot_Temp.jpg";
  std::filesystem::create_directories(stale.parent_path());
  std::ofstream(stale) << "the look before";
  ASSERT_TRUE(room.enter());
  room.host->memoryGallery->failNext("No space left on device");
  ASSERT_TRUE(room.click("UI/SafeArea/BtnThumbnail"));
  EXPECT_FALSE(std::filesystem::exists(stale));
  room.frames(2);
  EXPECT_EQ(room.world.scenes().activeSceneName(), "Coordi");
  ASSERT_TRUE(room.active("UI/PopupAlert"));
  EXPECT_EQ(room.text("UI/PopupAlert/Panel/Content"), "Sorry. The file has not been saved.");
}

TEST(Capture, TheRoomsThumbnailIsTheWorkingLooksInTheDevicesThumbnailFolder) {
  struct Case {
    const char* device;
    const char* currentSlot;  // "" leaves it absent
    const char* file;
  } cases[] = {
      {"desktop", "", "thumbnails/Thumbnail_Slot_Temp.jpg"},
      {"desktop", "2", "thumbnails/Thumbnail_Slot_Temp.jpg"},  // the main slot keeps its own picture
      {"desktop", "../../escape", "thumbnails/Thumbnail_Slot_Temp.jpg"},
      {"desktop", "9", "thumbnails/Thumbnail_Slot_Temp.jpg"},
      {"desktop", "-1", "thumbnails/Thumbnail_Slot_Temp.jpg"},
      {"android:29,granted", "", "phone/storage/emulated/0/Vestora/.Thumbnails/Thumbnail_Slot_Temp.jpg"},
      {"android:33,granted", "1", "phone/storage/emulated/0/Android/data/app.vestora/files/Vestora/.Thumbnails/Thumbnail_Slot_Temp.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " " + c.currentSlot);
    Room room(device(c.device));
    if (*c.currentSlot) room.store.SetString("currentSlot", c.currentSlot);
    ASSERT_TRUE(room.enter());
    ASSERT_TRUE(room.click("UI/SafeArea/BtnThumbnail"));
    EXPECT_GT(std::filesystem::file_size(room.dir / c.file), 0u);
    size_t pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator((room.dir / c.file).parent_path())) pictures += entry.is_regular_file();
    EXPECT_EQ(pictures, 1u) << "no picture but the working look's";
    room.frames(1);
    EXPECT_EQ(room.world.scenes().activeSceneName(), "Slots");
  }
}

// Every uniform, opaque spot of the worn top's picture shows in the thumbnail in its own
// colour where the top is drawn (and the controls and the preview are not in it).
TEST(Capture, AThumbnailShowsTheWornTopsColoursWhereTheTopIsDrawn) {
  Room room;
  room.store.SetString("Temp_Top", "105_2");
  ASSERT_TRUE(room.enter());
  game::CoordiManager* coordi = game::CoordiManager::instance();
  coordi->ThumbnailCapture();
  const auto file = room.dir / "thumbnails" / "Thumbnail_Slot_Temp.jpg";
  auto thumb = room.host->images->load(file);
  ASSERT_TRUE(thumb);
  const eng::IntRect rect = game::ThumbnailRect(540, 960, 0.5f, {120, 220, 260});
  ASSERT_EQ(thumb->width, rect.w);
  ASSERT_EQ(thumb->height, rect.h);

  eng::SpriteRenderer& top = *coordi->live->TopFront;
  ASSERT_NE(top.sprite.name().find("105_2"), std::string::npos);
  const eng::SpriteAsset& a = *top.sprite.asset();
  auto page = room.host->images->load(a.page->file);
  ASSERT_TRUE(page);
  eng::Camera& cam = *room.capture->camera;
  const eng::Vec3 p = top.gameObject()->position();
  const eng::Vec3 s = top.gameObject()->lossyScale();
  auto texel = [&](int x, int y) { return &page->rgba[(static_cast<size_t>(a.rect.y + y) * page->width + a.rect.x + x) * 4]; };
  int sampled = 0, matched = 0;
  for (int ty = 6; ty < a.rect.h - 6; ty += 9)
    for (int tx = 6; tx < a.rect.w - 6; tx += 9) {
      const uint8_t* c = texel(tx, ty);
      bool uniform = c[3] == 255;
      for (int dy = -6; uniform && dy <= 6; ++dy)
        for (int dx = -6; uniform && dx <= 6; ++dx) {
          const uint8_t* n = texel(tx + dx, ty + dy);
          uniform = n[3] == 255 && std::abs(n[0] - c[0]) < 6 && std::abs(n[1] - c[1]) < 6 && std::abs(n[2] - c[2]) < 6;
        }
      if (!uniform) continue;
      eng::Vec3 w{p.x + (tx - a.pivot.x) / a.pixelsPerUnit * s.x, p.y - (ty - a.pivot.y) / a.pixelsPerUnit * s.y, 0};
      eng::Vec2 sp = cam.WorldToScreenPoint(w, 540, 960);
      const int u = static_cast<int>(sp.x) - rect.x, v = rect.y + rect.h - static_cast<int>(sp.y);
      if (u < 0 || v < 0 || u >= thumb->width || v >= thumb->height) continue;
      ++sampled;
      const uint8_t* t = &thumb->rgba[(static_cast<size_t>(v) * thumb->width + u) * 4];
      matched += std::abs(t[0] - c[0]) < 30 && std::abs(t[1] - c[1]) < 30 && std::abs(t[2] - c[2]) < 30;
    }
  ASSERT_GT(sampled, 20);
  EXPECT_GT(matched, sampled * 9 / 10) << matched << " of " << sampled;
  // The room is as it was: the controls and the preview back, the frame gone.
  EXPECT_TRUE(room.active("UI/SafeArea/Header"));
  EXPECT_TRUE(room.active("Preview"));
  EXPECT_FALSE(room.active("UI/CaptureFrame"));
}

TEST(Capture, TheCameraButtonAsksForThePermissionAndARefusalShowsTheRoomsNotice) {
  Room room(device("android:33,deny"));
  ASSERT_TRUE(room.enter());
  ASSERT_TRUE(room.click("UI/SafeArea/BtnCapture"));
  EXPECT_FALSE(room.active("UI/CaptureFrame"));
  EXPECT_TRUE(room.active("UI/PopupPermission1"));
  EXPECT_EQ(room.host->profilePermissions->requested(), std::vector<std::string>{game::READ_MEDIA_PERMISSION});
  // Granted by hand on the settings page: the next tap opens the frame at once.
  ASSERT_TRUE(room.click("UI/PopupPermission1/Panel/BtnSettings"));
  EXPECT_EQ(room.host->profileAndroid->settingsOpened(), 1);
  room.host->profilePermissions->grant(game::READ_MEDIA_PERMISSION);
  ASSERT_TRUE(room.click("UI/PopupPermission1/Panel/BtnOK"));
  ASSERT_TRUE(room.click("UI/SafeArea/BtnCapture"));
  EXPECT_TRUE(room.active("UI/CaptureFrame"));
  EXPECT_FALSE(room.active("UI/PopupPermission1"));
}

TEST(Capture, TheFixedSizeThumbnailGoesToThePathOrOnNewerPhonesIntoTheGallery) {
  struct Case {
    const char* device;
    const char* file;
  } cases[] = {
      {"desktop", "thumbnails/Thumbnail_Slot_Temp.jpg"},
      {"android:33,granted", "Pictures/Vestora"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    Room room(device(c.device));
    ASSERT_TRUE(room.enter());
    std::filesystem::remove_all(room.dir / "thumbnails");
    room.capture->ThumbnailCapture2();
    std::filesystem::path written = room.dir / c.file;
    if (std::filesystem::is_directory(written)) {
      auto files = room.filesUnder(written);
      ASSERT_EQ(files.size(), 1u);
      written /= files[0];
    }
    auto picture = room.host->images->load(written);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 321);  // 642 x 1328 at the window's scale of one half
    EXPECT_EQ(picture->height, 664);
  }
}

TEST(Capture, TheBackKeyLeavesTheCaptureFrameBeforeTheRoom) {
  Room room;
  ASSERT_TRUE(room.enter());
  ASSERT_TRUE(room.click("UI/SafeArea/BtnCapture"));
  auto back = [&] {
    auto& in = eng::InputState::of(room.world);
    in.keyDown(eng::Key::Escape);
    room.frames(1);
    in.keyUp(eng::Key::Escape);
    room.frames(1);
  };
  back();
  EXPECT_FALSE(room.active("UI/CaptureFrame"));
  EXPECT_TRUE(room.active("UI/SafeArea"));
  EXPECT_EQ(room.world.scenes().activeSceneName(), "Coordi");
  back();
  EXPECT_EQ(room.world.scenes().activeSceneName(), "Home");
}

// ---------------------------------------------------------------- the doll picture

namespace {

uint8_t alpha(const eng::Image& im, int x, int y) { return im.rgba[(static_cast<size_t>(y) * im.width + x) * 4 + 3]; }

}  // namespace

TEST(CaptureDoll, TheCharacterAloneAtTwiceThePhotosScaleOnASeeThroughPicture) {
  Room room({}, false);
  ASSERT_TRUE(room.enterForDoll());
  room.press("BtnShoot");
  const std::string photoText = room.text("UI/PopupSave/Panel/Content");
  room.world.Find("UI/PopupSave")->SetActive(false);
  room.press("BtnDoll");
  const auto& pictures = room.host->memoryGallery->pictures();
  ASSERT_EQ(pictures.size(), 2u);
  const eng::Image* photo = nullptr;
  const eng::Image* doll = nullptr;
  for (const auto& [file, im] : pictures) (file.extension() == ".png" ? doll : photo) = &im;
  ASSERT_TRUE(photo && doll);
  ASSERT_EQ(doll->width, 2 * photo->width);
  ASSERT_EQ(doll->height, 2 * photo->height);
  for (auto [x, y] : {std::pair{0, 0}, {doll->width - 1, 0}, {0, doll->height - 1}, {doll->width - 1, doll->height - 1}})
    EXPECT_EQ(alpha(*doll, x, y), 0) << "corner " << x << "," << y;

  // Where the doll is solid, it is the photo's character, pixel for pixel at half the size.
  int solid = 0, close = 0;
  for (int y = 0; y < photo->height; ++y)
    for (int x = 0; x < photo->width; ++x) {
      bool allSolid = true;
      int sum[3] = {0, 0, 0};
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const size_t i = (static_cast<size_t>(2 * y + dy) * doll->width + (2 * x + dx)) * 4;
          allSolid &= doll->rgba[i + 3] == 255;
          for (int c = 0; c < 3; ++c) sum[c] += doll->rgba[i + static_cast<size_t>(c)];
        }
      if (!allSolid) continue;
      ++solid;
      const size_t p = (static_cast<size_t>(y) * photo->width + x) * 4;
      bool near = true;
      for (int c = 0; c < 3; ++c) near &= std::abs(sum[c] / 4 - photo->rgba[p + static_cast<size_t>(c)]) <= 40;
      close += near;
    }
  const int all = photo->width * photo->height;
  EXPECT_GT(solid, all / 10) << "the character is in the picture";
  EXPECT_LT(solid, all / 2) << "the background is not";
  // The outline, where halving differs most, is a larger share of the figure the smaller it is drawn.
  EXPECT_GE(close, solid * 96 / 100);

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
    Room room(device(std::string(c.device) + (std::string(c.device) == "desktop" ? "" : ",granted")));
    ASSERT_TRUE(room.enterForDoll());
    room.press("BtnDoll");
    auto files = room.filesUnder(room.dir / c.folder);
    ASSERT_EQ(files.size(), 1u);
    if (*c.file) EXPECT_EQ(files[0], c.file);
    EXPECT_EQ(std::filesystem::path(files[0]).extension(), ".png");
    auto picture = room.host->images->load(room.dir / c.folder / files[0]);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 2 * (540 - 2 * 60));
    EXPECT_EQ(alpha(*picture, 0, 0), 0);
    EXPECT_EQ(alpha(*picture, picture->width / 2, picture->height / 3), 255) << "the character's middle is solid";
  }
}
