#pragma once
// The host of the browser page: SDL2_mixer sound on Web Audio, fetch() for HTTP, links in a
// new tab, photos handed to the player as downloads, the page's language, network and safe
// area, and the offline rewarded videos. The store is the desktop's SQLite file on the page's
// persistent file system (WebStore.hpp).
#include <memory>

#include "engine/backends/desktop/DesktopHost.hpp"
#include "engine/platform/Host.hpp"
#include "engine/platform/HostOptions.hpp"

namespace eng {

// `scripted`: a test's scripted run (the page saves its pictures where the test reads them).
std::unique_ptr<Host> createWebHost(const HostOptions& options, const HostPaths& paths, bool scripted);

}  // namespace eng
