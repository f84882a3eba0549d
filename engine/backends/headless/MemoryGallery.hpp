#pragma once
// A gallery for tests: keeps the pictures in memory by path, can be told to fail, and
// records rescans. Gallery saves land under "gallery/<album>/<n>.jpg" (".png" for PNGs).
#include <map>
#include <string>
#include <vector>

#include "engine/platform/Gallery.hpp"

namespace eng {

class MemoryGallery final : public Gallery {
 public:
  void saveJpeg(const Image& image, const std::filesystem::path& file, ExistingFile existing) override;
  void saveToGallery(const Image& image, const std::string& album) override;
  void savePng(const Image& image, const std::filesystem::path& file, ExistingFile existing) override {
    saveJpeg(image, file, existing);  // kept by path: the name tells the format
  }
  void savePngToGallery(const Image& image, const std::string& album) override;
  void rescan(const std::filesystem::path& file) override { rescans_.push_back(file); }
  const std::filesystem::path& lastSaved() const override { return last_; }

  // The next save fails with this error text.
  void failNext(std::string error) { failNext_ = std::move(error); }

  const std::map<std::filesystem::path, Image>& pictures() const { return pictures_; }
  const std::vector<std::filesystem::path>& rescans() const { return rescans_; }

 private:
  void intoAlbum(const Image& image, const std::string& album, const char* extension);
  void store(const Image& image, std::filesystem::path file, const std::string& message);

  std::map<std::filesystem::path, Image> pictures_;
  std::vector<std::filesystem::path> rescans_;
  std::filesystem::path last_;
  std::string failNext_;
  int gallerySaves_ = 0;
};

}  // namespace eng
