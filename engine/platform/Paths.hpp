#pragma once
// The player's folders, resolved one way for the whole program: the XDG base-directory rules
// (a relative XDG_* value is ignored, and so is a relative HOME, in favour of the account's
// home folder). The game's data folder is `--data-dir DIR`, else $XDG_DATA_HOME/vestora/, else
// ~/.local/share/vestora/; the store file and the thumbnails folder live inside it.
#include <filesystem>
#include <optional>
#include <string>

namespace eng {

// What the rules read. FromProcess() takes the environment and the password entry.
struct FolderEnv {
  std::optional<std::string> home;           // $HOME
  std::optional<std::string> xdgConfigHome;  // $XDG_CONFIG_HOME
  std::optional<std::string> xdgDataHome;    // $XDG_DATA_HOME
  std::optional<std::string> accountHome;    // the password entry's home folder
  static FolderEnv FromProcess();
};

class UserFolders {
 public:
  UserFolders() : UserFolders(FolderEnv::FromProcess()) {}
  explicit UserFolders(const FolderEnv& env);

  // Empty when no absolute home is known.
  const std::filesystem::path& home() const { return home_; }
  // $XDG_CONFIG_HOME, else <home>/.config; empty when there is neither.
  const std::filesystem::path& configHome() const { return configHome_; }
  // $XDG_DATA_HOME, else <home>/.local/share; empty when there is neither.
  const std::filesystem::path& dataHome() const { return dataHome_; }
  // XDG_PICTURES_DIR from <config>/user-dirs.dirs ("$HOME/..." or an absolute path), else
  // <home>/Pictures; empty without a home.
  std::filesystem::path picturesDir() const;

 private:
  std::filesystem::path home_, configHome_, dataHome_;
};

// The game's data folder: the flag's folder made absolute, else <dataHome>/vestora. Nothing is
// created. Empty, with what went wrong and what to do in error, when there is no place for it.
std::filesystem::path ResolveDataDir(const std::optional<std::filesystem::path>& dataDirFlag, std::string& error,
                                     const UserFolders& folders = UserFolders());

// Creates the folder and its parents when missing; false (with a "paths:" log line) when it can't.
bool EnsureDirectory(const std::filesystem::path& dir);

std::filesystem::path StoreFilePath(const std::filesystem::path& dataDir);  // prefs.sqlite
std::filesystem::path ThumbnailDir(const std::filesystem::path& dataDir);   // thumbnails/

}  // namespace eng
