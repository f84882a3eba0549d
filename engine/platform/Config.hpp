#pragma once
// Identifiers of the outside services the game talks to. Their values live in
// content/config/services.json (safe placeholders); a player or tester may override any
// key in $XDG_CONFIG_HOME/vestora/services.json. No identifier is written in code.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

struct ServiceConfig {
  std::string feedFlagUrl;   // answers "keloNo" to hide the story feed; empty: none configured
  std::string communityUrl;  // the home screen's community link
  std::array<std::string, 4> siblingAppUrls;  // store pages of the four sibling apps
  std::string adAppId;
  std::string rewardedUnitTest;
  std::string rewardedUnitProduction;
  bool adsTestMode = true;  // use the test unit instead of the production one

  const std::string& rewardedUnit() const { return adsTestMode ? rewardedUnitTest : rewardedUnitProduction; }
  // The community link: its own address when one is configured, else the feed flag's.
  const std::string& communityAddress() const { return communityUrl.empty() ? feedFlagUrl : communityUrl; }
};

// Reads the defaults (every key required), then the user file (any key; absent is fine).
// Each problem (missing file, bad JSON, unknown key, wrong kind, an address that is not
// http/https) is one line in problems; a bad user value keeps the default. False when the
// defaults could not be read completely.
bool loadServiceConfig(const std::filesystem::path& defaultsFile, const std::filesystem::path& userFile,
                       ServiceConfig& out, std::vector<std::string>& problems);

// config/services.json of the program's own content folder.
std::filesystem::path defaultServiceConfigFile();

}  // namespace eng
