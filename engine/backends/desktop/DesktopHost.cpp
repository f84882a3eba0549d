/*
 * Builds the set of platform services the program runs on and hands it over as one owned Host.
 * Service settings are loaded first, then each backend is created from the options and paths, with
 * explicit paths winning over defaults. The headless flag changes just the browser and the default
 * pictures folder; sound, HTTP and the rest are built the same way.
 */
#include "engine/backends/desktop/DesktopHost.hpp"

#include "engine/backends/desktop/CurlHttp.hpp"
#include "engine/backends/desktop/DesktopDevice.hpp"
#include "engine/backends/desktop/FolderGallery.hpp"
#include "engine/backends/desktop/OfflineAds.hpp"
#include "engine/backends/desktop/ProfileAndroid.hpp"
#include "engine/backends/desktop/XdgBrowser.hpp"
#include "engine/backends/headless/RecordingBrowser.hpp"
#include "engine/backends/sdl2/SdlAudio.hpp"
#include "engine/backends/sdl2/SdlImageCodec.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Paths.hpp"

namespace eng {

std::unique_ptr<Host> createDesktopHost(const HostOptions& options, const HostPaths& paths, bool headless) {
  auto host = std::make_unique<Host>();

  std::vector<std::string> problems;
  auto defaults = paths.servicesFile.empty() ? defaultServiceConfigFile() : paths.servicesFile;
  UserFolders folders;
  // An explicit file wins, then the one in the config home; without a config home the path stays
  // empty.
  auto user = !paths.userServicesFile.empty() ? paths.userServicesFile
              : folders.configHome().empty()  ? std::filesystem::path()
                                              : folders.configHome() / "vestora" / "services.json";
  bool complete = loadServiceConfig(defaults, user, host->services, problems);
  // The same problems are logged as warnings when the load still succeeded and as errors when it
  // did not; either way the host is built.
  for (const auto& p : problems) {
    if (complete) log::warn("config", p);
    else log::error("config", p);
  }

  host->images = createSdlImageCodec();
  host->audio = createSdlAudio(paths.soundDir.empty() ? defaultSoundDir() : paths.soundDir.string());
  CurlHttpOptions http;
  http.offline = options.offline;
  host->http = createCurlHttp(http);
  if (headless) host->browser = std::make_unique<RecordingBrowser>();
  else host->browser = createXdgBrowser();
  // An explicit folder applies in headless runs too, so a test that passes one writes there and
  // not under the data folder.
  auto pictures = !paths.picturesDir.empty() ? paths.picturesDir
                  : headless                 ? paths.dataDir / "Pictures"
                                             : folders.picturesDir();
  if (pictures.empty()) pictures = paths.dataDir / "Pictures";  // no home folder to put them in
  // Dereferences the image codec, so host->images must already be set.
  host->gallery = createFolderGallery(*host->images, pictures);
  host->permissions = std::make_unique<ProfilePermissions>(options.device);
  host->android = std::make_unique<ProfileAndroidBridge>(options.device, paths.dataDir);
  host->device = createDesktopDevice(options);
  host->ads = createOfflineAds(offlineAdsSettings(options.ads));
  // Comes after the device is created because it asks it for the language actually chosen, which
  // may differ from an empty option.
  log::info("host", "device ", describe(options.device), ", language ", host->device->systemLocale(),
            options.offline ? ", offline" : "");
  return host;
}

}  // namespace eng
