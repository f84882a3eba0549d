#pragma once
// PNG and JPEG through SDL2_image. Needs no window or video driver.
#include <memory>

#include "engine/platform/ImageCodec.hpp"

namespace eng {

std::unique_ptr<ImageCodec> createSdlImageCodec();

}  // namespace eng
