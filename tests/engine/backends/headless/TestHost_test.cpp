#include "engine/backends/headless/TestHost.hpp"

#include <gtest/gtest.h>

#include "engine/core/Log.hpp"

namespace {

TEST(TestHost, TheDoublesAnswerAsScripted) {
  eng::log::setEchoInfo(false);
  eng::DeviceProfile phone;
  phone.android = true;
  phone.sdkLevel = 33;
  phone.permissions = eng::PermissionAnswer::Deny;
  auto host = eng::createTestHost(phone);

  auto& http = *host->fakeHttp;
  http.respond("https://flag.invalid/", "keloNo");
  // Holding must start before the requests, so that the unfinished state can be seen; release()
  // then completes both.
  http.hold(true);
  auto held = host->http->get("https://flag.invalid/");
  // No answer was scripted for this address, so it ends as a failure but still appears in the
  // request list.
  auto unknown = host->http->get("https://other.invalid/");
  EXPECT_FALSE(held->isDone());
  EXPECT_EQ(held->text(), "") << "nothing to read before completion";
  http.release();
  EXPECT_TRUE(held->succeeded());
  EXPECT_EQ(held->text(), "keloNo");
  EXPECT_FALSE(unknown->succeeded());
  EXPECT_EQ(http.requested(), (std::vector<std::string>{"https://flag.invalid/", "https://other.invalid/"}));

  EXPECT_EQ(host->device->platform(), eng::Platform::Android);
  EXPECT_EQ(host->android->sdkLevel(), 33);
  bool denied = false;
  // The Deny answer runs the second callback before request() returns, as the next line relies on.
  host->permissions->request({"android.permission.READ_MEDIA_IMAGES"}, {nullptr, [&](const std::string&) { denied = true; }});
  EXPECT_TRUE(denied);

  // The failure applies to one save: the first call reports it, the second succeeds, and one
  // picture is stored.
  host->memoryGallery->failNext("disk full");
  std::vector<std::string> events;
  host->gallery->addListener({[&](const std::string& m) { events.push_back(m); },
                              [&](const std::string& e) { events.push_back("failed: " + e); }});
  eng::Image picture{1, 1, {1, 2, 3, 255}};
  host->gallery->saveToGallery(picture, "Vestora");
  host->gallery->saveToGallery(picture, "Vestora");
  EXPECT_EQ(events, (std::vector<std::string>{"failed: disk full", "Saved to gallery/Vestora"}));
  EXPECT_EQ(host->memoryGallery->pictures().size(), 1u);

  EXPECT_TRUE(host->audio->loadClip("clickAC")) << "every clip name loads without the build's sounds";
}

}  // namespace
