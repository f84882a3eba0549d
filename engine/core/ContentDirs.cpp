/*
 * Finds the content folder from the running executable's location, or from the working directory
 * when that location cannot be read.
 */
#include "engine/core/ContentDirs.hpp"

#include <system_error>

namespace eng {

namespace fs = std::filesystem;

fs::path ProgramFile() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self;
}

fs::path DefaultContentDir() {
  // Worked out once, on the first call: /opt/bin/vestora gives /opt/bin/../share/vestora, which
  // normalises to /opt/share/vestora.
  static const fs::path dir = [] {
    fs::path exe = ProgramFile();
    if (exe.empty()) return fs::path("share/vestora");
    return (exe.parent_path() / ".." / "share" / "vestora").lexically_normal();
  }();
  return dir;
}

bool LooksLikeContentDir(const fs::path& dir) {
  std::error_code ec;
  return fs::is_directory(dir / "scenes", ec);
}

}  // namespace eng
