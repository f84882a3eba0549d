#pragma once
// The desktop gallery: JPEG files on disk, the album being a folder under the player's
// pictures folder (XDG_PICTURES_DIR).
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/platform/Gallery.hpp"
#include "engine/platform/ImageCodec.hpp"

namespace eng {

// `delivered`, when set, is handed every picture saved into an album (a browser page offers it
// to the player as a download).
std::unique_ptr<Gallery> createFolderGallery(ImageCodec& codec, std::filesystem::path picturesDir, int jpegQuality = 90,
                                             std::function<void(const std::filesystem::path&)> delivered = {});

}  // namespace eng
