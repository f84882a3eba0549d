#pragma once
// Audio with no device: every player keeps its state and writes the audio record, nothing
// is heard. For tests of the game's sound service and for hosts without a sound card.
#include <memory>
#include <string>

#include "engine/platform/Audio.hpp"

namespace eng {

// requireFiles: clips must exist in soundDir (as with a real device); when false every
// name loads, which lets tests run before the build has made any sound.
std::unique_ptr<Audio> createSilentAudio(std::string soundDir = defaultSoundDir(), bool requireFiles = true);

}  // namespace eng
