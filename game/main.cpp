// The command line: play in a window, play a script headless, or read and write the store.
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::fprintf(stderr, "vestora: nothing to run yet\n");
  return args.empty() ? 0 : 2;
}
