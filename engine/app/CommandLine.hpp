#pragma once
// The program's one command line (CLI11): the play flags, the device flags, the data folder and
// the commands the game adds (`prefs ...`); one complete --help, --version, and the same short
// usage after every error.
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace eng {

struct AppOptions;

// The program's parser with every flag bound to options (groups "Play", "Device", "Data").
// Later copies of a flag win, so the command line overrides a script's "#!" lines.
void AddAppFlags(CLI::App& app, AppOptions& options);

// After a parse: what depends on the order of flags, and the rules between them (--script
// plays headless, --fresh names its folder). False with the reason.
bool FinishAppOptions(const CLI::App& app, AppOptions& options, std::string& error);

// The lines printed after every command-line error.
const char* ShortUsage();

// "vestora: <message>" and the short usage, as the program prints them for a bad command line.
std::string UsageError(const std::string& message);

}  // namespace eng
