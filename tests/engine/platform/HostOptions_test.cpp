#include "engine/platform/HostOptions.hpp"

#include <gtest/gtest.h>

namespace {

using eng::HostFlag;

TEST(HostOptions, DeviceProfilesParseStrictly) {
  struct Case {
    std::string text;
    std::string parsed;  // describe() of the result; "" when refused
  } cases[] = {
      {"desktop", "desktop"},
      {"desktop,notch", "desktop,notch"},
      {"android:33", "android:33"},
      {"android:29,deny", "android:29,deny"},
      {"android:32,granted,notch", "android:32,granted,notch"},
      {"android:30,grant", "android:30"},
      {"android:", ""},
      {"android:0", ""},
      {"android:033", ""},
      {"android:100", ""},
      {"android:33x", ""},
      {"android:-1", ""},
      {"android:33,", ""},
      {"android:33,deny,grant", ""},
      {"android:33,maybe", ""},
      {"desktop,deny", ""},
      {"Desktop", ""},
      {"ios:17", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    eng::DeviceProfile p;
    p.sdkLevel = 7;  // untouched on failure
    std::string error;
    bool ok = eng::parseDeviceProfile(c.text, p, error);
    EXPECT_EQ(ok, !c.parsed.empty());
    if (ok) EXPECT_EQ(eng::describe(p), c.parsed);
    else {
      EXPECT_EQ(p.sdkLevel, 7);
      EXPECT_FALSE(error.empty());
    }
  }
}

TEST(HostOptions, FlagsAreTakenWithTheirValuesAndOthersAreLeftAlone) {
  std::vector<std::string> args{"--scene", "Home", "--device",  "android:33,deny", "--lang=zh_tw",
                                "--offline", "--ads", "slow", "--seed", "4"};
  eng::HostOptions o;
  std::vector<std::string> leftOver;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string error;
    HostFlag r = eng::parseHostFlag(args, i, o, error);
    ASSERT_NE(r, HostFlag::Invalid) << error;
    if (r == HostFlag::NotMine) leftOver.push_back(args[i]);
  }
  EXPECT_EQ(leftOver, (std::vector<std::string>{"--scene", "Home", "--seed", "4"}));
  EXPECT_EQ(eng::describe(o.device), "android:33,deny");
  EXPECT_EQ(o.lang, "zh-TW");
  EXPECT_TRUE(o.offline);
  EXPECT_EQ(o.ads, eng::AdsBehaviour::Slow);
}

TEST(HostOptions, BadValuesAreClearErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--device"}, "--device needs a value"},
      {{"--ads", "sometimes"}, "unknown --ads behaviour 'sometimes' (expected ready, slow or fail)"},
      {{"--offline=yes"}, "--offline takes no value"},
      {{"--lang", "korean"}, "bad language 'korean' for --lang (expected a locale code such as ko, ja, de or zh-TW)"},
      {{"--lang", "k"}, "bad language 'k' for --lang (expected a locale code such as ko, ja, de or zh-TW)"},
      {{"--lang", "zh-TW-x-y"}, "bad language 'zh-TW-x-y' for --lang (expected a locale code such as ko, ja, de or zh-TW)"},
      {{"--device", "android:abc"},
       "bad Android level 'abc' in --device (expected a number from 1 to 99, e.g. android:33)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    eng::HostOptions o;
    size_t i = 0;
    std::string error;
    EXPECT_EQ(eng::parseHostFlag(c.args, i, o, error), HostFlag::Invalid);
    EXPECT_EQ(error, c.error);
  }
  std::string lang, error;
  for (auto [in, out] : {std::pair{"ko", "ko"}, {"JA", "ja"}, {"zh-hant", "zh-Hant"}, {"es_419", "es-419"}}) {
    EXPECT_TRUE(eng::parseLocaleCode(in, lang, error)) << in;
    EXPECT_EQ(lang, out);
  }
}

}  // namespace
