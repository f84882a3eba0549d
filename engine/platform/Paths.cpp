#include "engine/platform/Paths.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "engine/core/Log.hpp"

namespace eng {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> Env(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

// The rules take only absolute folders; an empty or relative value counts as unset.
fs::path Absolute(const std::optional<std::string>& value) {
  if (!value || value->empty() || (*value)[0] != '/') return {};
  return fs::path(*value).lexically_normal();
}

// The value of KEY="..." in user-dirs.dirs syntax; empty when absent or malformed.
std::string UserDirsValue(const fs::path& file, const std::string& key) {
  std::ifstream in(file);
  std::string line;
  std::string found;
  while (std::getline(in, line)) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    if (line.compare(start, key.size() + 1, key + "=") != 0) continue;
    std::string value = line.substr(start + key.size() + 1);
    if (value.size() < 2 || value.front() != '"') continue;
    size_t close = value.find('"', 1);
    if (close == std::string::npos) continue;
    found = value.substr(1, close - 1);  // the last assignment wins, as in a shell
  }
  return found;
}

}  // namespace

FolderEnv FolderEnv::FromProcess() {
  FolderEnv env;
  env.home = Env("HOME");
  env.xdgConfigHome = Env("XDG_CONFIG_HOME");
  env.xdgDataHome = Env("XDG_DATA_HOME");
  // The account's folder is only asked for when HOME cannot serve (a lookup in the user database).
  if (Absolute(env.home).empty())
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) env.accountHome = pw->pw_dir;
  return env;
}

UserFolders::UserFolders(const FolderEnv& env) {
  home_ = Absolute(env.home);
  if (home_.empty()) home_ = Absolute(env.accountHome);
  configHome_ = Absolute(env.xdgConfigHome);
  if (configHome_.empty() && !home_.empty()) configHome_ = home_ / ".config";
  dataHome_ = Absolute(env.xdgDataHome);
  if (dataHome_.empty() && !home_.empty()) dataHome_ = home_ / ".local" / "share";
}

fs::path UserFolders::picturesDir() const {
  std::string v = configHome_.empty() ? std::string() : UserDirsValue(configHome_ / "user-dirs.dirs", "XDG_PICTURES_DIR");
  if (v.rfind("$HOME/", 0) == 0 && v.size() > 6 && !home_.empty()) return home_ / v.substr(6);
  // "$HOME/" alone means the desktop is the home folder itself: keep pictures apart.
  if (!v.empty() && v.front() == '/') return v;
  return home_.empty() ? fs::path() : home_ / "Pictures";
}

fs::path ResolveDataDir(const std::optional<fs::path>& dataDirFlag, std::string& error, const UserFolders& folders) {
  if (dataDirFlag && !dataDirFlag->empty()) {
    std::error_code ec;
    fs::path absolute = fs::absolute(*dataDirFlag, ec);
    return ec ? *dataDirFlag : absolute.lexically_normal();
  }
  if (folders.dataHome().empty()) {
    error = "no folder for the saved progress: neither HOME nor XDG_DATA_HOME names an absolute folder; "
            "set one of them, or choose a folder with --data-dir DIR";
    return {};
  }
  return folders.dataHome() / "vestora";
}

bool EnsureDirectory(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!ec && fs::is_directory(dir, ec)) return true;
  log::error("paths", "cannot create the folder ", dir.string(), ": ",
             ec ? ec.message() : std::string("a file of that name is in the way"));
  return false;
}

fs::path StoreFilePath(const fs::path& dataDir) { return dataDir / "prefs.sqlite"; }
fs::path ThumbnailDir(const fs::path& dataDir) { return dataDir / "thumbnails"; }

}  // namespace eng
