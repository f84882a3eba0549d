#pragma once
// Everything the host device provides, in one place. The program builds one at start-up
// (desktop, headless or test) and hands the parts to the services that need them.
#include <memory>

#include "engine/platform/Audio.hpp"
#include "engine/platform/Backups.hpp"
#include "engine/platform/Browser.hpp"
#include "engine/platform/Config.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/Gallery.hpp"
#include "engine/platform/Http.hpp"
#include "engine/platform/ImageCodec.hpp"
#include "engine/platform/Permissions.hpp"
#include "engine/platform/RewardedAds.hpp"

namespace eng {

struct Host {
  // Declared so that users go before what they use (the gallery encodes with the codec).
  ServiceConfig services;
  std::unique_ptr<ImageCodec> images;
  std::unique_ptr<Audio> audio;
  std::unique_ptr<Http> http;
  std::unique_ptr<Browser> browser;
  std::unique_ptr<Gallery> gallery;
  std::unique_ptr<Permissions> permissions;
  std::unique_ptr<AndroidBridge> android;
  std::unique_ptr<Device> device;
  std::unique_ptr<RewardedAds> ads;
  std::unique_ptr<Backups> backups;  // null where the command line takes backups

  virtual ~Host() = default;
  // Once a frame, with real (unscaled) seconds: the ad provider's clock, music waiting for its
  // file, and a backup the player picked.
  void update(float realDt) {
    if (ads) ads->update(realDt);
    if (audio) audio->update();
    if (backups) backups->update();
  }
};

}  // namespace eng
