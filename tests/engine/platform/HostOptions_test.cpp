/*
 * Checks the parsing of host options, from single values such as a device profile or locale code
 * up to a whole command line. Values are normalised on success, and a refusal returns false with
 * an error text. The profile tests go through text, parser and describe(), so they cover both
 * directions.
 */
#include "engine/platform/HostOptions.hpp"

#include "engine/app/App.hpp"

#include <gtest/gtest.h>

namespace {

TEST(HostOptions, DeviceProfilesParseStrictly) {
  // Levels run from 1 to 99 without leading zeros, so 033 and 100 are refused. A plain grant is
  // accepted but not written back, so android:30,grant comes out as android:30, while granted and
  // deny are kept.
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
    // No accepted text in the table gives level 7, so finding it afterwards shows that a refused
    // text left the profile alone.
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

TEST(HostOptions, FlagsAreTakenWithTheirValuesOnTheProgramsLine) {
  eng::AppOptions o;
  std::string error;
  // Covers both ways of giving a value, as the next argument and after an equals sign. The
  // language is normalised too: zh_tw becomes zh-TW.
  ASSERT_TRUE(eng::ParseAppOptions({"--scene", "Home", "--device", "android:33,deny", "--lang=zh_tw", "--offline",
                                    "--ads", "slow", "--seed", "4"},
                                   o, error))
      << error;
  EXPECT_EQ(eng::describe(o.host.device), "android:33,deny");
  EXPECT_EQ(o.host.lang, "zh-TW");
  EXPECT_TRUE(o.host.offline);
  EXPECT_EQ(o.host.ads, eng::AdsBehaviour::Slow);
  // Of --offline and --online the later wins, so a command line overrides a script's "#!" line.
  ASSERT_TRUE(eng::ParseAppOptions({"--offline", "--online"}, o, error));
  EXPECT_TRUE(o.host.online);
  EXPECT_FALSE(o.host.offline);
  ASSERT_TRUE(eng::ParseAppOptions({"--online", "--offline"}, o, error));
  EXPECT_TRUE(o.host.offline);
  EXPECT_FALSE(o.host.online);
}

TEST(HostOptions, BadValuesAreClearErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--device"}, "--device: 1 required DEVICE missing"},
      {{"--ads", "sometimes"}, "unknown --ads behaviour 'sometimes' (expected ready, slow or fail)"},
      {{"--lang", "korean"}, "bad language 'korean' for --lang (expected a locale code such as ko, ja, de or zh-TW)"},
      {{"--lang", "k"}, "bad language 'k' for --lang"},
      {{"--lang", "zh-TW-x-y"}, "bad language 'zh-TW-x-y' for --lang"},
      {{"--device", "android:abc"}, "bad Android level 'abc' in --device (expected a number from 1 to 99, e.g. android:33)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    eng::AppOptions o;
    std::string error;
    EXPECT_FALSE(eng::ParseAppOptions(c.args, o, error));
    // Compared as a part of the message, so the table can give just its beginning, as for the
    // language k.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  std::string lang, error;
  // The first entry names std::pair and the others take its type. The language becomes lower case,
  // the script gets a capital, and an underscore becomes a hyphen.
  for (auto [in, out] : {std::pair{"ko", "ko"}, {"JA", "ja"}, {"zh-hant", "zh-Hant"}, {"es_419", "es-419"}}) {
    EXPECT_TRUE(eng::parseLocaleCode(in, lang, error)) << in;
    EXPECT_EQ(lang, out);
  }
}

}  // namespace
