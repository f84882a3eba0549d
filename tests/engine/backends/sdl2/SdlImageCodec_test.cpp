/*
 * Sends a generated picture through the SDL image codec and back, in memory and through files,
 * then feeds it broken input. PNG has to return identical bytes, while JPEG is held to a limit on
 * the error per channel. Failures are reported by an empty result or false, with the reason in an
 * optional string.
 */
#include "engine/backends/sdl2/SdlImageCodec.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/TempFolder.hpp"

namespace {

// A picture with distinct rows and columns, so a flip or a channel swap shows.
eng::Image testPicture(int w, int h) {
  eng::Image img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
      // Spreads x over 0 to 255: with w = 64, x = 0 gives 0 and x = 63 gives 255. Both w and h
      // must be at least 2, or the division is by zero.
      p[0] = static_cast<uint8_t>(x * 255 / (w - 1));
      p[1] = static_cast<uint8_t>(y * 255 / (h - 1));
      p[2] = 40;
      p[3] = static_cast<uint8_t>(x < w / 2 ? 255 : 128);
    }
  return img;
}

TEST(SdlImageCodec, PngKeepsEveryPixelAndJpegComesClose) {
  auto codec = eng::createSdlImageCodec();
  eng::Image picture = testPicture(64, 48);
  test::TempFolder dir;

  auto png = codec->encodePng(picture);
  ASSERT_FALSE(png.empty());
  auto back = codec->decode(png);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 64);
  EXPECT_EQ(back->height, 48);
  // Half of the picture has alpha 128, so this also catches a codec that premultiplies or drops
  // alpha.
  EXPECT_EQ(back->rgba, picture.rgba);

  ASSERT_TRUE(codec->saveJpeg(picture, dir / "photo.jpg", 95));
  auto jpeg = codec->load(dir / "photo.jpg");
  ASSERT_TRUE(jpeg);
  ASSERT_EQ(jpeg->rgba.size(), picture.rgba.size());
  int worst = 0;
  for (size_t i = 0; i < picture.rgba.size(); ++i) {
    // Bytes run R, G, B, A, so index 3 of each group of four is alpha and is left out of the
    // colour error.
    if (i % 4 == 3) {
      EXPECT_EQ(jpeg->rgba[i], 255) << "a JPEG has no alpha";
      continue;
    }
    worst = std::max(worst, std::abs(jpeg->rgba[i] - picture.rgba[i]));
  }
  EXPECT_LT(worst, 24);
  EXPECT_LT(codec->encodeJpeg(picture, 10).size(), codec->encodeJpeg(picture, 95).size()) << "quality is honoured";
  // One directory entry means that photo.jpg is alone in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file is left";
}

TEST(SdlImageCodec, BadInputFailsWithAReason) {
  auto codec = eng::createSdlImageCodec();
  std::string error;
  std::vector<uint8_t> junk{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
  EXPECT_FALSE(codec->decode(junk, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(codec->load("/no/such/picture.png", &error));
  EXPECT_EQ(error, "cannot open /no/such/picture.png");

  // A 10 by 10 picture needs 400 bytes and this has 12, so encoding without a size check would
  // read past the end.
  eng::Image torn{10, 10, std::vector<uint8_t>(12)};  // fewer pixels than it claims
  EXPECT_TRUE(codec->encodePng(torn, &error).empty());
  EXPECT_TRUE(codec->encodeJpeg(eng::Image{}, 90, &error).empty());
  EXPECT_FALSE(codec->savePng(testPicture(4, 4), "/no/such/folder/x.png", &error));
}

}  // namespace
