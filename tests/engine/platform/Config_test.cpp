/*
 * Checks how the service settings are put together from a required defaults file and an optional
 * user file. The user file replaces single keys, and a value it gets wrong leaves the default in
 * place and adds a line to the list of problems. The return value reflects the defaults file only:
 * a broken or absent user file still counts as success.
 */
#include "engine/platform/Config.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/WebAddress.hpp"
#include "support/TempFolder.hpp"

namespace {

TEST(Config, TheShippedDefaultsAreCompleteAndSafe) {
  eng::ServiceConfig c;
  std::vector<std::string> problems;
  ASSERT_TRUE(eng::loadServiceConfig(eng::defaultServiceConfigFile(), "", c, problems));
  // problems[0] is evaluated only if the check fails, which is when the list has an entry.
  EXPECT_TRUE(problems.empty()) << problems[0];
  // No feed-flag address ships: no request leaves the machine at start-up. The community lives at
  // the feed flag's address unless it has one of its own. The rest are only opened in the
  // browser, and never resolve.
  EXPECT_EQ(c.feedFlagUrl, "");
  EXPECT_EQ(c.communityAddress(), c.feedFlagUrl);
  std::vector<std::string> addresses(c.siblingAppUrls.begin(), c.siblingAppUrls.end());
  for (const auto& a : addresses) {
    EXPECT_TRUE(eng::isWebAddress(a)) << a;
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(a.rfind("https://example.invalid/", 0), 0u) << a << " is not a placeholder";
  }
  EXPECT_TRUE(c.adsTestMode);
  EXPECT_EQ(c.rewardedUnit(), c.rewardedUnitTest);
  EXPECT_FALSE(c.rewardedUnitTest.empty());
}

TEST(Config, TheUserFileOverridesKeyByKeyAndBadValuesKeepTheDefault) {
  test::TempFolder dir;
  // The temporary stream is destroyed at the end of this statement, which closes the file before
  // it is loaded.
  std::ofstream(dir / "services.json") << R"json({
    "feedFlagUrl": "http://127.0.0.1:8080/flag",
    "siblingApp3Url": "https://shop.example.invalid/three",
    "adsTestMode": false,
    "communityUrl": "javascript:alert(1)",
    "rewardedUnitProduction": 42,
    "colour": "blue",
    "_note": "ignored"
  })json";
  eng::ServiceConfig defaults, c;
  std::vector<std::string> problems;
  ASSERT_TRUE(eng::loadServiceConfig(eng::defaultServiceConfigFile(), "", defaults, problems));
  ASSERT_TRUE(eng::loadServiceConfig(eng::defaultServiceConfigFile(), dir / "services.json", c, problems));

  EXPECT_EQ(c.feedFlagUrl, "http://127.0.0.1:8080/flag");
  // Key names count from 1 and the array from 0, so siblingApp3Url lands at index 2.
  EXPECT_EQ(c.siblingAppUrls[2], "https://shop.example.invalid/three");
  EXPECT_EQ(c.siblingAppUrls[0], defaults.siblingAppUrls[0]);
  EXPECT_FALSE(c.adsTestMode);
  // Test mode is off, so the production unit is chosen. The user's 42 is not a text, so the
  // default one remains.
  EXPECT_EQ(c.rewardedUnit(), defaults.rewardedUnitProduction);
  EXPECT_EQ(c.communityUrl, defaults.communityUrl);
  std::string file = (dir / "services.json").string();
  // An unknown key is reported, but _note with its leading underscore is passed over silently.
  EXPECT_EQ(problems, (std::vector<std::string>{
                          file + ": communityUrl must be an http or https address, not 'javascript:alert(1)'",
                          file + ": rewardedUnitProduction must be a text",
                          file + ": unknown key colour",
                      }));
}

TEST(Config, BrokenOrMissingFilesAreReported) {
  test::TempFolder dir;
  std::ofstream(dir / "broken.json") << "{ not json";
  std::ofstream(dir / "partial.json") << R"({"feedFlagUrl": "https://example.invalid/f"})";
  eng::ServiceConfig c;
  std::vector<std::string> problems;

  EXPECT_TRUE(eng::loadServiceConfig(eng::defaultServiceConfigFile(), dir / "broken.json", c, problems));
  EXPECT_EQ(problems, std::vector<std::string>{(dir / "broken.json").string() + ": not a JSON object"});
  EXPECT_FALSE(c.siblingAppUrls[0].empty()) << "a broken user file keeps the defaults";

  problems.clear();
  EXPECT_TRUE(eng::loadServiceConfig(eng::defaultServiceConfigFile(), dir / "absent.json", c, problems));
  EXPECT_TRUE(problems.empty()) << "no user file is the normal case";

  EXPECT_FALSE(eng::loadServiceConfig(dir / "partial.json", "", c, problems));
  // The file holds only feedFlagUrl. By now c is filled from the earlier loads, so missing keys
  // must be judged by the file and not by empty fields.
  EXPECT_EQ(problems.size(), 9u) << "every missing key is named";
  problems.clear();
  // Unlike an absent user file, an absent defaults file is a failure.
  EXPECT_FALSE(eng::loadServiceConfig(dir / "absent.json", "", c, problems));
  EXPECT_EQ(problems, std::vector<std::string>{(dir / "absent.json").string() + ": cannot be read"});
}

}  // namespace
