#pragma once
// Rewarded videos and the consent form, as the ad service uses them. Every answer (a load
// result, a notification, the reward, a dismissed form) is delivered from update(), once a
// frame, never from inside the call that caused it, so handlers may freely destroy the
// video and start a new load.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace eng {

struct AdRequest {
  std::map<std::string, std::string> extras;  // e.g. "max_ad_content_rating" = "T"
};

struct AdValue {
  int64_t valueMicros = 0;
  std::string currencyCode;
};

struct AdReward {
  std::string type;
  double amount = 0;
};

// A loaded video. Set the notifications right after the load; each video shows once.
class RewardedVideo {
 public:
  virtual ~RewardedVideo() = default;

  std::function<void(const AdValue&)> onPaid;
  std::function<void()> onImpression;
  std::function<void()> onClicked;
  std::function<void()> onOpened;
  std::function<void()> onClosed;
  std::function<void(const std::string& error)> onFailedToOpen;

  virtual bool canShow() const = 0;
  // onReward runs once, when the viewer has watched to the end; never after an early close.
  virtual void show(std::function<void(const AdReward&)> onReward) = 0;
  // Releases the video; a showing one disappears without a reward or notifications.
  virtual void destroy() = 0;
  virtual std::string responseInfo() const = 0;
};
using RewardedVideoRef = std::shared_ptr<RewardedVideo>;

// What the UI draws while a video shows: the video, its countdown and the close button.
struct VideoOverlay {
  bool visible = false;      // the video covers the whole screen
  bool playing = false;      // the countdown runs
  float seconds = 0;         // length of the video
  float secondsLeft = 0;     // until the reward is earned
  bool canClose = false;     // the close button is shown
  bool rewardEarned = false;
};

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
const char* consentStatusName(ConsentStatus s);

class ConsentForm {
 public:
  virtual ~ConsentForm() = default;
  // onDismissed gets an empty error when the player answered the form.
  virtual void show(std::function<void(const std::string& error)> onDismissed) = 0;
};
using ConsentFormRef = std::shared_ptr<ConsentForm>;

class AdConsent {
 public:
  virtual ~AdConsent() = default;
  // Asks for the current consent information; done gets an empty error on success.
  virtual void requestInfo(std::function<void(const std::string& error)> done) = 0;
  virtual bool isFormAvailable() const = 0;
  virtual ConsentStatus status() const = 0;
  virtual void loadForm(std::function<void(ConsentFormRef form, const std::string& error)> done) = 0;

  // For the UI: whether the form is on screen, and the player's answer to it.
  virtual bool formVisible() const = 0;
  virtual void answerForm(bool agree) = 0;
};

class RewardedAds {
 public:
  virtual ~RewardedAds() = default;

  // done gets a video, or null and an error text.
  virtual void load(const std::string& unitId, const AdRequest& request,
                    std::function<void(RewardedVideoRef video, const std::string& error)> done) = 0;

  // Advances loading and the showing video by real seconds and delivers what is due.
  virtual void update(float realDt) = 0;

  // For the UI layer, which draws the overlay and forwards the player's taps.
  virtual VideoOverlay overlay() const = 0;
  virtual bool pressClose() = 0;  // false while the close button is not shown
  virtual void pressVideo() = 0;  // a tap on the video itself

  virtual AdConsent& consent() = 0;
};

}  // namespace eng
