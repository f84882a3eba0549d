#pragma once
// The desktop gallery: JPEG files on disk, the album being a folder under the player's
// pictures folder (XDG_PICTURES_DIR).
#include <filesystem>
#include <memory>

#include "engine/platform/Gallery.hpp"
#include "engine/platform/ImageCodec.hpp"

namespace eng {

std::unique_ptr<Gallery> createFolderGallery(ImageCodec& codec, std::filesystem::path picturesDir, int jpegQuality = 90);

}  // namespace eng
