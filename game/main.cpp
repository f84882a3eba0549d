// The command line: play in a window, play a script headless, or read and write the store.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "game/foundation/PrefsCommand.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (game::IsPrefsCommandLine(args)) return game::RunPrefsCommandLine(args, std::cout, std::cerr);
  std::fprintf(stderr, "vestora: nothing to run yet\n");
  return args.empty() ? 0 : 2;
}
