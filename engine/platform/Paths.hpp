#pragma once
// Where the game keeps its data: `--data-dir DIR`, else $XDG_DATA_HOME/vestora/, else
// ~/.local/share/vestora/. The store file and the thumbnails folder live inside it.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// Resolves the folder; nothing is created. A relative $XDG_DATA_HOME is ignored, as the
// XDG rules ask.
std::filesystem::path ResolveDataDir(const std::optional<std::filesystem::path>& dataDirOverride = {});

// Creates the folder and its parents when missing; false (with a "paths:" log line) when it can't.
bool EnsureDirectory(const std::filesystem::path& dir);

std::filesystem::path StoreFilePath(const std::filesystem::path& dataDir);  // prefs.sqlite
std::filesystem::path ThumbnailDir(const std::filesystem::path& dataDir);   // thumbnails/

// Removes every "--data-dir DIR" and "--data-dir=DIR" from args (the last one wins) and
// puts the folder in dataDir. Arguments after "--" are left alone (the "--" goes).
// False, with the reason in error, when the flag has no folder.
bool TakeDataDirFlag(std::vector<std::string>& args, std::optional<std::filesystem::path>& dataDir,
                     std::string& error);

}  // namespace eng
