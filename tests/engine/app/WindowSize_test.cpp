// The desktop window's first size on displays of every height, and the least size it allows.
#include <gtest/gtest.h>

#include "engine/app/WindowSize.hpp"

// Sizes are cut to whole pixels: 1040 gives 936 high, and 936 x 9 / 16 = 526.5 becomes 526. In the
// narrow case 90 % of 500 is 450 wide, which gives 450 x 16 / 9 = 800 high.
TEST(WindowSize, TheDefaultWindowFitsTheUsableDisplay) {
  struct Case {
    const char* display;
    eng::WindowSize usable, expected;
  } cases[] = {
      {"full HD with a panel", {1920, 1040}, {526, 936}},  // 90 % of the height, 9:16
      {"a 768-high laptop", {1366, 736}, {372, 662}},
      {"a large monitor keeps the asked size", {2560, 1400}, {540, 960}},
      {"a narrow portrait display: the width decides", {500, 2000}, {450, 800}},
      {"unknown display", {0, 0}, {540, 960}},
  };
  for (const Case& c : cases) {
    eng::WindowSize got = eng::FitWindowToDisplay({540, 960}, c.usable);
    EXPECT_EQ(got.width, c.expected.width) << c.display;
    EXPECT_EQ(got.height, c.expected.height) << c.display;
    // With an unknown display there is no 90 % limit, so the asked height is the bound.
    EXPECT_LE(got.height, c.usable.height > 0 ? c.usable.height * 0.9 : 960) << c.display;
  }
}

TEST(WindowSize, TheMinimumNeverExceedsTheFittedWindow) {
  eng::WindowSize least = eng::MinimumWindowSize({540, 960});
  EXPECT_EQ(least.width, 270);
  EXPECT_EQ(least.height, 480);
  // This window is smaller than 270 x 480, so the minimum becomes the window itself.
  least = eng::MinimumWindowSize({240, 427});  // a tiny display
  EXPECT_EQ(least.width, 240);
  EXPECT_EQ(least.height, 427);
}
