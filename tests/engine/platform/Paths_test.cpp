/*
 * Checks how the user's config, data and pictures folders are worked out from an environment that
 * is passed in as plain values, so the real one need not be changed. An absolute XDG folder wins,
 * then the home folder, then the account's home, and an empty path means that none was found. The
 * data folder can also come from a flag, which overrides them all.
 */
#include "engine/platform/Paths.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "tests/support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;
using Value = std::optional<std::string>;

TEST(Paths, FoldersFollowTheXdgRulesOverATableOfEnvironments) {
  struct Case {
    const char* name;
    // nullopt stands for a variable that is not set and "" for one that is set but empty. Both
    // lead to the same fallback, as does a relative path.
    Value home, xdgConfig, xdgData, account;
    fs::path config, data;  // expected; empty: none
  };
  const Value none;
  const Case cases[] = {
      {"xdg set", "/home/p", "/cfg", "/data", "/home/acct", "/cfg", "/data"},
      {"xdg unset", "/home/p", none, none, "/home/acct", "/home/p/.config", "/home/p/.local/share"},
      {"xdg empty", "/home/p", "", "", "/home/acct", "/home/p/.config", "/home/p/.local/share"},
      {"xdg relative is ignored", "/home/p", "rel/cfg", "./data", "/home/acct", "/home/p/.config", "/home/p/.local/share"},
      {"home unset: the account's home", none, none, none, "/home/acct", "/home/acct/.config", "/home/acct/.local/share"},
      {"relative home is ignored", "p", none, none, "/home/acct", "/home/acct/.config", "/home/acct/.local/share"},
      {"relative home, xdg set", "p", "/cfg", "/data", "/home/acct", "/cfg", "/data"},
      {"no home anywhere", none, none, none, none, "", ""},
      {"no home, xdg set", "", "/cfg", "/data", "", "/cfg", "/data"},
      {"trailing slashes", "/home/p/", none, "/data/", none, "/home/p/.config", "/data/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::UserFolders folders(eng::FolderEnv{c.home, c.xdgConfig, c.xdgData, c.account});
    EXPECT_EQ(folders.configHome(), c.config);
    EXPECT_EQ(folders.dataHome(), c.data);
    std::string error;
    fs::path dataDir = eng::ResolveDataDir(std::nullopt, error, folders);
    if (c.data.empty()) {
      EXPECT_EQ(dataDir, fs::path());
      EXPECT_NE(error.find("--data-dir DIR"), std::string::npos) << "says what to do: " << error;
    } else {
      // The subfolder is added only to a folder derived from the environment. A path given by the
      // flag is used as it is.
      EXPECT_EQ(dataDir, c.data / "vestora");
    }
    // The flag wins over every environment, made absolute.
    EXPECT_EQ(eng::ResolveDataDir(fs::path("/tmp/mine"), error, folders), fs::path("/tmp/mine"));
    EXPECT_EQ(eng::ResolveDataDir(fs::path("rel/dir"), error, folders), fs::current_path() / "rel/dir");
  }
  EXPECT_EQ(eng::StoreFilePath("/d"), fs::path("/d/prefs.sqlite"));
  EXPECT_EQ(eng::ThumbnailDir("/d"), fs::path("/d/thumbnails"));
}

TEST(Paths, PicturesFolderComesFromUserDirsWithTheHomeFallback) {
  test_support::TempDir dir;
  // The folder must exist first, because an ofstream creates a file but not its parents.
  fs::create_directories(dir / "cfg");
  // Home and config folder differ here, so a $HOME entry that resolved against the config folder
  // would be caught.
  eng::UserFolders folders(eng::FolderEnv{dir.path().string(), (dir / "cfg").string(), std::nullopt, std::nullopt});
  struct Case {
    std::string file;  // contents of user-dirs.dirs; "-" for no file
    // Pictures under the home folder is the fallback for a missing file and for a relative or
    // unquoted value. An entry that names the home folder itself falls back as well.
    fs::path expected;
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
    // Clears what the previous case wrote, so that the case marked "-" really has no file.
    // Removing a file that does not exist is no error.
    fs::remove(dir / "cfg" / "user-dirs.dirs");
    if (c.file != "-") std::ofstream(dir / "cfg" / "user-dirs.dirs") << c.file;
    // folders was built once before the loop while the file keeps changing, so the file has to be
    // read on each call and not remembered.
    EXPECT_EQ(folders.picturesDir(), c.expected);
  }
  EXPECT_EQ(eng::UserFolders(eng::FolderEnv{}).picturesDir(), fs::path()) << "no home, no pictures folder";
}

TEST(Paths, EnsureDirectoryCreatesParentsAndRefusesAFileInTheWay) {
  test_support::TempDir dir;
  EXPECT_TRUE(eng::EnsureDirectory(dir / "a/b/c"));
  EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
  // True means that the folder exists afterwards, not that this call created it.
  EXPECT_TRUE(eng::EnsureDirectory(dir / "a/b/c")) << "already there";
  { std::ofstream(dir / "file") << "x"; }
  EXPECT_FALSE(eng::EnsureDirectory(dir / "file"));
}

}  // namespace
