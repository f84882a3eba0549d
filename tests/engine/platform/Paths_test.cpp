#include "engine/platform/Paths.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>

#include "tests/support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;

// Sets (or unsets, for nullopt) an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(Paths, TheDataFolderComesFromTheFlagThenXdgThenHome) {
  struct Case {
    const char* name;
    std::optional<fs::path> flag;
    std::optional<std::string> xdg;
    fs::path expected;
  };
  const Case cases[] = {
      {"flag wins", fs::path("/tmp/mine"), "/xdg", "/tmp/mine"},
      {"xdg", std::nullopt, "/xdg", "/xdg/vestora"},
      {"empty xdg", std::nullopt, "", "/home/player/.local/share/vestora"},
      {"relative xdg is ignored", std::nullopt, "rel/xdg", "/home/player/.local/share/vestora"},
      {"no xdg", std::nullopt, std::nullopt, "/home/player/.local/share/vestora"},
  };
  ScopedEnv home("HOME", "/home/player");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(eng::ResolveDataDir(c.flag), c.expected);
  }
  EXPECT_TRUE(eng::ResolveDataDir(fs::path("relative/dir")).is_absolute());
  EXPECT_EQ(eng::StoreFilePath("/d"), fs::path("/d/prefs.sqlite"));
  EXPECT_EQ(eng::ThumbnailDir("/d"), fs::path("/d/thumbnails"));
}

TEST(Paths, EnsureDirectoryCreatesParentsAndRefusesAFileInTheWay) {
  test_support::TempDir dir;
  EXPECT_TRUE(eng::EnsureDirectory(dir / "a/b/c"));
  EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
  EXPECT_TRUE(eng::EnsureDirectory(dir / "a/b/c")) << "already there";
  { std::ofstream(dir / "file") << "x"; }
  EXPECT_FALSE(eng::EnsureDirectory(dir / "file"));
}

TEST(Paths, TheDataDirFlagIsTakenFromAnywhereOnTheLine) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    std::vector<std::string> rest;
    std::optional<fs::path> dir;
  };
  const Case cases[] = {
      {{"prefs", "list"}, true, {"prefs", "list"}, std::nullopt},
      {{"--data-dir", "D", "prefs", "list"}, true, {"prefs", "list"}, "D"},
      {{"prefs", "get", "K", "--data-dir", "D"}, true, {"prefs", "get", "K"}, "D"},
      {{"prefs", "--data-dir=D", "list"}, true, {"prefs", "list"}, "D"},
      {{"--data-dir", "A", "--data-dir", "B", "prefs"}, true, {"prefs"}, "B"},
      {{"prefs", "set", "K", "text", "--", "--data-dir"}, true, {"prefs", "set", "K", "text", "--data-dir"}, std::nullopt},
      {{"prefs", "list", "--data-dir"}, false, {}, std::nullopt},
      {{"--data-dir=", "prefs"}, false, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::vector<std::string> args = c.args;
    std::optional<fs::path> dir;
    std::string error;
    ASSERT_EQ(eng::TakeDataDirFlag(args, dir, error), c.ok);
    if (!c.ok) {
      EXPECT_NE(error.find("--data-dir"), std::string::npos);
      continue;
    }
    EXPECT_EQ(args, c.rest);
    EXPECT_EQ(dir, c.dir);
  }
}

}  // namespace
