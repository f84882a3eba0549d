#pragma once
// `vestora prefs list | get KEY | set KEY int|float|text VALUE | export FILE | import FILE`:
// reads and writes the store from the command line (backups for players, fixtures for tests).
// Exit status: 0 done, 1 the store or a file could not be used, 2 bad usage or bad input.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace game {

// args are the words after "prefs"; the store is the one in dataDir.
int RunPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir, std::ostream& out,
                    std::ostream& err);

}  // namespace game
