/*
 * Checks how locale codes map to languages and how a simulated notch shrinks the safe area of a
 * fake device.
 */
#include "engine/platform/Device.hpp"

#include <gtest/gtest.h>

#include "engine/backends/headless/FakeDevice.hpp"

namespace {

using L = eng::SystemLanguage;

TEST(Device, LocalesMapToTheirLanguage) {
  // Hyphen and underscore both separate the parts. For Chinese the script or region decides, and
  // bare zh is simplified. The language part must match whole, so kor is not taken for ko.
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
  // The notch takes 96 at the start of y and 48 at its end, which leaves a height of 1776 and the
  // full width.
  EXPECT_EQ(device.safeArea(), (eng::ScreenRect{0, 96, 1080, 1920 - 96 - 48}));
}

}  // namespace
