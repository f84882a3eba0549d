// The storage permission by SDK level, and the notice a screen shows when it is refused.
#include "game/looks/PermissionCheck.hpp"

#include <gtest/gtest.h>

#include "support/LooksWorld.hpp"

using test_support::LooksWorld;

namespace {
eng::DeviceProfile phone(int level, eng::PermissionAnswer answer) {
  eng::DeviceProfile p;
  p.android = true;
  p.sdkLevel = level;
  p.permissions = answer;
  return p;
}
const std::vector<std::string> kMedia{game::READ_MEDIA_PERMISSION};
const std::vector<std::string> kStorage{game::READ_STORAGE_PERMISSION, game::WRITE_STORAGE_PERMISSION};
}  // namespace

TEST(PermissionCheck, EachLevelAsksForItsOwnPermissionsAndOneMissingCountsAsNotGranted) {
  struct Case {
    int level;
    const std::vector<std::string>* asked;
  } cases[] = {{33, &kMedia}, {34, &kMedia}, {32, &kStorage}, {29, &kStorage}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    LooksWorld w(phone(c.level, eng::PermissionAnswer::Deny));
    EXPECT_FALSE(game::CheckStoragePermissions());
    bool granted = false, denied = false;
    game::RequestStoragePermissions([&] { granted = true; }, [&] { denied = true; });
    EXPECT_EQ(w.host->profilePermissions->requested(), *c.asked);
    EXPECT_TRUE(denied);
    EXPECT_FALSE(granted);
    // Only the first of the list granted (by hand): still not enough below 33.
    w.host->profilePermissions->grant(c.asked->front());
    EXPECT_EQ(game::CheckStoragePermissions(), c.asked->size() == 1);
  }
  LooksWorld desktop;
  EXPECT_TRUE(game::CheckStoragePermissions());
}

TEST(PermissionCheck, TheSlotScreenAsksAtEveryStartAndARefusalShowsItsNotice) {
  LooksWorld w(phone(33, eng::PermissionAnswer::Deny));
  ASSERT_TRUE(w.load("Slots"));
  EXPECT_TRUE(w.active("Canvas/PopupPermission1"));
  EXPECT_EQ(w.text("Canvas/PopupPermission1/Panel/Content"), "To save screenshots Requires storage permission.");
  // Its own close button hides it without a click, here and on the home screen; the screen's
  // back key would have closed it too.
  w.host->audio->clearRecord();
  ASSERT_TRUE(w.click("Canvas/PopupPermission1/Panel/OK"));
  EXPECT_FALSE(w.active("Canvas/PopupPermission1"));
  EXPECT_TRUE(w.host->audio->record().empty());
  // Refused for good: nothing is remembered, the next start asks and shows the notice again.
  ASSERT_TRUE(w.load("Home"));
  ASSERT_TRUE(w.active("Canvas/PopupPermission"));
  w.host->audio->clearRecord();
  ASSERT_TRUE(w.click("Canvas/PopupPermission/Panel/OK"));
  EXPECT_FALSE(w.active("Canvas/PopupPermission"));
  EXPECT_TRUE(w.host->audio->record().empty());
  ASSERT_TRUE(w.load("Slots"));
  EXPECT_TRUE(w.active("Canvas/PopupPermission1"));
  EXPECT_EQ(w.host->profilePermissions->requested().size(), 3u);  // slots, home, slots
  // Granted from the settings page: the next start asks nothing.
  ASSERT_TRUE(w.click("Canvas/PopupPermission1/Panel/Settings"));
  EXPECT_EQ(w.host->profileAndroid->settingsOpened(), 1);
  w.host->profilePermissions->grant(game::READ_MEDIA_PERMISSION);
  ASSERT_TRUE(w.load("Slots"));
  EXPECT_FALSE(w.active("Canvas/PopupPermission1"));
  EXPECT_EQ(w.host->profilePermissions->requested().size(), 3u);
}

TEST(PermissionCheck, AGrantedRequestShowsNothing) {
  LooksWorld w(phone(29, eng::PermissionAnswer::Grant));
  ASSERT_TRUE(w.load("Home"));
  EXPECT_FALSE(w.active("Canvas/PopupPermission"));
  EXPECT_EQ(w.host->profilePermissions->requested(), kStorage);
  EXPECT_TRUE(game::CheckStoragePermissions());
}
