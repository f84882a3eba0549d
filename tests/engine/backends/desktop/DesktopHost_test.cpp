/*
 * Builds a complete headless host and checks that its parts follow the given options: the device
 * profile, the offline network, and a gallery inside the data folder. What would reach the player,
 * such as opening a browser or playing a sound, is recorded and can be read back.
 */
#include "engine/backends/desktop/DesktopHost.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.hpp"
#include "support/TempFolder.hpp"

namespace {

TEST(DesktopHost, AHeadlessHostKeepsThePlayersFoldersAndBrowserOutOfIt) {
  // The last argument 0 keeps an audio driver that is already set in the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  eng::log::setEchoInfo(false);
  test::TempFolder dir;
  eng::HostOptions options;
  std::string error;
  ASSERT_TRUE(eng::parseDeviceProfile("android:29,deny", options.device, error));
  options.offline = true;
  auto host = eng::createDesktopHost(options, {dir / "data", "", "", dir / "none.json"}, true);

  EXPECT_FALSE(host->services.siblingAppUrls[0].empty()) << "the shipped identifiers are read";
  EXPECT_TRUE(host->browser->open(host->services.siblingAppUrls[0])) << "recorded, not launched";
  EXPECT_EQ(host->android->sdkLevel(), 29);
  EXPECT_FALSE(host->permissions->isGranted("android.permission.READ_EXTERNAL_STORAGE"));
  EXPECT_FALSE(host->device->isNetworkReachable());
  auto flag = host->http->get("http://127.0.0.1:9/vestora/feed-flag");
  EXPECT_TRUE(flag->isDone());
  EXPECT_EQ(flag->text(), "");

  std::string saved;
  host->gallery->addListener({[&](const std::string& m) { saved = m; }, nullptr});
  // 2 x 2 pixels of 4 bytes make the 16 bytes.
  host->gallery->saveToGallery(eng::Image{2, 2, std::vector<uint8_t>(16, 255)}, "Vestora");
  EXPECT_EQ(saved, "Saved to " + (dir / "data" / "Pictures" / "Vestora").string());

  // A missing clip may still be played; the record then says "nothing".
  host->audio->effects().playOneShot(host->audio->loadClip("no-such-clip"));
  EXPECT_EQ(host->audio->record(), std::vector<std::string>{"fx one-shot nothing"});
  host->update(1.0f / 60);
}

}  // namespace
