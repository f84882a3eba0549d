#pragma once
// Where the program finds its content when no flag names a folder: beside its own executable,
// in the layout an install gives (<prefix>/bin/vestora reads <prefix>/share/vestora/). The build
// tree mirrors that layout (build/<preset>/share/vestora/), so a moved checkout or an installed
// copy finds its scenes, pictures, sounds and config the same way.
//
// A content folder holds scenes/, prefabs/, anims/, catalogue/ and config/ (authored) and
// sprites/ and sounds/ (generated at build time).
#include <filesystem>

namespace eng {

// The running program's own file (/proc/self/exe); empty when the system does not say.
std::filesystem::path ProgramFile();

// <program folder>/../share/vestora, made absolute and normal.
std::filesystem::path DefaultContentDir();

// True when the folder holds a game's scenes (a content folder, not some other folder).
bool LooksLikeContentDir(const std::filesystem::path& dir);

}  // namespace eng
