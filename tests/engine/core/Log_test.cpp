/*
 * Checks the text that a log sink receives for info, warning and error lines, and that a removed
 * sink receives nothing more.
 */
#include "engine/core/Log.hpp"

#include <gtest/gtest.h>

#include <vector>

TEST(Log, LinesCarryTheirModuleAndLevel) {
  std::vector<std::string> lines;
  int id = eng::log::addSink([&](eng::log::Level, const std::string& line) { lines.push_back(line); });
  // Turning the info echo off does not keep info lines from sinks.
  eng::log::setEchoInfo(false);
  eng::log::info("store", "saved ", 3, " keys");
  eng::log::warn("scene", "slow");
  eng::log::error("http", "timeout after ", 5, " s");
  eng::log::removeSink(id);
  eng::log::info("store", "not seen");
  EXPECT_EQ(lines, (std::vector<std::string>{"store: saved 3 keys", "scene: warning: slow",
                                             "http: error: timeout after 5 s"}));
}
