/*
 * Service settings are built up in one ServiceConfig, first from the defaults file and then from
 * the user's file on top. Both pass through readObject and applyFile, which walks the kKeys table
 * and lets apply check and store each value. Problems are collected as text lines rather than
 * stopping the work, so one run can report several.
 */
#include "engine/platform/Config.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <variant>

#include "engine/core/ContentDirs.hpp"
#include "engine/platform/WebAddress.hpp"

namespace eng {
namespace {

using Json = nlohmann::json;

// The kind of member in field also decides the JSON type that is accepted: a bool member wants
// true or false, the others want a text.
struct Key {
  const char* name;
  std::variant<std::string ServiceConfig::*, bool ServiceConfig::*, int> field;  // int: sibling app index
  bool address;
  bool emptyMeansNone = false;  // "" is allowed: not configured (see each key)
};

// A key is accepted only if it has a row here, and a new row also makes that key required in the
// defaults file. The numbers index siblingAppUrls, so they must stay between 0 and 3.
const Key kKeys[] = {
    {"feedFlagUrl", &ServiceConfig::feedFlagUrl, true, true},
    {"communityUrl", &ServiceConfig::communityUrl, true, true},  // "": the feed flag's address
    {"siblingApp1Url", 0, true},
    {"siblingApp2Url", 1, true},
    {"siblingApp3Url", 2, true},
    {"siblingApp4Url", 3, true},
    {"adAppId", &ServiceConfig::adAppId, false},
    {"rewardedUnitTest", &ServiceConfig::rewardedUnitTest, false},
    {"rewardedUnitProduction", &ServiceConfig::rewardedUnitProduction, false},
    {"adsTestMode", &ServiceConfig::adsTestMode, false},
};

// Sets one key; false (with a problem line) when the value does not fit it.
bool apply(const Key& key, const Json& value, ServiceConfig& out, const std::string& where,
           std::vector<std::string>& problems) {
  if (auto* b = std::get_if<bool ServiceConfig::*>(&key.field)) {
    if (!value.is_boolean()) {
      problems.push_back(where + ": " + key.name + " must be true or false");
      return false;
    }
    // get_if gives a pointer to the member pointer, hence the two dereferences.
    out.*(*b) = value.get<bool>();
    return true;
  }
  if (!value.is_string()) {
    problems.push_back(where + ": " + key.name + " must be a text");
    return false;
  }
  std::string text = value.get<std::string>();
  // An empty communityUrl passes because its row allows it, while an empty siblingApp1Url still
  // has to pass isWebAddress. Nothing is stored on refusal, so the earlier value stands.
  if (key.address && !(text.empty() && key.emptyMeansNone) && !isWebAddress(text)) {
    problems.push_back(where + ": " + key.name + " must be an http or https address, not '" + printableAddress(text) + "'");
    return false;
  }
  if (auto* s = std::get_if<std::string ServiceConfig::*>(&key.field)) out.*(*s) = text;
  else out.siblingAppUrls[static_cast<size_t>(std::get<int>(key.field))] = text;
  return true;
}

// Reads a JSON object; a missing file is reported only when required.
bool readObject(const std::filesystem::path& file, bool required, Json& out, std::vector<std::string>& problems) {
  std::ifstream in(file);
  if (!in) {
    if (required) problems.push_back(file.string() + ": cannot be read");
    return false;
  }
  // With exceptions turned off, bad JSON comes back as a discarded value, which is tested next.
  out = Json::parse(in, nullptr, false);
  if (out.is_discarded() || !out.is_object()) {
    problems.push_back(file.string() + ": not a JSON object");
    return false;
  }
  return true;
}

// Applies every key of the file; keys starting with "_" are notes for the reader.
bool applyFile(const Json& json, const std::string& where, bool requireAll, ServiceConfig& out,
               std::vector<std::string>& problems) {
  bool complete = true;
  std::set<std::string> known;
  for (const Key& key : kKeys) {
    known.insert(key.name);
    auto it = json.find(key.name);
    if (it == json.end()) {
      if (requireAll) {
        problems.push_back(where + ": missing " + key.name);
        complete = false;
      }
      continue;
    }
    if (!apply(key, *it, out, where, problems)) complete = false;
  }
  // Unknown keys add a problem line but do not make the result false.
  for (const auto& [name, value] : json.items())
    if (!name.starts_with("_") && !known.count(name)) problems.push_back(where + ": unknown key " + name);
  return complete;
}

}  // namespace

bool loadServiceConfig(const std::filesystem::path& defaultsFile, const std::filesystem::path& userFile,
                       ServiceConfig& out, std::vector<std::string>& problems) {
  ServiceConfig config;
  Json json;
  bool ok = readObject(defaultsFile, true, json, problems) &&
            applyFile(json, defaultsFile.string(), true, config, problems);
  // The result is left out of ok on purpose of the contract: only the defaults decide it. An empty
  // path means no user file.
  if (!userFile.empty() && readObject(userFile, false, json, problems))
    applyFile(json, userFile.string(), false, config, problems);
  // Copied even when ok is false, so the caller gets whatever could be read, with the struct's
  // initial values for the rest.
  out = config;
  return ok;
}

std::filesystem::path defaultServiceConfigFile() { return DefaultContentDir() / "config" / "services.json"; }

}  // namespace eng
