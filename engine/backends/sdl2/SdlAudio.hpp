#pragma once
// Audio through SDL2_mixer. Each player has one voice for its own clip and a group of
// voices for one-shots. When no device opens (no sound card, or a second instance), the
// players fall back to the silent output and still keep the record. Destroy the Audio
// before SDL_Quit(): it closes the mixer and its own audio subsystem reference.
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/Audio.hpp"

namespace eng {

std::unique_ptr<Audio> createSdlAudio(std::string soundDir = defaultSoundDir());

// On a Linux desktop: could a sound output be there at all? A driver named in SDL_AUDIODRIVER,
// a sound card (/dev/snd, /dev/dsp), or a sound server (PULSE_SERVER, a PulseAudio or PipeWire
// socket in XDG_RUNTIME_DIR, JACK). Without any, opening SDL's audio only fails, slowly (its
// ALSA attempt and the wait for its thread cost about a tenth of a second of the start), so the
// players are silent from the start. `exists` and `env` stand for the file system and the
// environment.
bool SoundOutputMayExist(const std::function<bool(const std::string&)>& exists,
                         const std::function<const char*(const char*)>& env);

}  // namespace eng
