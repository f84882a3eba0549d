/*
 * Plays rewarded videos and a consent form without an ad network, driven wholly by update(). Core
 * holds the shared state: running loads and timers, the video on screen, the consent answer and a
 * queue of callbacks. Calls from the game or the UI change that state at once but only queue their
 * callbacks, which run at the end of an update, so a handler never runs inside the call that
 * caused it. OfflineAds owns Core, while videos and forms reach it through weak pointers.
 */
#include "engine/backends/desktop/OfflineAds.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/Log.hpp"

namespace eng {

OfflineAdsSettings offlineAdsSettings(AdsBehaviour behaviour) {
  OfflineAdsSettings s;
  if (behaviour == AdsBehaviour::Slow) s.loadSeconds = 6.0f;
  if (behaviour == AdsBehaviour::Fail) s.failLoads = true;
  return s;
}

namespace {

struct Core;

class OfflineVideo final : public RewardedVideo, public std::enable_shared_from_this<OfflineVideo> {
 public:
  // A video moves from Ready to Showing to Shown and can become Destroyed from each of them.
  // Nothing leads back to Ready, so a video is shown at most once.
  enum class State { Ready, Showing, Shown, Destroyed };

  OfflineVideo(std::weak_ptr<Core> core, int number, std::string unit, std::string extras)
      : core_(std::move(core)), number_(number), unit_(std::move(unit)), extras_(std::move(extras)) {}

  bool canShow() const override;
  void show(std::function<void(const AdReward&)> onReward) override;
  void destroy() override;
  std::string responseInfo() const override {
    return "offline video #" + std::to_string(number_) + " for unit '" + unit_ + "' (extras: " + extras_ + ")";
  }

  int number() const { return number_; }

  State state = State::Ready;
  // Set by show() and emptied when it is paid, when the video is closed early or when it is
  // destroyed.
  std::function<void(const AdReward&)> reward;

 private:
  std::weak_ptr<Core> core_;
  int number_;
  std::string unit_;
  std::string extras_;
};

// Everything the provider knows. Videos and forms reach it through weak pointers, so a
// handle kept after the provider is gone does nothing.
struct Core {
  explicit Core(OfflineAdsSettings s) : settings(std::move(s)) {}

  struct Load {
    std::string unit;
    std::string extras;
    float left;
    std::function<void(RewardedVideoRef, const std::string&)> done;
  };
  struct Timer {
    float left;
    std::function<void()> run;
  };

  OfflineAdsSettings settings;
  std::vector<Load> loads;
  std::vector<Timer> timers;               // consent answers
  std::vector<std::function<void()>> due;  // delivered at the end of the next update
  int videos = 0;
  // Handed to each new video. It is weak because a strong pointer to itself would keep Core alive
  // for good.
  std::weak_ptr<Core> self;

  // A strong reference, so the video stays alive on screen even if the game drops its handle.
  std::shared_ptr<OfflineVideo> showing;
  float elapsed = 0;
  bool earned = false;

  ConsentStatus consent = ConsentStatus::Unknown;
  bool formAvailable = false;
  bool formVisible = false;
  std::function<void(const std::string&)> formDismissed;

  // A notification of a video, dropped when the video is destroyed before it is due.
  template <class F, class... A>
  void notify(const std::shared_ptr<OfflineVideo>& v, F RewardedVideo::*member, A... args) {
    // Weak, so a queued notification does not keep a dropped video alive. The handler is looked up
    // at delivery, so one set right after show() is still called.
    std::weak_ptr<OfflineVideo> weak = v;
    due.push_back([weak, member, args...] {
      auto video = weak.lock();
      if (!video || video->state == OfflineVideo::State::Destroyed) return;
      auto handler = (*video).*member;  // a copy: the handler may destroy the video
      if (handler) handler(args...);
    });
  }

  VideoOverlay overlay() const {
    VideoOverlay o;
    if (!showing) return o;
    o.visible = true;
    o.seconds = settings.videoSeconds;
    // A long frame can overshoot the end: 5.2 s into a 5 s video still reads 0 left.
    o.secondsLeft = std::max(0.0f, settings.videoSeconds - elapsed);
    o.playing = !earned;
    o.rewardEarned = earned;
    // The first test matters when closeButtonAfter is longer than the video: elapsed stops at the
    // end, so the button would otherwise never appear.
    o.canClose = earned || elapsed >= settings.closeButtonAfter;
    return o;
  }

