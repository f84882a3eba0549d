/*
 * Each save ends in store(), which either fails with the armed error, refuses an invalid picture,
 * or keeps the picture by path and reports success.
 */
#include "engine/backends/headless/MemoryGallery.hpp"

namespace eng {

void MemoryGallery::saveJpeg(const Image& image, const std::filesystem::path& file, ExistingFile existing) {
  std::filesystem::path target = file;
  // With a/pic.jpg and a/pic_2.jpg taken, KeepBoth settles on a/pic_3.jpg; otherwise the loop is
  // skipped and store() replaces the old picture.
  for (int n = 2; existing == ExistingFile::KeepBoth && pictures_.count(target); ++n)
    target = file.parent_path() / (file.stem().string() + "_" + std::to_string(n) + file.extension().string());
  store(image, target, "Saved " + target.string());
}

void MemoryGallery::saveToGallery(const Image& image, const std::string& album) { intoAlbum(image, album, ".jpg"); }
void MemoryGallery::savePngToGallery(const Image& image, const std::string& album) { intoAlbum(image, album, ".png"); }

void MemoryGallery::intoAlbum(const Image& image, const std::string& album, const char* extension) {
  // One counter serves both formats and all albums: A/1.jpg is followed by B/2.png. A failed save
  // uses up its number too.
  std::filesystem::path target = std::filesystem::path("gallery") / album / (std::to_string(++gallerySaves_) + extension);
  store(image, target, "Saved to gallery/" + album);
}

void MemoryGallery::store(const Image& image, std::filesystem::path file, const std::string& message) {
  if (!failNext_.empty()) {
    std::string error = std::move(failNext_);
    // Cleared before the report, so one armed error fails one save.
    failNext_.clear();
    fireFailed(error);
    return;
  }
  if (!image.valid()) {
    fireFailed("no picture to save");
    return;
  }
  pictures_[file] = image;
  last_ = std::move(file);
  fireSaved(message);
}

}  // namespace eng
