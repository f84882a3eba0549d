#pragma once
// Opening the store of a data folder for a command beside playing (`vestora prefs`): the store
// with what its opening found, for the command to report in its own words. Which store it is
// (a SQLite file on the desktop) is chosen where the program is put together.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/Store.hpp"

namespace eng {

struct StoreOpenOptions {
  // How long a save waits for another program writing the same store (the game may be saving
  // right now); unset: the host's own wait.
  std::optional<std::chrono::milliseconds> busyTimeout;
};

struct OpenedStore {
  std::unique_ptr<Store> store;  // never null
  std::filesystem::path file;    // where the keys are kept, for messages
  // False when the file could not be opened: the store then lives in memory only, and a write
  // to it would be lost.
  bool open = false;
  // Set when the file found was not a valid store: one line saying what was done with it.
  std::optional<std::string> recoveryNotice;
  // Where that file was moved.
  std::optional<std::filesystem::path> setAsidePath;
};

// Opens (or creates) the store in dataDir.
using StoreOpener = std::function<OpenedStore(const std::filesystem::path& dataDir, const StoreOpenOptions& options)>;

}  // namespace eng
