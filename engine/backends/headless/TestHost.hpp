#pragma once
// A host made of test doubles, for tests of the game's services: silent audio that knows
// every clip name, scripted HTTP, a recording browser, an in-memory gallery, the profile's
// permissions and bridge, settable device facts and the offline videos. The typed
// pointers reach the doubles' scripting.
#include <filesystem>
#include <memory>

#include "engine/backends/desktop/OfflineAds.hpp"
#include "engine/backends/desktop/ProfileAndroid.hpp"
#include "engine/backends/headless/FakeDevice.hpp"
#include "engine/backends/headless/FakeHttp.hpp"
#include "engine/backends/headless/MemoryGallery.hpp"
#include "engine/backends/headless/RecordingBrowser.hpp"
#include "engine/platform/Host.hpp"

namespace eng {

struct TestHost : Host {
  FakeHttp* fakeHttp = nullptr;
  RecordingBrowser* recordingBrowser = nullptr;
  MemoryGallery* memoryGallery = nullptr;
  ProfilePermissions* profilePermissions = nullptr;
  ProfileAndroidBridge* profileAndroid = nullptr;
  FakeDevice* fakeDevice = nullptr;
};

// services: the identifiers to use (tests set what they need).
std::unique_ptr<TestHost> createTestHost(const DeviceProfile& profile = {}, const std::filesystem::path& dataDir = "test-data",
                                         const OfflineAdsSettings& ads = {}, ServiceConfig services = {});

}  // namespace eng
