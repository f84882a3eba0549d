/*
 * Builds the Host the game runs on inside a browser page, from page-backed, SDL and desktop
 * services picked by the options, the paths and whether the run is scripted. createWebHost()
 * creates them one after another, and some need an earlier one: the gallery borrows the image
 * codec, and the closing log line asks the device for its language. Small JavaScript functions
 * supply the network state, the locale and new tabs.
 */
#include "engine/backends/web/WebHost.hpp"

#include <emscripten.h>

#include "engine/backends/desktop/FolderGallery.hpp"
#include "engine/backends/desktop/OfflineAds.hpp"
#include "engine/backends/desktop/ProfileAndroid.hpp"
#include "engine/backends/headless/RecordingBrowser.hpp"
#include "engine/backends/sdl2/SdlAudio.hpp"
#include "engine/backends/sdl2/SdlImageCodec.hpp"
#include "engine/backends/web/WebContent.hpp"
#include "engine/backends/web/WebPage.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/WebAddress.hpp"

namespace eng {

namespace {

// Counts as online unless the browser says outright that it is not, so a missing navigator or an
// unset onLine gives 1.
EM_JS(int, web_online, (), { return (typeof navigator === "undefined" || navigator.onLine !== false) ? 1 : 0; });

// stringToNewUTF8 allocates the string on the program's heap, so the caller frees it.
EM_JS(char*, web_locale, (), {
  var l = (typeof navigator !== "undefined" && (navigator.languages && navigator.languages[0] || navigator.language)) || "en";
  return stringToNewUTF8(String(l));
});

EM_JS(int, web_open_tab, (const char* url), {
  var w = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
  // With noopener the browser may answer null even though the tab opened.
  return 1;
});

class WebDevice final : public Device {
 public:
  explicit WebDevice(const HostOptions& o) : lang_(o.lang), offline_(o.offline), online_(o.online) {
    setSimulatedNotch(o.device.notch);
  }
  // A language from the options wins; otherwise the page's preferred one is copied before its
  // buffer is freed, and "en" covers an empty answer.
  std::string systemLocale() const override {
    if (!lang_.empty()) return lang_;
    char* l = web_locale();
    std::string out = l ? l : "en";
    free(l);
    return out.empty() ? "en" : out;
  }
  // online_ wins over offline_, and the browser is asked only when neither is set.
  bool isNetworkReachable() const override { return online_ || (!offline_ && web_online()); }
  Platform platform() const override { return Platform::Desktop; }

 private:
  std::string lang_;
  bool offline_, online_;
};

// Links open in a new tab, never in the game's own.
class TabBrowser final : public Browser {
 public:
  bool open(const std::string& url) override {
    if (!isWebAddress(url)) {
      log::warn("browser", "refused to open '", printableAddress(url), "': only http and https addresses");
      return false;
    }
    web_open_tab(url.c_str());
    log::info("browser", "opened ", url);
    return true;
  }
};

}  // namespace

std::unique_ptr<Http> createFetchHttp(bool offline);
std::unique_ptr<Backups> createWebBackups();

std::unique_ptr<Host> createWebHost(const HostOptions& options, const HostPaths& paths, bool scripted) {
  auto host = std::make_unique<Host>();
  // Pictures, sounds and the CJK fonts come from the page's server as they are first needed.
  static WebContent content;
  // The address is handed over here, which is why content is static: it has to outlive this call.
  SetRemoteContent(&content);
  std::vector<std::string> problems;
  bool complete = loadServiceConfig(paths.servicesFile.empty() ? defaultServiceConfigFile() : paths.servicesFile, {},
                                    host->services, problems);
  // Problems do not stop the start: they are warnings when loadServiceConfig() returned true and
  // errors when it returned false.
  for (const auto& p : problems) {
    if (complete) log::warn("config", p);
    else log::error("config", p);
  }
  host->images = createSdlImageCodec();
  host->audio = createSdlAudio(paths.soundDir.empty() ? defaultSoundDir() : paths.soundDir.string());
  host->http = createFetchHttp(options.offline);
  if (scripted) host->browser = std::make_unique<RecordingBrowser>();
  else host->browser = std::make_unique<TabBrowser>();
  // Photos are written into the page's memory, then handed to the player as a download (or the
  // share sheet); a scripted run keeps them where the test reads them.
  auto pictures = !paths.picturesDir.empty() ? paths.picturesDir : paths.dataDir.parent_path() / "pictures";
  std::function<void(const std::filesystem::path&)> deliver;
  if (!scripted) deliver = [](const std::filesystem::path& file) { web::OfferDownload(file); };
  // deliver is empty in a scripted run. With no picturesDir, a dataDir of /a/data puts the photos
  // in /a/pictures.
  host->gallery = createFolderGallery(*host->images, pictures, 90, deliver);
  host->permissions = std::make_unique<ProfilePermissions>(options.device);
  host->android = std::make_unique<ProfileAndroidBridge>(options.device, paths.dataDir);
  host->device = std::make_unique<WebDevice>(options);
  host->ads = createOfflineAds(offlineAdsSettings(options.ads));
  host->backups = createWebBackups();
  log::info("host", "browser page, language ", host->device->systemLocale(), options.offline ? ", offline" : "");
  return host;
}

}  // namespace eng
