/*
 * Drives the offline ad provider through loading, showing, paying and closing a video, and through
 * the consent form. Nothing happens in real time: the provider moves on only when update is
 * called, and load answers come from there and not from inside load. The viewer keeps the video it
 * receives and records its notifications, so each test can compare their order and count.
 */
#include "engine/backends/desktop/OfflineAds.hpp"

#include <gtest/gtest.h>

#include "engine/core/Log.hpp"

namespace {

// Steps the provider as the frame loop does, in 1/60 s frames.
void run(eng::RewardedAds& ads, float seconds) {
  // The steps add up in floating point, so a run may be a frame off; the tests keep their times
  // clear of the exact limits.
  for (float t = 0; t < seconds; t += 1.0f / 60) ads.update(1.0f / 60);
}

// What the ad service does with a video: keeps it and counts every notification.
struct Viewer {
  eng::RewardedVideoRef video;
  std::string loadError;
  int loads = 0, rewards = 0;
  std::vector<std::string> events;

  void load(eng::RewardedAds& ads) {
    eng::AdRequest request;
    request.extras["max_ad_content_rating"] = "T";
    // The callbacks capture this viewer, so it must stay in place for as long as its video can
    // still notify it.
    ads.load("unit-test", request, [this](eng::RewardedVideoRef v, const std::string& error) {
      ++loads;
      loadError = error;
      video = v;
      // A failed load passes a null video, which has no handlers to set.
      if (!v) return;
      v->onOpened = [this] { events.push_back("opened"); };
      v->onImpression = [this] { events.push_back("impression"); };
      v->onPaid = [this](const eng::AdValue& value) { events.push_back("paid " + value.currencyCode); };
      v->onClicked = [this] { events.push_back("clicked"); };
      v->onClosed = [this] { events.push_back("closed"); };
      v->onFailedToOpen = [this](const std::string& e) { events.push_back("failed to open: " + e); };
    });
  }
  void show() {
    video->show([this](const eng::AdReward&) { ++rewards; });
  }
};

class OfflineAdsTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::log::setEchoInfo(false); }
};

TEST_F(OfflineAdsTest, NothingToShowUntilTheLoadHasTakenItsTime) {
  auto ads = eng::createOfflineAds(eng::offlineAdsSettings(eng::AdsBehaviour::Ready));
  Viewer v;
  v.load(*ads);
  EXPECT_EQ(v.loads, 0) << "the answer never comes from inside load()";
  run(*ads, 0.3f);
  EXPECT_EQ(v.loads, 0);
  // 0.3 s was too early and 0.6 s is enough, so the load time lies between the two.
  run(*ads, 0.3f);
  ASSERT_EQ(v.loads, 1);
  ASSERT_TRUE(v.video);
  EXPECT_TRUE(v.video->canShow());
  EXPECT_NE(v.video->responseInfo().find("max_ad_content_rating=T"), std::string::npos);
  EXPECT_FALSE(ads->overlay().visible);
}

TEST_F(OfflineAdsTest, AWatchedVideoPaysOnceWhenTheCountdownEnds) {
  auto ads = eng::createOfflineAds();
  Viewer v;
  v.load(*ads);
  run(*ads, 0.6f);
  v.show();
  EXPECT_FALSE(v.video->canShow());
  // A step of zero length delivers the waiting notifications without using up the countdown, which
  // is why exactly 5 seconds are left below.
  ads->update(0.0f);
  EXPECT_EQ(v.events, (std::vector<std::string>{"opened", "impression", "paid USD"}));

  auto o = ads->overlay();
  EXPECT_TRUE(o.visible && o.playing && !o.canClose);
  EXPECT_FLOAT_EQ(o.secondsLeft, 5.0f);
  EXPECT_FALSE(ads->pressClose()) << "no close button in the first second";
  ads->pressVideo();
  run(*ads, 2.0f);
  o = ads->overlay();
  EXPECT_TRUE(o.canClose);
  // 5 - 2 = 3 seconds, with room for a few frames of 1/60 s.
  EXPECT_NEAR(o.secondsLeft, 3.0f, 0.05f);
  EXPECT_EQ(v.rewards, 0);
  // Brings the total to 5.1 s, just past the end of the video.
  run(*ads, 3.1f);
  EXPECT_EQ(v.rewards, 1);
  o = ads->overlay();
  EXPECT_TRUE(o.visible && !o.playing && o.rewardEarned && o.canClose);
  run(*ads, 2.0f);
  EXPECT_EQ(v.rewards, 1) << "paid once however long the player waits";

  // The service drops a closed video and loads the next one from inside the handler.
  v.video->onClosed = [&] {
    v.events.push_back("closed");
    v.video->destroy();
    // Loading from inside the handler works because the answer comes in a later update: the old
    // video is not replaced while its own handler is still running.
    v.load(*ads);
  };
  EXPECT_TRUE(ads->pressClose());
  EXPECT_FALSE(ads->overlay().visible);
  run(*ads, 0.6f);
  EXPECT_EQ(v.events.back(), "closed");
  // The click follows opened, impression and paid, so it has index 3.
  EXPECT_EQ(v.events[3], "clicked");
  EXPECT_EQ(v.loads, 2);
  EXPECT_TRUE(v.video->canShow());
  EXPECT_EQ(v.rewards, 1);
}

