#pragma once
// Pictures decoded by the browser on the page's workers (page/decoder.js) while frames go on:
// the browser's own PNG and JPEG decoders, off the frame thread, straight into the software
// renderer's B, G, R, A bytes. A browser without workers or OffscreenCanvas takes none.
#include <memory>

#include "engine/render/PictureWorkers.hpp"

namespace eng::web {

std::unique_ptr<PictureWorkers> CreatePictureWorkers();

}  // namespace eng::web
