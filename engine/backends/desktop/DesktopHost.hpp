#pragma once
// The host of the desktop program: SDL2_mixer sound, libcurl, xdg-open, JPEG files in the
// pictures folder, the device profile of the command line and the offline videos. The
// headless flavour keeps every real path but opens no browser and saves pictures under
// the data folder instead of the player's pictures folder.
#include <filesystem>
#include <memory>

#include "engine/platform/Host.hpp"
#include "engine/platform/HostOptions.hpp"

namespace eng {

struct HostPaths {
  std::filesystem::path dataDir;         // the store's folder ($XDG_DATA_HOME/vestora or --data-dir)
  std::filesystem::path picturesDir;     // empty: XDG_PICTURES_DIR (headless: <data>/Pictures)
  std::filesystem::path servicesFile;    // empty: config/services.json of the default content
  std::filesystem::path userServicesFile;  // empty: $XDG_CONFIG_HOME/vestora/services.json
  std::filesystem::path soundDir;        // empty: sounds/ of the default content
};

std::unique_ptr<Host> createDesktopHost(const HostOptions& options, const HostPaths& paths, bool headless = false);

}  // namespace eng
