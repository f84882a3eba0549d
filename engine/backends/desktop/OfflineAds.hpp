#pragma once
// Rewarded videos without a network: loads take a set time and can fail, and a "video" is
// a countdown the UI draws as a full-screen overlay with a close button. The reward is
// paid when the countdown has run out; closing earlier pays nothing.
#include <memory>
#include <string>

#include "engine/platform/HostOptions.hpp"
#include "engine/platform/RewardedAds.hpp"

namespace eng {

struct OfflineAdsSettings {
  float loadSeconds = 0.5f;
  bool failLoads = false;
  std::string failError = "No fill: there is no video to show";
  float videoSeconds = 5.0f;
  float closeButtonAfter = 1.0f;  // so the tap that started the video cannot close it
  // Consent: what the information request reports, and how long form and information take.
  bool consentRequired = true;
  bool consentFormAvailable = true;
  float consentSeconds = 0.2f;
};

// ready: loads in 0.5 s; slow: in 6 s; fail: every load fails after 0.5 s.
OfflineAdsSettings offlineAdsSettings(AdsBehaviour behaviour);

std::unique_ptr<RewardedAds> createOfflineAds(const OfflineAdsSettings& settings = {});

}  // namespace eng
