#pragma once
// Ogg Vorbis files for the music: the loops are long, and compressed they take a tenth of the
// room of PCM. The decoded length is exactly the encoded one, so a loop stays sample-exact.
#include <filesystem>

#include "Wav.hpp"

namespace soundgen {

// quality: libvorbis's VBR scale, -0.1 (smallest) to 1 (best).
void writeOgg(const std::filesystem::path& file, const Audio& audio, float quality = 0.5f);

// Decodes to 16-bit samples; throws std::runtime_error naming the file when it is not Ogg Vorbis.
Pcm readOgg(const std::filesystem::path& file);

}  // namespace soundgen
