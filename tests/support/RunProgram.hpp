#pragma once
// Runs the real program headless (offscreen video, dummy audio) with the arguments given, in
// local time UTC, or with the environment variables given; returns its exit status and, when
// asked, what it wrote.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "support/TempFolder.hpp"

namespace test_support {

inline int RunProgram(const std::string& args, std::string* output = nullptr,
                      const std::string& env = "TZ=UTC SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy") {
  test::TempFolder out;
  std::string cmd = "env " + env + " '" + VESTORA_EXE + "' " + args + " > '" + (out / "log").string() + "' 2>&1";
  int raw = std::system(cmd.c_str());
  if (output) {
    std::ifstream in(out / "log");
    output->assign(std::istreambuf_iterator<char>(in), {});
  }
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace test_support