  void update(float dt) {
    // A negative step would lengthen every wait.
    dt = std::max(0.0f, dt);
    for (size_t i = 0; i < loads.size();) {
      loads[i].left -= dt;
      if (loads[i].left > 0) {
        ++i;
        continue;
      }
      Load load = std::move(loads[i]);
      // The next load slides into slot i, so i stays put. finishLoad() only queues callbacks, so
      // no game code can change the list during this loop.
      loads.erase(loads.begin() + static_cast<std::ptrdiff_t>(i));
      finishLoad(std::move(load));
    }
    for (size_t i = 0; i < timers.size();) {
      timers[i].left -= dt;
      if (timers[i].left > 0) {
        ++i;
        continue;
      }
      due.push_back(std::move(timers[i].run));
      timers.erase(timers.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Runs last, so a reward is delivered after the loads and consent answers that finish in the
    // same frame.
    advanceShow(dt);
    // Only what was due before delivery starts; what the handlers cause waits a frame.
    auto now = std::move(due);
    // A moved-from vector has no promised content, so it is emptied explicitly. Handlers append to
    // it while the loop walks the separate list.
    due.clear();
    for (auto& f : now) f();
  }

  void finishLoad(Load load) {
    std::string error;
    // Tested first, so an empty unit gets this error even when all loads are set to fail.
    if (load.unit.empty()) error = "invalid ad unit identifier";
    else if (settings.failLoads) error = settings.failError;
    if (!error.empty()) {
      log::info("ads", "offline load for '", load.unit, "' failed: ", error);
      due.push_back([done = std::move(load.done), error] { done(nullptr, error); });
      return;
    }
    auto video = std::make_shared<OfflineVideo>(self, ++videos, load.unit, load.extras);
    log::info("ads", "offline video #", video->number(), " loaded for '", load.unit, "'");
    // The queued callback holds the only reference to the new video; unless done keeps it, the
    // video goes away after delivery.
    due.push_back([done = std::move(load.done), video] { done(video, ""); });
  }

  // The caller must have checked that nothing else is showing. Clearing earned matters because it
  // stays true after a video that was watched to the end.
  void startShow(const std::shared_ptr<OfflineVideo>& v) {
    showing = v;
    elapsed = 0;
    earned = false;
    v->state = OfflineVideo::State::Showing;
    log::info("ads", "showing offline video #", v->number());
    notify(v, &RewardedVideo::onOpened);
    notify(v, &RewardedVideo::onImpression);
    notify(v, &RewardedVideo::onPaid, AdValue{0, "USD"});
  }

  void advanceShow(float dt) {
    // Once the reward is earned the clock stands still, and the overlay stays until close() or
    // destroy().
    if (!showing || earned) return;
    elapsed += dt;
    if (elapsed < settings.videoSeconds) return;
    earned = true;
    log::info("ads", "offline video #", showing->number(), " watched to the end: reward earned");
    std::weak_ptr<OfflineVideo> weak = showing;
    due.push_back([weak] {
      auto video = weak.lock();
      if (!video || video->state == OfflineVideo::State::Destroyed || !video->reward) return;
      // Moved into a local because the handler may destroy the video, which would clear the
      // function while it runs.
      auto reward = std::move(video->reward);  // paid once
      video->reward = nullptr;
      reward(AdReward{"Reward", 1});
    });
  }

  // Closing a 5 s video at 1.5 s is allowed with the default settings but drops the reward. After
  // the end, a reward still waiting in the queue is left in place and gets paid.
  bool close() {
    if (!overlay().canClose) return false;
    // Empties showing before onClosed is delivered, so that handler can show the next video
    // straight away.
    auto v = std::move(showing);
    showing.reset();
    v->state = OfflineVideo::State::Shown;
    if (!earned) {
      v->reward = nullptr;
      log::info("ads", "offline video #", v->number(), " closed early: no reward");
    }
    notify(v, &RewardedVideo::onClosed);
    return true;
  }

  // Runs at the end of the update in which the wait is used up; even a wait of zero needs one
  // update.
  void after(float seconds, std::function<void()> run) { timers.push_back({seconds, std::move(run)}); }
};

bool OfflineVideo::canShow() const {
  auto core = core_.lock();
  return core && state == State::Ready && !core->showing;
}

// Without a provider, or once destroyed, this does nothing at all. Other refusals arrive through
// onFailedToOpen at the next delivery, and onReward is then dropped.
void OfflineVideo::show(std::function<void(const AdReward&)> onReward) {
  auto core = core_.lock();
  if (!core || state == State::Destroyed) return;
  // Needs the video to be owned by a shared_ptr, as finishLoad() creates it.
  auto me = shared_from_this();
  if (state != State::Ready) {
    core->notify(me, &RewardedVideo::onFailedToOpen, std::string("this video has already been shown"));
    return;
  }
  if (core->showing) {
    core->notify(me, &RewardedVideo::onFailedToOpen, std::string("another video is showing"));
    return;
  }
  reward = std::move(onReward);
  core->startShow(me);
}

void OfflineVideo::destroy() {
  if (state == State::Destroyed) return;
  auto core = core_.lock();
  if (core && core->showing.get() == this) {
    core->showing.reset();
    log::info("ads", "offline video #", number_, " destroyed while showing");
  }
  // Notifications already queued check this state and are dropped, an unpaid reward included. No
  // onClosed follows.
  state = State::Destroyed;
  reward = nullptr;
  // A handler that captured a handle to this video would keep it alive in a cycle, so all of them
  // are released.
  onPaid = nullptr;
  onImpression = onClicked = onOpened = onClosed = nullptr;
  onFailedToOpen = nullptr;
}

class OfflineForm final : public ConsentForm {
 public:
  explicit OfflineForm(std::weak_ptr<Core> core) : core_(std::move(core)) {}
  void show(std::function<void(const std::string&)> onDismissed) override {
    auto core = core_.lock();
    // A form without a callback is not shown, so formDismissed is set whenever formVisible is true
    // and answerForm() can call it unchecked.
    if (!core || !onDismissed) return;
    // The second caller gets an error, and the first one's callback stays in place.
    if (core->formVisible) {
      core->due.push_back([cb = std::move(onDismissed)] { cb("the consent form is already showing"); });
      return;
    }
    core->formVisible = true;
    core->formDismissed = std::move(onDismissed);
    log::info("ads", "consent form shown");
  }

 private:
  std::weak_ptr<Core> core_;
};

class OfflineAds final : public RewardedAds, public AdConsent {
 public:
  explicit OfflineAds(const OfflineAdsSettings& settings) : core_(std::make_shared<Core>(settings)) {
    // Possible only now, since the shared pointer does not exist while Core is being constructed.
    core_->self = core_;
  }

  void load(const std::string& unitId, const AdRequest& request,
            std::function<void(RewardedVideoRef, const std::string&)> done) override {
    if (!done) return;
    std::string extras;
    // Builds a list such as "a=1, b=2" for responseInfo().
    for (const auto& [k, v] : request.extras) extras += (extras.empty() ? "" : ", ") + k + "=" + v;
    log::info("ads", "loading an offline video for '", unitId, "'");
    core_->loads.push_back({unitId, extras, core_->settings.loadSeconds, std::move(done)});
  }

  void update(float realDt) override { core_->update(realDt); }
  VideoOverlay overlay() const override { return core_->overlay(); }
  bool pressClose() override { return core_->close(); }
  void pressVideo() override {
    if (core_->showing) core_->notify(core_->showing, &RewardedVideo::onClicked);
  }
  AdConsent& consent() override { return *this; }

  void requestInfo(std::function<void(const std::string&)> done) override {
    // The timer is stored inside Core, so a strong pointer in it would form a cycle.
    std::weak_ptr<Core> weak = core_;
    core_->after(core_->settings.consentSeconds, [weak, done = std::move(done)] {
      if (auto core = weak.lock()) {
        // An answer already given is kept; asking again does not turn it back into Required.
        if (core->consent != ConsentStatus::Obtained)
          core->consent = core->settings.consentRequired ? ConsentStatus::Required : ConsentStatus::NotRequired;
        core->formAvailable = core->settings.consentFormAvailable;
        log::info("ads", "consent information: ", consentStatusName(core->consent),
                  core->formAvailable ? ", form available" : ", no form");
      }
      if (done) done("");
    });
  }

  bool isFormAvailable() const override { return core_->formAvailable; }
  ConsentStatus status() const override { return core_->consent; }

  void loadForm(std::function<void(ConsentFormRef, const std::string&)> done) override {
    std::weak_ptr<Core> weak = core_;
    core_->after(core_->settings.consentSeconds, [weak, done = std::move(done)] {
      auto core = weak.lock();
      if (!core || !done) return;
      // Read when the timer runs, not when the form is asked for. A loadForm() made right after
      // requestInfo() has the same wait and runs second, so it already sees the result.
      if (!core->formAvailable) done(nullptr, "no consent form is available");
      else done(std::make_shared<OfflineForm>(weak), "");
    });
  }

  bool formVisible() const override { return core_->formVisible; }

  // Agreeing and declining both count as Obtained; the choice itself is only logged. The status
  // changes at once, the dismissal callback runs at the next delivery.
  void answerForm(bool agree) override {
    if (!core_->formVisible) return;
    core_->formVisible = false;
    core_->consent = ConsentStatus::Obtained;
    log::info("ads", "consent form answered: ", agree ? "agreed" : "declined");
    core_->due.push_back([cb = std::move(core_->formDismissed)] { cb(""); });
    core_->formDismissed = nullptr;
  }

 private:
  // The one lasting strong reference: when it goes, pending loads and callbacks go too, and
  // handles still held by the game turn inert.
  std::shared_ptr<Core> core_;
};

}  // namespace

std::unique_ptr<RewardedAds> createOfflineAds(const OfflineAdsSettings& settings) {
  return std::make_unique<OfflineAds>(settings);
}

}  // namespace eng
