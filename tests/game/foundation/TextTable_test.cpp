// The text tables as shipped: every language holds the same keys as English, no key lives in
// two files, a translation keeps its template's "{0}" marks, and every key a scene or prefab
// names exists.
#include "game/foundation/TextTable.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/ContentDirs.hpp"
#include "game/foundation/Language.hpp"

namespace {

namespace fs = std::filesystem;

// Parsing runs with exceptions off, so a file that can't be opened or holds broken JSON comes back
// as a discarded value instead of throwing. tableOf tests for that value and reports the file.
nlohmann::json readJson(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

// key -> text of one language, with the file each key came from.
struct Table {
  // Both maps have the same keys. fileOf holds the area's name, not a path, so the same key can be
  // compared between two languages.
  std::map<std::string, std::string> texts;
  std::map<std::string, std::string> fileOf;
};

// Faults go into problems instead of stopping the test, so one run lists them all. An area without
// a file is skipped here; if only a translation lacks it, the comparison with English then reports
// its keys one by one as missing.
Table tableOf(const std::string& code, std::vector<std::string>& problems) {
  Table t;
  const fs::path dir = eng::DefaultContentDir() / "texts" / code;
  for (std::string_view area : game::kTextAreas) {
    const fs::path file = dir / (std::string(area) + ".json");
    if (!fs::exists(file)) continue;
    const nlohmann::json doc = readJson(file);
    if (doc.is_discarded() || !doc.contains("texts") || !doc["texts"].is_object()) {
      problems.push_back(file.string() + ": not a table of texts");
      continue;
    }
    for (auto& [key, value] : doc["texts"].items()) {
      if (!value.is_string()) problems.push_back(file.string() + ": " + key + " is not a text");
      // This has to come before the next line, while fileOf still names the area that held the key
      // first. After that the later area's entry replaces the earlier one.
      if (t.fileOf.count(key)) problems.push_back(code + ": " + key + " is in " + t.fileOf[key] + " and " + std::string(area));
      t.fileOf[key] = std::string(area);
      // A value that is no text is kept as an empty one, so the key still counts as present.
      t.texts[key] = value.is_string() ? value.get<std::string>() : "";
    }
  }
  return t;
}

// A multiset ignores order but keeps repeats: "{0} of {1}" matches "{1}: {0}", since a translation
// may reorder its words, while "{0} {0}" does not match "{0}".
std::multiset<std::string> marks(const std::string& text) {
  static const std::regex mark(R"(\{[0-9]+\})");
  std::multiset<std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), mark); it != std::sregex_iterator(); ++it) out.insert(it->str());
  return out;
}

// Walks the whole tree and notes a key just where an object's type is "Text" and its "key" is a
// string. The walk goes on into the members of such an object too, so nested nodes are not missed.
void keysNamedIn(const nlohmann::json& node, const std::string& file, std::vector<std::pair<std::string, std::string>>& out) {
  if (node.is_object()) {
    if (node.value("type", "") == "Text" && node.contains("key") && node["key"].is_string())
      out.emplace_back(file, node["key"].get<std::string>());
    for (auto& [k, v] : node.items()) keysNamedIn(v, file, out);
  } else if (node.is_array()) {
    for (auto& v : node) keysNamedIn(v, file, out);
  }
}

TEST(TextTables, EveryLanguageHoldsEnglishsKeysWithTheirMarks) {
  std::vector<std::string> problems;
  const Table english = tableOf("en", problems);
  ASSERT_FALSE(english.texts.empty());
  for (std::string_view code : game::kLanguageCodes) {
    if (code == "en") continue;
    const std::string c(code);
    const Table t = tableOf(c, problems);
    for (const auto& [key, text] : english.texts) {
      auto it = t.texts.find(key);
      if (it == t.texts.end()) {
        problems.push_back(c + ": no " + key);
        continue;
      }
      if (t.fileOf.at(key) != english.fileOf.at(key)) problems.push_back(c + ": " + key + " is not in " + english.fileOf.at(key));
      if (marks(it->second) != marks(text)) problems.push_back(c + ": " + key + " \"" + it->second + "\" changes the marks of \"" + text + "\"");
      // Empty texts must be empty in both languages: a blank translation of a real text fails, and
      // so does a text where English has none.
      if (it->second.empty() != text.empty()) problems.push_back(c + ": " + key + " is empty where English is not, or not where it is");
    }
    // The loop above finds keys the translation lacks; this one goes the other way and finds keys
    // that English lacks.
    for (const auto& [key, text] : t.texts)
      if (!english.texts.count(key)) problems.push_back(c + ": " + key + " is not an English key");
  }
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

// The English table is enough here, because the test above holds the other languages to the same
// keys.
TEST(TextTables, EveryKeyAScreenNamesHasItsText) {
  std::vector<std::string> problems;
  const Table english = tableOf("en", problems);
  std::vector<std::pair<std::string, std::string>> named;
  for (const char* folder : {"scenes", "prefabs"})
    for (const auto& entry : fs::directory_iterator(eng::DefaultContentDir() / folder))
      if (entry.path().extension() == ".json") keysNamedIn(readJson(entry.path()), entry.path().filename().string(), named);
  for (const auto& [file, key] : named) EXPECT_TRUE(english.texts.count(key)) << file << " names the key " << key << ", which no table has";
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

}  // namespace
