#pragma once
// `vestora prefs ...` on the program's command line: the subcommand with its words, declared
// on the one parser so --help shows them and a mistake gets the same usage text, then handed
// to the prefs command as words.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/App.hpp"
#include "engine/platform/StoreOpener.hpp"

namespace game {

class PrefsCommandLine {
 public:
  // openStore opens the data folder's store as the host keeps it.
  explicit PrefsCommandLine(eng::StoreOpener openStore) : openStore_(std::move(openStore)) {}

  // Adds `prefs` (and --data-dir after it) to the program's line.
  CLI::App* Declare(CLI::App& program, eng::AppOptions& options);
  // The words of the command the line chose ("set", KEY, KIND, VALUE), for RunPrefsCommand.
  std::vector<std::string> Words() const;
  int Run(const std::filesystem::path& dataDir) const;

  // The program's command for AppHooks::commands; the object must outlive the run.
  eng::AppHooks::Command AsCommand();

 private:
  eng::StoreOpener openStore_;
  CLI::App* list_ = nullptr;
  CLI::App* get_ = nullptr;
  CLI::App* set_ = nullptr;
  CLI::App* export_ = nullptr;
  CLI::App* import_ = nullptr;
  std::string key_, kind_, value_, file_;
  bool allowEmpty_ = false;
};

}  // namespace game
