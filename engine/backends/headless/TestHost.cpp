#include "engine/backends/headless/TestHost.hpp"

#include "engine/backends/headless/SilentAudio.hpp"
#include "engine/backends/sdl2/SdlImageCodec.hpp"

namespace eng {

std::unique_ptr<TestHost> createTestHost(const DeviceProfile& profile, const std::filesystem::path& dataDir,
                                         const OfflineAdsSettings& ads, ServiceConfig services) {
  auto host = std::make_unique<TestHost>();
  host->services = std::move(services);
  host->images = createSdlImageCodec();
  // The false lets clips load by name without sound files on disk.
  host->audio = createSilentAudio(defaultSoundDir(), false);

  auto http = std::make_unique<FakeHttp>();
  // Taken before the move, which leaves the local pointer null. The host owns the object, so this
  // pointer must not be deleted or used after the host is gone.
  host->fakeHttp = http.get();
  host->http = std::move(http);

  auto browser = std::make_unique<RecordingBrowser>();
  host->recordingBrowser = browser.get();
  host->browser = std::move(browser);

  auto gallery = std::make_unique<MemoryGallery>();
  host->memoryGallery = gallery.get();
  host->gallery = std::move(gallery);

  auto permissions = std::make_unique<ProfilePermissions>(profile);
  host->profilePermissions = permissions.get();
  host->permissions = std::move(permissions);

  auto bridge = std::make_unique<ProfileAndroidBridge>(profile, dataDir);
  host->profileAndroid = bridge.get();
  host->android = std::move(bridge);

  auto device = std::make_unique<FakeDevice>();
  // The platform and the notch both come from the profile, so device facts agree with the
  // permissions and bridge built from it.
  device->platformKind = profile.android ? Platform::Android : Platform::Desktop;
  device->setSimulatedNotch(profile.notch);
  host->fakeDevice = device.get();
  host->device = std::move(device);

  host->ads = createOfflineAds(ads);
  return host;
}

}  // namespace eng
