#include "engine/platform/Paths.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.hpp"

namespace eng {

namespace fs = std::filesystem;

namespace {
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

fs::path HomeDir() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return {};
}
}  // namespace

fs::path ResolveDataDir(const std::optional<fs::path>& dataDirOverride) {
  if (dataDirOverride && !dataDirOverride->empty()) {
    std::error_code ec;
    fs::path absolute = fs::absolute(*dataDirOverride, ec);
    return ec ? *dataDirOverride : absolute;
  }
  fs::path xdg = Env("XDG_DATA_HOME");
  if (xdg.is_absolute()) return xdg / "vestora";
  fs::path home = HomeDir();
  if (!home.empty()) return home / ".local" / "share" / "vestora";
  log::warn("paths", "no HOME and no XDG_DATA_HOME: keeping data in ./vestora-data");
  return fs::current_path() / "vestora-data";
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

bool TakeDataDirFlag(std::vector<std::string>& args, std::optional<fs::path>& dataDir, std::string& error) {
  static constexpr std::string_view kFlag = "--data-dir";
  std::vector<std::string> rest;
  rest.reserve(args.size());
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") {
      rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      break;
    }
    if (a == kFlag) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = "--data-dir needs a folder";
        return false;
      }
      dataDir = args[++i];
    } else if (a.starts_with(std::string(kFlag) + "=")) {
      std::string value = a.substr(kFlag.size() + 1);
      if (value.empty()) {
        error = "--data-dir needs a folder";
        return false;
      }
      dataDir = value;
    } else {
      rest.push_back(a);
    }
  }
  args = std::move(rest);
  return true;
}

}  // namespace eng