TEST_F(OfflineAdsTest, ClosingEarlyPaysNothingAndAShownVideoCannotOpenAgain) {
  auto ads = eng::createOfflineAds();
  Viewer v;
  v.load(*ads);
  run(*ads, 0.6f);
  v.show();
  run(*ads, 2.0f);
  EXPECT_TRUE(ads->pressClose());
  // Three seconds were left at the close, so six more would bring a reward if the countdown went
  // on.
  run(*ads, 6.0f);
  EXPECT_EQ(v.rewards, 0);
  EXPECT_EQ(v.events.back(), "closed");

  // A used video does not refuse inside show; the failure arrives as a notification with the next
  // update.
  v.show();
  ads->update(0.0f);
  EXPECT_EQ(v.events.back(), "failed to open: this video has already been shown");
  EXPECT_FALSE(ads->overlay().visible);
  EXPECT_EQ(v.rewards, 0);
}

TEST_F(OfflineAdsTest, AFailedLoadReportsItsErrorAndADestroyedVideoIsSilent) {
  auto failing = eng::createOfflineAds(eng::offlineAdsSettings(eng::AdsBehaviour::Fail));
  Viewer v;
  v.load(*failing);
  run(*failing, 0.6f);
  EXPECT_EQ(v.loads, 1);
  EXPECT_FALSE(v.video);
  EXPECT_EQ(v.loadError, "No fill: there is no video to show");

  auto slow = eng::createOfflineAds(eng::offlineAdsSettings(eng::AdsBehaviour::Slow));
  Viewer s;
  s.load(*slow);
  run(*slow, 3.0f);
  EXPECT_EQ(s.loads, 0) << "a slow load takes several seconds";
  // 6.1 s in total; the load was still open after 3 s.
  run(*slow, 3.1f);
  ASSERT_TRUE(s.video);
  s.show();
  // No update has run since show, so even the "opened" notification is still waiting and has to be
  // dropped.
  s.video->destroy();  // gone while showing: no overlay, no notifications, no reward
  run(*slow, 6.0f);
  EXPECT_FALSE(slow->overlay().visible);
  EXPECT_TRUE(s.events.empty());
  EXPECT_EQ(s.rewards, 0);
}

TEST_F(OfflineAdsTest, TheConsentFormLoadsShowsAndIsDismissedByTheAnswer) {
  auto ads = eng::createOfflineAds();
  auto& consent = ads->consent();
  EXPECT_EQ(consent.status(), eng::ConsentStatus::Unknown);
  std::vector<std::string> steps;
  eng::ConsentFormRef form;
  consent.requestInfo([&](const std::string& e) { steps.push_back("info " + e); });
  // The answers to the consent calls also need updates, so each step is followed by a short run
  // before its result is read.
  run(*ads, 0.3f);
  EXPECT_TRUE(consent.isFormAvailable());
  EXPECT_EQ(consent.status(), eng::ConsentStatus::Required);
  consent.loadForm([&](eng::ConsentFormRef f, const std::string& e) {
    steps.push_back("form " + e);
    form = f;
  });
  run(*ads, 0.3f);
  ASSERT_TRUE(form);
  form->show([&](const std::string& e) { steps.push_back("dismissed '" + e + "'"); });
  EXPECT_TRUE(consent.formVisible());
  // The form is hidden at once, but its dismissal is checked only after another run. An empty
  // error text means success at each step.
  consent.answerForm(true);
  EXPECT_FALSE(consent.formVisible());
  run(*ads, 0.1f);
  EXPECT_EQ(steps, (std::vector<std::string>{"info ", "form ", "dismissed ''"}));
  EXPECT_EQ(consent.status(), eng::ConsentStatus::Obtained);

  eng::OfflineAdsSettings noForm;
  noForm.consentFormAvailable = false;
  auto other = eng::createOfflineAds(noForm);
  std::string error;
  // The callback may be null; the request still has to run before a form is asked for.
  other->consent().requestInfo(nullptr);
  run(*other, 0.3f);
  // A missing form is reported as a null form with an error text.
  other->consent().loadForm([&](eng::ConsentFormRef f, const std::string& e) { error = f ? "" : e; });
  run(*other, 0.3f);
  EXPECT_EQ(error, "no consent form is available");
}

}  // namespace
