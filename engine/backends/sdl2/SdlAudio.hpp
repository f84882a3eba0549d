#pragma once
// Audio through SDL2_mixer. Each player has one voice for its own clip and a group of
// voices for one-shots. When no device opens (no sound card, or a second instance), the
// players fall back to the silent output and still keep the record. Destroy the Audio
// before SDL_Quit(): it closes the mixer and its own audio subsystem reference.
#include <memory>
#include <string>

#include "engine/platform/Audio.hpp"

namespace eng {

std::unique_ptr<Audio> createSdlAudio(std::string soundDir = defaultSoundDir());

}  // namespace eng
