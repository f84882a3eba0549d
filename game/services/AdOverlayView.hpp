#pragma once
// What the player sees of a rewarded video on this device: the offline provider's full-screen
// video with its countdown and close button, and the consent form. It mirrors the provider's
// state every frame and hands the player's taps back to it. It lives for the whole run.
#include <string>

#include "engine/core/Service.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class AdOverlayView : public eng::Service<AdOverlayView> {
 public:
  eng::Ref<eng::GameObject> Video;        // the full-screen video and its frame
  eng::Ref<eng::GameObject> CloseButton;  // shown once the provider allows closing
  eng::Ref<eng::GameObject> Picture;      // the "video" itself, gently animated
  eng::Ref<eng::ui::Text> Countdown;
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
  float phase_ = 0;
  int shownSeconds_ = -1;
  bool earnedShown_ = false;
};

}  // namespace game
