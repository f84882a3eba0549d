#include "engine/backends/desktop/DesktopDevice.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DesktopDevice, CommandLineOverridesLanguageAndNetwork) {
  eng::HostOptions o;
  o.lang = "zh-TW";
  o.offline = true;
  o.device.android = true;
  o.device.sdkLevel = 33;
  auto device = eng::createDesktopDevice(o);
  EXPECT_EQ(device->systemLocale(), "zh-TW");
  EXPECT_EQ(device->systemLanguage(), eng::SystemLanguage::ChineseTraditional);
  EXPECT_FALSE(device->isNetworkReachable());
  EXPECT_EQ(device->platform(), eng::Platform::Android);
  EXPECT_FALSE(eng::createDesktopDevice({})->systemLocale().empty());

  // Scripts that must give the same result on a machine without a network say --online.
  eng::HostOptions online;
  online.online = true;
  EXPECT_TRUE(eng::createDesktopDevice(online)->isNetworkReachable());
}

TEST(DesktopDevice, PosixLocalesAndInterfaces) {
  for (auto [in, out] : {std::pair{"ko_KR.UTF-8", "ko-KR"}, {"de_DE@euro", "de-DE"}, {"C", ""}, {"POSIX", ""},
                         {"C.UTF-8", ""}, {"ja", "ja"}})
    EXPECT_EQ(eng::localeFromPosix(in), out) << in;

  using I = eng::NetworkInterface;
  I lo{"lo", true, true, true, true};
  I ethDown{"eth0", false, false, false, true};
  I ethNoAddress{"eth0", true, true, false, false};  // only a link-local address
  I eth{"eth0", true, true, false, true};
  EXPECT_FALSE(eng::anyNetwork({}));
  EXPECT_FALSE(eng::anyNetwork({lo, ethDown}));
  EXPECT_FALSE(eng::anyNetwork({lo, ethNoAddress}));
  EXPECT_TRUE(eng::anyNetwork({lo, eth}));
  // This machine always has its loopback; the real list is read without error.
  auto all = eng::networkInterfaces();
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const I& i) { return i.loopback; }));
}

}  // namespace
