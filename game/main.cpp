// The command line: play in a window, play a script headless, or read and write the store.
#include <cstring>

#include "engine/app/App.hpp"

int main(int argc, char** argv) {
  // `vestora prefs ...` reads and writes the store; the store's command handles it here:
  // if (argc > 1 && std::strcmp(argv[1], "prefs") == 0) return RunPrefs(argc - 1, argv + 1);
  eng::AppHooks hooks;
  hooks.firstScene = "Splash";
  // hooks.openStore: the SQLite store in the data folder.
  // hooks.registerServices: the game's process-wide services, before the first scene.
  return eng::RunApp(argc, argv, hooks);
}
