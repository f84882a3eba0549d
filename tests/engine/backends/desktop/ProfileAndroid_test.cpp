/*
 * Feeds short profile texts such as "android:32,deny" through the parser and checks how the result
 * drives a simulated permission service and a simulated Android bridge. Where a test uses both,
 * they are built from one parsed profile, so the API level reported and the answers given come
 * from the same text. Requests report through callbacks, which the tests collect and compare by
 * name and order.
 */
#include "engine/backends/desktop/ProfileAndroid.hpp"

#include <gtest/gtest.h>

#include "engine/core/Log.hpp"

namespace {

const std::string kMedia = "android.permission.READ_MEDIA_IMAGES";
const std::string kRead = "android.permission.READ_EXTERNAL_STORAGE";
const std::string kWrite = "android.permission.WRITE_EXTERNAL_STORAGE";

// A parse failure is recorded with the parser's message but does not stop the test, which goes on
// with the profile as the parser left it.
eng::DeviceProfile profile(const std::string& text) {
  eng::DeviceProfile p;
  std::string error;
  EXPECT_TRUE(eng::parseDeviceProfile(text, p, error)) << error;
  return p;
}

struct Answers {
  std::vector<std::string> granted, denied;
  // Both lambdas hold this object's address, so it has to stay alive and in place until the
  // request has answered.
  eng::PermissionCallbacks callbacks() {
    return {[this](const std::string& n) { granted.push_back(n); }, [this](const std::string& n) { denied.push_back(n); }};
  }
};

TEST(ProfileAndroid, DesktopGrantsEverythingAndIsNotAndroid) {
  eng::log::setEchoInfo(false);
  auto p = profile("desktop");
  eng::ProfilePermissions permissions(p);
  eng::ProfileAndroidBridge bridge(p, "/data/vestora");
  EXPECT_FALSE(bridge.isAndroid());
  EXPECT_EQ(bridge.sdkLevel(), 0);
  EXPECT_EQ(bridge.persistentDataPath(), "/data/vestora");
  EXPECT_TRUE(permissions.isGranted(kMedia));
  Answers a;
  permissions.request({kRead, kWrite}, a.callbacks());
  EXPECT_EQ(a.granted, (std::vector<std::string>{kRead, kWrite}));
  bridge.openAppSettings();
  EXPECT_EQ(bridge.settingsOpened(), 1);
}

TEST(ProfileAndroid, TheSimulatedLevelsAskAndAnswerAsTheProfileSays) {
  struct Case {
    std::string profile;
    int level;
    std::vector<std::string> ask;  // what the storage flow asks for at that level
    bool grants;
  } cases[] = {
      {"android:33", 33, {kMedia}, true},
      {"android:29", 29, {kRead, kWrite}, true},
      {"android:33,deny", 33, {kMedia}, false},
      {"android:32,deny", 32, {kRead, kWrite}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile);
    auto p = profile(c.profile);
    eng::ProfilePermissions permissions(p);
    eng::ProfileAndroidBridge bridge(p, "/data/vestora");
    EXPECT_TRUE(bridge.isAndroid());
    EXPECT_EQ(bridge.sdkLevel(), c.level);
    // This has to come before the request, since a granting profile changes what isGranted()
    // returns.
    for (const auto& n : c.ask) EXPECT_FALSE(permissions.isGranted(n)) << "nothing is granted before asking";
    Answers a;
    permissions.request(c.ask, a.callbacks());
    // Exactly one list is filled: "android:33,deny" must leave granted empty and put
    // READ_MEDIA_IMAGES in denied.
    EXPECT_EQ(a.granted, c.grants ? c.ask : std::vector<std::string>{});
    EXPECT_EQ(a.denied, c.grants ? std::vector<std::string>{} : c.ask);
    for (const auto& n : c.ask) EXPECT_EQ(permissions.isGranted(n), c.grants);
    EXPECT_EQ(permissions.requested(), c.ask);
  }
}

TEST(ProfileAndroid, ADeniedPlayerCanGrantOnTheSettingsPage) {
  auto p = profile("android:32,deny");
  eng::ProfilePermissions permissions(p);
  eng::ProfileAndroidBridge bridge(p, "/data/vestora");
  permissions.grant(kRead);  // only one of the pair
  Answers a;
  permissions.request({kRead, kWrite}, a.callbacks());
  EXPECT_EQ(a.granted, std::vector<std::string>{kRead});
  EXPECT_EQ(a.denied, std::vector<std::string>{kWrite});

  bridge.openAppSettings();
  // The new answer applies to later requests, so the write permission refused above is now
  // granted. A second Answers keeps the two rounds apart.
  permissions.setAnswer(eng::PermissionAnswer::Grant);
  Answers b;
  permissions.request({kRead, kWrite}, b.callbacks());
  EXPECT_EQ(b.granted, (std::vector<std::string>{kRead, kWrite}));
  EXPECT_EQ(bridge.settingsOpened(), 1);
}

TEST(ProfileAndroid, TheAppFolderSitsInASimulatedSharedStorageUnderTheDataFolder) {
  eng::ProfileAndroidBridge bridge(profile("android:29"), "/data/vestora");
  std::string path = bridge.persistentDataPath().string();
  EXPECT_EQ(path, "/data/vestora/phone/storage/emulated/0/Android/data/app.vestora/files");
  // What the photo code calls the shared-storage root: the path cut before "Android".
  EXPECT_EQ(path.substr(0, path.find("Android")), "/data/vestora/phone/storage/emulated/0/");
}

}  // namespace
