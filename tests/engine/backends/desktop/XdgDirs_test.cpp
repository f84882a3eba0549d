/*
 * Checks how the pictures and config folders are worked out from HOME, XDG_CONFIG_HOME and a
 * user-dirs.dirs file, inside a temporary home so the real one is not read.
 */
#include "engine/backends/desktop/XdgDirs.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "support/TempFolder.hpp"

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // had_ tells a variable that was unset from one set to an empty string, so the destructor can
    // restore either state.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Holds the caller's pointer without a copy, so the name must outlive this object; string
  // literals do.
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(XdgDirs, PicturesFolderComesFromUserDirsWithTheHomeFallback) {
  test::TempFolder dir;
  ScopedEnv home("HOME", dir.path().string());
  ScopedEnv config("XDG_CONFIG_HOME", (dir / "cfg").string());
  std::filesystem::create_directories(dir / "cfg");

  struct Case {
    std::string file;  // contents of user-dirs.dirs; "-" for no file
    std::filesystem::path expected;
  } cases[] = {
      {"-", dir / "Pictures"},
      {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", dir / "Bilder"},
      {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"/srv/photos\"\n", "/srv/photos"},
      {"XDG_PICTURES_DIR=\"relative/path\"\n", dir / "Pictures"},
      {"XDG_PICTURES_DIR=\"$HOME/\"\n", dir / "Pictures"},
      {"XDG_PICTURES_DIR=unquoted\n", dir / "Pictures"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::filesystem::remove(dir / "cfg" / "user-dirs.dirs");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // lookup reads it.
    if (c.file != "-") std::ofstream(dir / "cfg" / "user-dirs.dirs") << c.file;
    EXPECT_EQ(eng::userPicturesDir(), c.expected);
  }
  EXPECT_EQ(eng::userConfigDir(), dir / "cfg");
  ScopedEnv relative("XDG_CONFIG_HOME", "not/absolute");
  EXPECT_EQ(eng::userConfigDir(), dir / ".config");
}

}  // namespace
