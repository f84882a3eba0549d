#pragma once
// `vestora prefs list | get KEY | set KEY int|float|text VALUE | export FILE | import FILE`:
// reads and writes the store from the command line (backups for players, fixtures for tests).
// Exit status: 0 done, 1 the store or a file could not be used, 2 bad usage or bad input.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/StoreOpener.hpp"

namespace game {

// args are the words after "prefs"; the store is the one in dataDir, as openStore opens it
// (the program hands the host's opener).
int RunPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                    const eng::StoreOpener& openStore, std::ostream& out, std::ostream& err);

// `prefs export FILE [--allow-empty]`: an export never replaces a backup with nothing, so a
// store that is missing (a mistyped --data-dir), damaged or empty is refused unless allowEmpty.
// The store's own files, links and special files are never written to.
struct PrefsExportOptions {
  bool allowEmpty = false;
};

// `prefs import FILE`: the whole file is checked before anything is set; a file larger than
// maxBytes is refused unread.
struct PrefsImportOptions {
  std::uintmax_t maxBytes = std::uintmax_t{64} << 20;
};
int ImportPrefs(const std::filesystem::path& dataDir, const eng::StoreOpener& openStore,
                const std::filesystem::path& file, const PrefsImportOptions& options, std::ostream& out,
                std::ostream& err);

// The same backups for a running game's store (a browser page's settings offer them): the
// export file's text, and a restore that checks the whole text before it sets anything and
// saves once. nullopt with the problems when nothing could be done.
std::optional<std::string> BackupText(const eng::Store& store, std::string& problem);
std::optional<size_t> RestoreBackup(eng::Store& store, const std::string& text, std::vector<std::string>& problems);

}  // namespace game
