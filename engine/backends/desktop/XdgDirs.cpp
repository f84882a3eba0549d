#include "engine/backends/desktop/XdgDirs.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace eng {
namespace {

std::filesystem::path fromEnv(const char* name) {
  const char* v = std::getenv(name);
  // The XDG base-directory rules ignore relative values.
  if (v && *v == '/') return v;
  return {};
}

// The value of KEY="..." in user-dirs.dirs syntax; empty when absent or malformed.
std::string userDir(const std::filesystem::path& file, const std::string& key) {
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

std::filesystem::path homeDir() {
  if (auto h = fromEnv("HOME"); !h.empty()) return h;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}

std::filesystem::path userConfigDir() {
  auto d = fromEnv("XDG_CONFIG_HOME");
  return d.empty() ? homeDir() / ".config" : d;
}

std::filesystem::path userDataDir() {
  auto d = fromEnv("XDG_DATA_HOME");
  return d.empty() ? homeDir() / ".local" / "share" : d;
}

std::filesystem::path userPicturesDir() {
  std::string v = userDir(userConfigDir() / "user-dirs.dirs", "XDG_PICTURES_DIR");
  if (v.rfind("$HOME/", 0) == 0 && v.size() > 6) return homeDir() / v.substr(6);
  // "$HOME/" alone means the desktop is the home folder itself: keep pictures apart.
  if (!v.empty() && v.front() == '/') return v;
  return homeDir() / "Pictures";
}

}  // namespace eng
