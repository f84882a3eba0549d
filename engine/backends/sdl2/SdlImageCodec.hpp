#pragma once
// PNG and JPEG through SDL2_image. Needs no window or video driver.
#include <memory>
#include <span>
#include <string>

#include "engine/platform/ImageCodec.hpp"

struct SDL_Surface;

namespace eng {

std::unique_ptr<ImageCodec> createSdlImageCodec();

// Starts SDL2_image's decoders once for the process (call it on the main thread before workers
// decode, so they do not race to start them).
void StartImageDecoders();
// A PNG or JPEG in memory as an SDL surface in its own format, at most ImageCodec::kMaxSide a
// side; null with a reason. The caller frees it.
SDL_Surface* LoadPictureSurface(std::span<const uint8_t> bytes, std::string* error);

}  // namespace eng
