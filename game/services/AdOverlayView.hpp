#pragma once
// What the player sees of a rewarded video on this device: the offline provider's full-screen
// video with its countdown and close button, and the consent form. It mirrors the provider's
// state every frame and hands the player's taps back to it. It lives for the whole run.
//
// The "video" is a little card: a gift box that bounces on a stage under slowly turning rays,
// twinkles around it, and a round timer whose ring runs out with the seconds; when the reward
// is earned the box settles and its lid pops open.
#include <string>
#include <vector>

#include "engine/core/Service.hpp"
#include "engine/platform/RewardedAds.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class AdOverlayView : public eng::Service<AdOverlayView> {
 public:
  eng::Ref<eng::GameObject> Video;        // the full-screen video and its frame
  eng::Ref<eng::GameObject> CloseButton;  // shown once the provider allows closing
  eng::Ref<eng::GameObject> Picture;      // the "video" itself: the card the pieces below sit on
  eng::Ref<eng::ui::Text> Countdown;
  eng::Ref<eng::GameObject> Gift, Lid, Floor, Rays;  // the bouncing box, its lid and shadow, the rays
  std::vector<eng::Ref<eng::GameObject>> Sparkles;   // twinkles around the box
  eng::Ref<eng::ui::Image> TimerRing;                // radial fill: the part of the video still to watch
  eng::Ref<eng::ui::Text> TimerSeconds;
  eng::Ref<eng::GameObject> TimerDone;               // the tick that replaces the seconds once earned
  eng::Ref<eng::GameObject> Consent;      // the consent form
  std::string playLang;

  static void Describe(eng::TypeBuilder<AdOverlayView>& t);

  void PressClose();
  void PressVideo();
  void AgreeConsent();
  void DeclineConsent();
  // The back key while the video or the consent form is up: it closes a video that may be closed
  // and otherwise does nothing; false when neither is shown, so the screen beneath may answer.
  static bool TakeBackKey(eng::World& w);

 protected:
  void Start() override;
  void Update() override;

 private:
  void animate(const eng::VideoOverlay& o);

  float phase_ = 0;
  float openedFor_ = 0;  // seconds since the reward was earned: the lid's pop
  int shownSeconds_ = -1;
  bool earnedShown_ = false;
};

}  // namespace game
