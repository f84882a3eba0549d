// The capture's arithmetic: the rectangles at the screen shapes the game meets, clamping, the
// photo's name and the result texts.
#include "game/looks/CaptureRules.hpp"

#include <gtest/gtest.h>

using game::FramePanels;
using game::ScalerInfo;

namespace {
std::string str(const eng::IntRect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
}
}  // namespace

TEST(CaptureRules, TheFixedThumbnailFollowsTheScreenShapeAndStaysOnThePicture) {
  struct Case {
    int w, h;
    const char* expected;  // after clamping
  } cases[] = {
      {1080, 1920, "0,80 642x1328"},  // equal ratios of 1: 80 pixels above the bottom
      {540, 960, "0,80 321x664"},     // a smaller screen scales it down
      {1080, 2400, "0,192 642x1328"}, // taller: raised by the scaled 100
      {768, 1024, "0,80 284x587"},    // tablet: wider than tall in ratio
      {1080, 1000, "0,80 488x920"},   // 1009 tall from 80 up would leave the picture: cut at its top
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_EQ(str(game::ClampToTarget(game::Thumbnail2Rect(c.w, c.h, ScalerInfo{}), c.w, c.h)), c.expected);
  }
}

TEST(CaptureRules, PhotoAndThumbnailRectanglesFrameTheWindow) {
  const FramePanels panels{120, 220, 220};
  // s = 0.5 on the default window: the panels scaled for the photo, unscaled for the thumbnail.
  EXPECT_EQ(str(game::PhotoRect(540, 960, game::UiScale(540, 960, {}), panels)), "60,110 420x740");
  EXPECT_EQ(str(game::ThumbnailRect(540, 960, game::UiScale(540, 960, {}), panels)), "120,220 300x740");
  // Above the reference size the thumbnail starts 100 further left; below 0 it is clamped.
  const FramePanels narrow{60, 220, 220};
  const float r = game::UiScale(1440, 2560, {});
  EXPECT_EQ(str(game::ThumbnailRect(1440, 2560, r, narrow)), "-40,220 1320x1974");
  EXPECT_EQ(str(game::ClampToTarget(game::ThumbnailRect(1440, 2560, r, narrow), 1440, 2560)), "0,220 1280x1974");
  // A canvas that keeps the whole reference on a tall phone scales by the width alone: the photo
  // is the window between the frame's panels as the canvas lays them out (0.5 a unit, not 0.55).
  const ScalerInfo expand{1080, 1920, 0.5f, true};
  EXPECT_FLOAT_EQ(game::UiScale(540, 1170, expand), 0.5f);
  EXPECT_FLOAT_EQ(game::UiScale(768, 1024, expand), 1024.0f / 1920.0f);
  EXPECT_EQ(str(game::PhotoRect(540, 1170, game::UiScale(540, 1170, expand), {120, 220, 260})), "60,110 420x930");
}

TEST(CaptureRules, ClampingKeepsOnlyWhatLiesOnThePicture) {
  struct Case {
    eng::IntRect in;
    const char* expected;
  } cases[] = {
      {{10, 10, 20, 20}, "10,10 20x20"},
      {{-5, -5, 20, 20}, "0,0 15x15"},
      {{90, 90, 50, 50}, "90,90 10x10"},
      {{200, 0, 10, 10}, "0,0 0x0"},  // wholly outside
      {{10, 10, -4, 20}, "0,0 0x0"},  // a negative width reads nothing
  };
  for (const auto& c : cases) EXPECT_EQ(str(game::ClampToTarget(c.in, 100, 100)), c.expected) << str(c.in);
}

TEST(CaptureRules, PhotoNamesAndResultTexts) {
  eng::LocalDateTime t;
  t.year = 2024, t.month = 1, t.day = 31, t.hour = 23, t.minute = 59, t.second = 59;
  EXPECT_EQ(game::PhotoFileName(t), "20240131_235959.jpg");

  struct Case {
    const char* lang;
    bool gallery;
    const char* expected;
  } cases[] = {
      {"en", false, "Saved as album"},
      {"en", true, "Saved as /Pictures/Vestora"},
      {"fr", true, "Enregistré dans /Pictures/Vestora"},
      {"kr", false, "앨범에 저장되었습니다."},
      {"kr", true, "/Pictures/Vestora 에\n저장되었습니다."},
      {"jp", false, "アルバムに保存されました。"},
  };
  for (const auto& c : cases) EXPECT_EQ(game::CaptureSavedText(c.lang, c.gallery, "Vestora"), c.expected) << c.lang;
  EXPECT_EQ(game::CaptureFailedText("kr"), "죄송합니다. 파일이 저장되지 않았습니다.");
  EXPECT_EQ(game::CaptureFailedText("jp"), "申し訳ありません。ファイルを保存できませんでした。");
}
