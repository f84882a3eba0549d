#include "game/services/AdOverlayView.hpp"

#include <cmath>

#include "engine/core/World.hpp"
#include "engine/platform/Host.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/ui/Image.hpp"
#include "game/foundation/Language.hpp"
#include "game/foundation/TextTable.hpp"

namespace game {

namespace {
eng::RewardedAds* ads(eng::World& w) {
  eng::Host* host = w.findModule<eng::Host>();
  return host ? host->ads.get() : nullptr;
}

}  // namespace

void AdOverlayView::Describe(eng::TypeBuilder<AdOverlayView>& t) {
  t.field("Video", &AdOverlayView::Video).field("CloseButton", &AdOverlayView::CloseButton);
  t.field("Picture", &AdOverlayView::Picture).field("Countdown", &AdOverlayView::Countdown);
  t.field("Consent", &AdOverlayView::Consent);
  t.op("PressClose", &AdOverlayView::PressClose).op("PressVideo", &AdOverlayView::PressVideo);
  t.op("AgreeConsent", &AdOverlayView::AgreeConsent).op("DeclineConsent", &AdOverlayView::DeclineConsent);
}

void AdOverlayView::Start() {
  playLang = CanonicalLanguage(eng::Prefs::GetString("Language", "en"));
  if (Video) Video->SetActive(false);
  if (Consent) Consent->SetActive(false);
}

void AdOverlayView::Update() {
  eng::RewardedAds* provider = ads(world());
  if (!provider) return;
  eng::VideoOverlay o = provider->overlay();
  if (Video && Video->activeSelf() != o.visible) {
    Video->SetActive(o.visible);
    playLang = CanonicalLanguage(eng::Prefs::GetString("Language", "en"));
    shownSeconds_ = -1;
    earnedShown_ = false;
  }
  if (Consent && Consent->activeSelf() != provider->consent().formVisible()) Consent->SetActive(provider->consent().formVisible());
  if (!o.visible) return;
  if (CloseButton && CloseButton->activeSelf() != o.canClose) CloseButton->SetActive(o.canClose);
  // The stand-in picture breathes while the video plays.
  if (Picture && o.playing) {
    phase_ += eng::Time::unscaledDeltaTime();
    float s = 1.0f + 0.03f * std::sin(phase_ * 3.0f);
    Picture->transform.localScale = {s, s, 1};
    world().markChanged();
  }
  if (!Countdown) return;
  if (o.rewardEarned || !o.playing) {
    if (!earnedShown_) Countdown->text = o.rewardEarned ? Tr(playLang, "ads.rewardEarned") : "";
    earnedShown_ = true;
    return;
  }
  int secs = static_cast<int>(std::ceil(o.secondsLeft));
  if (secs != shownSeconds_) {
    shownSeconds_ = secs;
    Countdown->text = FormatText(Tr(playLang, "ads.rewardIn"), {std::to_string(secs)});
  }
}

void AdOverlayView::PressClose() {
  if (auto* p = ads(world())) p->pressClose();
}
void AdOverlayView::PressVideo() {
  if (auto* p = ads(world())) p->pressVideo();
}
void AdOverlayView::AgreeConsent() {
  if (auto* p = ads(world())) p->consent().answerForm(true);
}
void AdOverlayView::DeclineConsent() {
  if (auto* p = ads(world())) p->consent().answerForm(false);
}

bool AdOverlayView::TakeBackKey(eng::World& w) {
  // The provider's own state, so the answer holds whether or not this view is on screen.
  eng::RewardedAds* p = ads(w);
  if (!p) return false;
  const eng::VideoOverlay o = p->overlay();
  if (o.visible) {
    if (o.canClose) p->pressClose();
    return true;
  }
  return p->consent().formVisible();
}

}  // namespace game

ENG_COMPONENT_NAMED(game::AdOverlayView, AdOverlayView)
