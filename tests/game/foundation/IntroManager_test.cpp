/*
 * Runs the splash scene from a first start until the title scene follows, with a faked device
 * language and feed-flag address.
 */
#include "game/foundation/IntroManager.hpp"

#include <gtest/gtest.h>

#include "support/ScreenWorld.hpp"

namespace {

TEST(Splash, AFirstStartStoresTheDeviceLanguageThenTheTitleFollowsAfterFiveAttempts) {
  struct Case {
    const char* locale;
    const char* stored;
  } cases[] = {{"ja-JP", "jp"}, {"ko-KR", "kr"}, {"de-DE", "en"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    test_support::ScreenWorld w(c.locale, false);  // the splash brings the services itself
    w.host->services.feedFlagUrl = "http://feed.test/flag";    ASSERT_TRUE(w.load("Splash"));
    EXPECT_EQ(w.store.SavedValue("Language"), eng::StoreValue(std::string(c.stored)))
        << "the catalogue, which knows only Korean, must not choose first";
    // The two waits close in on the change: still the splash at 4.9 seconds, the title by 5.1,
    // after five requests.
    w.seconds(4.9);
    EXPECT_EQ(w.scene(), "Splash");
    w.seconds(0.2);
    EXPECT_EQ(w.scene(), "Intro");
    EXPECT_EQ(w.host->fakeHttp->requested().size(), 5u) << "one feed-flag request per attempt";
  }
}

}  // namespace
