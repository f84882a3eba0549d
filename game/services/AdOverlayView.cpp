#include "game/services/AdOverlayView.hpp"

#include <algorithm>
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

constexpr float kPi = 3.14159265f;
constexpr float kHop = 0.9f;      // seconds of one bounce
constexpr float kHopHeight = 90;  // canvas units at the top of a bounce
constexpr float kLidRest = 266;   // the lid's place on the box

void place(eng::GameObject* o, eng::Vec2 pos, eng::Vec2 scale, float angle) {
  if (!o) return;
  o->rect.anchoredPosition = pos;
  o->transform.localScale = {scale.x, scale.y, 1};
  o->transform.localRotation = angle;
}

}  // namespace

void AdOverlayView::Describe(eng::TypeBuilder<AdOverlayView>& t) {
  t.field("Video", &AdOverlayView::Video).field("CloseButton", &AdOverlayView::CloseButton);
  t.field("Picture", &AdOverlayView::Picture).field("Countdown", &AdOverlayView::Countdown);
  t.field("Gift", &AdOverlayView::Gift).field("Lid", &AdOverlayView::Lid).field("Floor", &AdOverlayView::Floor);
  t.field("Rays", &AdOverlayView::Rays).field("Sparkles", &AdOverlayView::Sparkles);
  t.field("TimerRing", &AdOverlayView::TimerRing).field("TimerSeconds", &AdOverlayView::TimerSeconds);
  t.field("TimerDone", &AdOverlayView::TimerDone);
  t.field("Consent", &AdOverlayView::Consent);
  t.op("PressClose", &AdOverlayView::PressClose).op("PressVideo", &AdOverlayView::PressVideo);
  t.op("AgreeConsent", &AdOverlayView::AgreeConsent).op("DeclineConsent", &AdOverlayView::DeclineConsent);
}

void AdOverlayView::Start() {
  playLang = CanonicalLanguage(eng::Prefs::GetString("Language", "en"));
  // Both panels stay hidden until Update finds the provider reporting them visible.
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
    phase_ = 0;
    openedFor_ = 0;
  }
  if (Consent && Consent->activeSelf() != provider->consent().formVisible()) Consent->SetActive(provider->consent().formVisible());
  if (!o.visible) return;
  if (CloseButton && CloseButton->activeSelf() != o.canClose) CloseButton->SetActive(o.canClose);
  animate(o);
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

// One frame of the card. It runs on real time like the provider's countdown, so it moves the
// same whether or not the game clock is stopped.
void AdOverlayView::animate(const eng::VideoOverlay& o) {
  const float dt = eng::Time::unscaledDeltaTime();
  phase_ += dt;
  if (o.rewardEarned) openedFor_ += dt;
  const bool open = o.rewardEarned;

  // The box hops on a parabola and squashes as it lands; once the reward is earned it comes
  // to rest on the floor and its lid pops off with a little tilt.
  const float t = std::fmod(phase_, kHop) / kHop;
  const float up = open ? 0.0f : 4 * t * (1 - t);  // 0 on the floor, 1 at the top
  const float land = std::pow(1 - up, 6.0f) * (open ? 0.0f : 1.0f);
  place(Gift.get(), {0, kHopHeight * up}, {1 + 0.08f * land, 1 - 0.1f * land}, 0);
  if (open) {
    const float k = std::min(openedFor_ / 0.35f, 1.0f);
    const float ease = 1 - (1 - k) * (1 - k);
    const float wobble = 4 * std::sin(phase_ * 5.0f) * ease;
    place(Lid.get(), {-40 * ease, kLidRest + 150 * ease}, {1, 1}, 16 * ease + wobble);
  } else {
    place(Lid.get(), {0, kLidRest + 22 * up * up * up}, {1, 1}, 3 * std::sin(phase_ * 2 * kPi / kHop));
  }
  if (Floor) {
    const float f = 1 - 0.4f * up;
    Floor->transform.localScale = {f, f, 1};
  }
  if (Rays) Rays->transform.localRotation = -12 * phase_;

  // The twinkles pulse out of step; they grow when the box opens.
  for (size_t i = 0; i < Sparkles.size(); ++i) {
    eng::GameObject* s = Sparkles[i].get();
    if (!s) continue;
    const float off = static_cast<float>(i) * 1.7f;
    float size = 0.75f + 0.25f * std::sin(phase_ * 3.2f + off);
    if (open) size *= 1 + 0.3f * std::min(openedFor_ / 0.35f, 1.0f);
    s->transform.localScale = {size, size, 1};
    s->transform.localRotation = (i % 2 == 0 ? 20.0f : -8.0f) * std::sin(phase_ * 1.3f + off);
  }

  // The timer: the ring runs out with the seconds left, a tick once the reward is earned.
  if (TimerRing) TimerRing->fillAmount = open || o.seconds <= 0 ? 0.0f : std::clamp(o.secondsLeft / o.seconds, 0.0f, 1.0f);
  if (TimerSeconds) {
    const std::string secs = open ? "" : std::to_string(static_cast<int>(std::ceil(std::max(o.secondsLeft, 0.0f))));
    if (TimerSeconds->text != secs) TimerSeconds->text = secs;
  }
  if (TimerDone && TimerDone->activeSelf() != open) TimerDone->SetActive(open);
  world().markChanged();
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
