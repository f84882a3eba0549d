/*
 * Gives Audio an output that plays nothing but remembers, for each player, whether its main clip
 * was started and not yet stopped. Loading checks that the file opens and makes an empty clip;
 * one-shots and volume changes leave no trace here.
 */
#include "engine/backends/headless/SilentAudio.hpp"

#include <array>
#include <fstream>

#include "engine/platform/internal/AudioOutput.hpp"

namespace eng {
namespace {

struct SilentClip : audio_internal::ClipData {};

class SilentOutput final : public audio_internal::Output {
 public:
  explicit SilentOutput(bool requireFiles) : requireFiles_(requireFiles) {}
  bool hasSound() const override { return false; }
  bool requiresFiles() const override { return requireFiles_; }

  std::shared_ptr<audio_internal::ClipData> load(const std::string& path, float& seconds,
                                                 std::string& error) override {
    // Opening is the whole test: the contents are not read, so a damaged file still loads.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      error = "cannot open";
      return nullptr;
    }
    seconds = 1.0f;  // length is not needed without a device
    return std::make_shared<SilentClip>();
  }

  // No clock runs here, so even a clip that does not loop counts as sounding until stopMain();
  // pausing does not change that either.
  void playMain(PlayerId p, const AudioClip&, bool, float) override { sounding_[idx(p)] = true; }
  void pauseMain(PlayerId) override {}
  void resumeMain(PlayerId) override {}
  void stopMain(PlayerId p) override { sounding_[idx(p)] = false; }
  bool mainSounding(PlayerId p) const override { return sounding_[idx(p)]; }
  void playOneShot(PlayerId, const AudioClip&, float, float) override {}
  void stopOneShots(PlayerId) override {}
  void setVolume(PlayerId, float) override {}

 private:
  static size_t idx(PlayerId p) { return static_cast<size_t>(p); }
  bool requireFiles_;
  // Indexed by the numeric PlayerId, which must therefore stay below 3.
  std::array<bool, 3> sounding_{};
};

}  // namespace

std::unique_ptr<Audio> createSilentAudio(std::string soundDir, bool requireFiles) {
  return std::make_unique<Audio>(std::make_unique<SilentOutput>(requireFiles), std::move(soundDir));
}

}  // namespace eng
