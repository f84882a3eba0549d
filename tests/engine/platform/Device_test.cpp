/*
 * Checks two pure results of a device: the language a locale string maps to, and the part of the
 * screen left free of cut-outs. The locale check calls a free function and needs no device. The
 * area checks set a screen size on a fresh FakeDevice, then a simulated notch or host insets, and
 * read back the rectangle, whose origin is the top-left corner.
 */
#include "engine/platform/Device.hpp"

#include <gtest/gtest.h>

#include "engine/backends/headless/FakeDevice.hpp"

namespace {

using L = eng::SystemLanguage;

TEST(Device, LocalesMapToTheirLanguage) {
  // Both "-" and "_" separate the parts. Chinese is Simplified unless a Hant script or a TW or HK
  // region says otherwise. "kor" gives Other, so a match on the first two letters alone would fail
  // here.
  struct Case {
    const char* locale;
    L language;
  } cases[] = {
      {"ko", L::Korean},          {"ko-KR", L::Korean},           {"ja_JP", L::Japanese},
      {"en-GB", L::English},      {"de", L::German},              {"zh", L::ChineseSimplified},
      {"zh-CN", L::ChineseSimplified}, {"zh-Hans-CN", L::ChineseSimplified}, {"zh-TW", L::ChineseTraditional},
      {"zh-Hant", L::ChineseTraditional}, {"zh_HK", L::ChineseTraditional}, {"th-TH", L::Thai},
      {"vi", L::Vietnamese},      {"pt-BR", L::Other},            {"", L::Other},
      {"kor", L::Other},
  };
  for (const auto& c : cases) EXPECT_EQ(eng::languageOfLocale(c.locale), c.language) << c.locale;
}

TEST(Device, TheSafeAreaIsTheWholeScreenUnlessANotchIsSimulated) {
  eng::FakeDevice device;
  device.setScreen({1080, 1920, 420.0f});
  EXPECT_EQ(device.safeArea(), (eng::ScreenRect{0, 0, 1080, 1920}));
  device.setSimulatedNotch(true);
  // The notch takes 96 pixels at the top and 48 at the bottom, leaving a height of 1776.
  EXPECT_EQ(device.safeArea(), (eng::ScreenRect{0, 96, 1080, 1920 - 96 - 48}));
}

// A host's own cut-outs (a browser page's safe-area insets), even when they ask for more than
// the screen has.
TEST(Device, TheSafeAreaLeavesOutTheInsetsTheHostReports) {
  // Insets are listed top, right, bottom, left. Each is clamped to the screen: top 3000 and left
  // 2000 become 2532 and 1170, leaving an empty area at the far corner, and negative insets count
  // as 0.
  struct Case {
    eng::ScreenInsets insets;
    eng::ScreenRect area;
  } cases[] = {
      {{0, 0, 0, 0}, {0, 0, 1170, 2532}},
      {{141, 0, 102, 0}, {0, 141, 1170, 2532 - 141 - 102}},
      {{0, 132, 63, 132}, {132, 0, 1170 - 264, 2532 - 63}},
      {{3000, 0, 0, 2000}, {1170, 2532, 0, 0}},
      {{-5, -5, -5, -5}, {0, 0, 1170, 2532}},
  };
  for (const auto& c : cases) {
    eng::FakeDevice device;
    device.setScreen({1170, 2532, 460.0f});
    device.setInsets(c.insets);
    EXPECT_EQ(device.safeArea(), c.area) << c.insets.top << "," << c.insets.right << "," << c.insets.bottom << "," << c.insets.left;
  }
}

}  // namespace
