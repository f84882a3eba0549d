#pragma once
// The program: flags, the host, the world, the first scene, and the loop (a window at the
// display's pace that sleeps while nothing moves, or headless fixed steps of 1/60 s, optionally
// playing a script).
//
//   vestora                          play in a window
//   vestora --headless --script F    play a script with no window
//   vestora <command> ...            a command the game adds (prefs), instead of playing
// The flags are in engine/app/CommandLine.cpp; `vestora --help` lists them.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/HostOptions.hpp"
#include "engine/platform/StoreOpener.hpp"

namespace CLI {
class App;
}

namespace eng {

class World;
class Store;
struct Host;

struct AppOptions {
  bool headless = false;
  std::string script;
  std::string shotsDir;
  std::string scene;
  std::string dataDir;
  bool fresh = false;             // start from an empty data folder (needs --data-dir)
  std::string now;                // local time the fake wall clock starts at
  std::optional<uint64_t> seed;
  std::string contentDir;         // default: the program's own content folder (ContentDirs.hpp)
  std::string generatedDir;       // default: --content-dir, else the program's own content folder
  int width = 540, height = 960;  // window points, or headless pixels
  bool sizeGiven = false;         // --size: the window keeps that size even on a small display
  bool verbose = false;           // info lines on stderr too
  HostOptions host;               // --lang, --device, --offline, --ads
};

// The play flags alone (no commands, no --help), strict: false with a message naming the
// flag. args excludes the program name.
bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error);

// What the running program offers the game (world.module<AppRuntime>()); the host itself is the
// world's Host module.
struct AppRuntime {
  const AppOptions* options = nullptr;
  std::filesystem::path dataDir;
  static AppRuntime& of(World& world);
};

struct AppContext {
  World& world;
  Host& host;
  const AppOptions& options;
  std::filesystem::path dataDir;
};

struct AppHooks {
  std::string firstScene = "Splash";  // when --scene is not given
  // Opens the store in the data folder; null with the reason when it cannot. Without this
  // hook the program keeps its keys in memory only (and says so).
  std::function<std::unique_ptr<Store>(const std::filesystem::path& dataDir, std::string& error)> openStore;
  // Once, before the first scene loads: the game registers its process-wide services.
  std::function<void(AppContext&)> registerServices;

  // Commands beside playing (the game's `prefs`). `declare` adds a subcommand to the program's
  // command line (its words may bind to the options, --data-dir among them) and returns it;
  // when the line chose it, `run` replaces the game with the resolved data folder, and its
  // result is the program's exit status.
  struct Command {
    std::function<CLI::App*(CLI::App& program, AppOptions& options)> declare;
    std::function<int(const std::filesystem::path& dataDir)> run;
  };
  std::vector<Command> commands;
};

// The store of saved progress in the data folder, as this host keeps it (a SQLite file; on a
// browser page the same file on the page's persistent storage). Never null: a file that cannot
// be opened gives a store that says so (Store::Notice) and writes nothing over it.
std::unique_ptr<Store> OpenProgressStore(const std::filesystem::path& dataDir);

// The same saved progress for a command beside playing (the game's `prefs`): a StoreOpener,
// with what the opening found for the command to report.
OpenedStore OpenProgressStoreForCommand(const std::filesystem::path& dataDir, const StoreOpenOptions& options);

// The whole program; returns the process's exit status.
int RunApp(int argc, char** argv, const AppHooks& hooks);

// Prepares the data folder: created when missing; with `fresh`, emptied first (only a folder
// this program made, or an empty one). False with a reason otherwise.
bool PrepareDataDir(const std::filesystem::path& dir, bool fresh, std::string& error);

}  // namespace eng
