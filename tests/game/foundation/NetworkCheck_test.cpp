/*
 * Loads the start scenes with the device online and offline and looks at the network popup.
 * Offline the popup is active, the error is logged and its OK button asks the world to quit;
 * online neither popup nor log line appears.
 */
#include "game/foundation/NetworkCheck.hpp"

#include <gtest/gtest.h>

#include "engine/ui/Text.hpp"
#include "support/LogCapture.hpp"
#include "support/ScreenWorld.hpp"

namespace {

TEST(NetworkCheck, WithoutANetworkTheStartScreensShowThePopupAndItsButtonQuits) {
  struct Case {
    const char* scene;
    bool reachable;
    const char* locale;
    const char* title;  // the popup's title as shown
  } cases[] = {
      {"Splash", false, "en", "NOTIFICATION"},
      {"Splash", false, "ko", "알 림"},
      {"Intro", false, "en", "NOTIFICATION"},
      {"Home", false, "en", "NOTIFICATION"},
      {"Splash", true, "en", nullptr},
      {"Home", true, "en", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + (c.reachable ? " online" : " offline") + ", device " + c.locale);
    test_support::LogCapture log;
    test_support::ScreenWorld w(c.locale);
    // Set before the load, since the popup is expected as soon as the scene is there.
    w.host->fakeDevice->reachable = c.reachable;
    ASSERT_TRUE(w.load(c.scene));
    EXPECT_EQ(w.active("Canvas/NetworkPopup"), !c.reachable);
    EXPECT_EQ(log.has("NetworkCheck: ", "Error. Check internet connection!"), !c.reachable);
    if (c.reachable) continue;
    auto* title = w.world.Find("Canvas/NetworkPopup/Panel/Title/Text")->GetComponent<eng::ui::Text>();
    EXPECT_EQ(title->text, c.title);
    // Showing the popup must not quit by itself; the request comes with the click.
    EXPECT_FALSE(w.world.quitRequested());
    ASSERT_TRUE(w.click("Canvas/NetworkPopup/Panel/OK"));
    EXPECT_TRUE(w.world.quitRequested());
  }
}

}  // namespace
