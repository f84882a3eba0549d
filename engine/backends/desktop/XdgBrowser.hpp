#pragma once
// The desktop browser: `xdg-open <address>` started with posix_spawnp, never through a
// shell, so nothing in the address is ever interpreted.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Browser.hpp"

namespace eng {

// Starts a program with these arguments (argv[0] is looked up in PATH); false when it
// could not be started. Tests pass one that records instead.
using Spawner = std::function<bool(const std::vector<std::string>& argv)>;

// Spawns with posix_spawnp and reaps finished children later, without waiting.
Spawner posixSpawner();

std::unique_ptr<Browser> createXdgBrowser(Spawner spawner = posixSpawner());

}  // namespace eng
