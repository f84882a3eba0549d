#pragma once
// Saved progress taken out as a file and brought back, where the player has no command line
// to do it (`vestora prefs export / import`): a browser page offers a download and a file
// picker. Hosts with a command line leave this out (Host::backups is null there).
#include <functional>
#include <optional>
#include <string>

namespace eng {

class Backups {
 public:
  virtual ~Backups() = default;
  // Hands a backup to the player (a download named `fileName`).
  virtual void offer(const std::string& fileName, const std::string& text) = 0;
  // Asks the player for a backup file; `done` gets its text on a later frame, or nothing when
  // the player chose none or it could not be read.
  virtual void pick(std::function<void(std::optional<std::string> text)> done) = 0;
  // After a restore: the game starts again from the saved progress (once it is on disk).
  virtual void restart() = 0;
  // Once a frame: a picked file that arrived is handed to its `done` here, inside the frame.
  virtual void update() {}
};

}  // namespace eng
