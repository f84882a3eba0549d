/*
 * Finds the game's texts by language and key. The JSON files of a language, one per area, are
 * merged into one table, loaded at the first lookup and then kept. FindText reports a missing key,
 * while Tr falls back to English and then to the key itself. The interface's text system is hooked
 * up to FindText during static initialization.
 */
#include "game/foundation/TextTable.hpp"

#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "engine/content/SceneFile.hpp"
#include "engine/core/ContentDirs.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/TextSystem.hpp"
#include "game/foundation/Language.hpp"

namespace game {
namespace {

// std::less<> lets find take a string_view without building a string.
struct Table {
  std::map<std::string, std::string, std::less<>> texts;
};

std::filesystem::path contentDir() {
  eng::World* w = eng::World::currentOrNull();
  return w ? w->contentDir : eng::DefaultContentDir();
}

std::string textsFile(const std::string& lang, std::string_view area) {
  const std::string relative = "texts/" + lang + "/" + std::string(area) + ".json";
  if (eng::World* w = eng::World::currentOrNull()) return eng::ContentFile(*w, relative);
  return (eng::DefaultContentDir() / relative).string();
}

Table load(const std::string& lang) {
  Table t;
  for (std::string_view area : kTextAreas) {
    const std::string path = textsFile(lang, area);
    std::error_code ec;
    // An area with no file for this language is skipped quietly; Tr can still find its texts in
    // English.
    if (!std::filesystem::exists(path, ec)) continue;
    // The try is inside the loop so that one broken file is logged and the other areas still load.
    try {
      const nlohmann::json doc = eng::ReadJsonFile(path, "texts/" + lang + "/" + std::string(area) + ".json");
      const nlohmann::json texts = doc.value("texts", nlohmann::json::object());
      // Areas share one key space: when two define the same key, the later one in kTextAreas wins.
      for (auto& [key, value] : texts.items())
        if (value.is_string()) t.texts[key] = value.get<std::string>();
    } catch (const std::exception& e) {
      eng::log::error("texts", e.what());
    }
  }
  return t;
}

std::mutex tablesMutex;
std::map<std::pair<std::string, std::string>, Table>& tables() {
  static std::map<std::pair<std::string, std::string>, Table> t;
  return t;
}

const Table& tableOf(std::string_view lang) {
  const std::string code = CanonicalLanguage(lang);
  std::lock_guard lock(tablesMutex);
  // The folder is part of the key, so a world with another content folder gets its own tables.
  auto key = std::make_pair(contentDir().string(), code);
  auto it = tables().find(key);
  // Loading under the lock means two callers cannot load the same table twice. The returned
  // reference outlives the lock because std::map keeps its elements in place and no entry is
  // removed.
  if (it == tables().end()) it = tables().emplace(key, load(code)).first;
  return it->second;
}

// Keyed texts of the scenes find their words here.
const bool kInstalled = [] {
  eng::ui::TextSystem::setTranslator([](const std::string& lang, const std::string& key) { return FindText(lang, key); });
  return true;
}();

}  // namespace

std::optional<std::string> FindText(std::string_view lang, std::string_view key) {
  const Table& t = tableOf(lang);
  auto it = t.texts.find(key);
  if (it == t.texts.end()) return std::nullopt;
  return it->second;
}

std::string Tr(std::string_view lang, std::string_view key) {
  if (auto found = FindText(lang, key)) return *found;
  if (auto english = FindText("en", key)) return *english;
  // Remembers reported keys, so a text drawn every frame logs its missing key once.
  static std::set<std::string, std::less<>> told;
  if (!told.count(key)) {
    told.emplace(key);
    eng::log::error("texts", "no text has the key '", std::string(key), "'");
  }
  return std::string(key);
}

std::string Tr(std::string_view key) { return Tr(eng::ui::TextSystem::language(), key); }

std::string FormatText(std::string text, std::initializer_list<std::string_view> args) {
  size_t n = 0;
  for (std::string_view arg : args) {
    const std::string mark = "{" + std::to_string(n++) + "}";
    // The search resumes after the inserted text, so an argument containing its own mark cannot
    // loop forever. "{0} of {1}" with "3" and "10" becomes "3 of {1}", then "3 of 10".
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + arg.size()))
      text.replace(at, mark.size(), arg);
  }
  return text;
}

}  // namespace game
