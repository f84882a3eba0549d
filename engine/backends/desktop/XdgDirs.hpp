#pragma once
// The player's folders on a freedesktop system, from the environment and user-dirs.dirs.
#include <filesystem>

namespace eng {

std::filesystem::path homeDir();          // $HOME, else the password entry, else "."
std::filesystem::path userConfigDir();    // $XDG_CONFIG_HOME, else ~/.config
std::filesystem::path userDataDir();      // $XDG_DATA_HOME, else ~/.local/share
// XDG_PICTURES_DIR from <config>/user-dirs.dirs ("$HOME/..." or an absolute path), else ~/Pictures.
std::filesystem::path userPicturesDir();

}  // namespace eng
