/*
 * Checks which addresses the browser backend hands to the desktop's opener, with a recording
 * callback in place of a real process start, so no browser is launched. An address goes through
 * open(), and both its result and the recorded argument vector are compared with the table. A
 * second test runs the real POSIX spawner.
 */
#include "engine/backends/desktop/XdgBrowser.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.hpp"

namespace {

TEST(XdgBrowser, OpensOnlyWebAddressesWithXdgOpenAndNoShell) {
  std::vector<std::vector<std::string>> spawned;
  auto browser = eng::createXdgBrowser([&](const std::vector<std::string>& argv) {
    spawned.push_back(argv);
    return true;
  });
  std::vector<std::string> lines;
  eng::log::setEchoInfo(false);
  int sink = eng::log::addSink([&](eng::log::Level, const std::string& l) { lines.push_back(l); });

  struct Case {
    std::string url;
    bool opens;
  } cases[] = {
      {"https://example.invalid/community", true},
      {"HTTP://example.invalid/a?b=c&d", true},  // '&' is no shell's business here
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=x", false},
      {"https://", false},
      {"https:///path", false},
      {"https://example.invalid/a b", false},
      {"https://example.invalid/\n--help", false},
      {"-https://example.invalid", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // Counting before the call ties the check to this address: a refusal must leave the count
    // alone. The ASSERT also keeps back() from being read on an empty vector.
    size_t before = spawned.size();
    EXPECT_EQ(browser->open(c.url), c.opens);
    ASSERT_EQ(spawned.size(), before + (c.opens ? 1 : 0));
    if (c.opens) {
      EXPECT_EQ(spawned.back(), (std::vector<std::string>{"xdg-open", c.url}));
    }
  }
  eng::log::removeSink(sink);
  // The whole line is matched, and a count of 1 means the refusal is logged once.
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "browser: warning: refused to open 'file:///etc/passwd': only http and https addresses"),
            1);
  // A control character in a refused address is shown, not written raw into the log.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find('\n') != std::string::npos; }),
            0);
}

TEST(XdgBrowser, AProgramThatCannotStartIsReportedNotOpened) {
  auto spawn = eng::posixSpawner();
  // A missing program must come back as false, not as a child that fails unnoticed.
  EXPECT_FALSE(spawn({"vestora-no-such-program-anywhere", "https://example.invalid/"}));
  EXPECT_TRUE(spawn({"true"}));
}

}  // namespace
