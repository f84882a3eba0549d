#pragma once
// Saving pictures for the player: as a JPEG (or PNG) file at a path, or into the device gallery.
// Every save ends in exactly one event, success with a message or failure with an error
// text, delivered to every listener before the save call returns.
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "engine/platform/Image.hpp"

namespace eng {

struct GalleryListener {
  std::function<void(const std::string& message)> saved;
  std::function<void(const std::string& error)> failed;
};

enum class ExistingFile {
  Replace,   // a thumbnail: the new picture takes the old one's place
  KeepBoth,  // a photo: the new one gets a free name beside it ("name_2.jpg")
};

class Gallery {
 public:
  virtual ~Gallery() = default;

  // Creates missing folders. The success message names the file written.
  virtual void saveJpeg(const Image& image, const std::filesystem::path& file,
                        ExistingFile existing = ExistingFile::Replace) = 0;
  // A new file in the gallery's album folder, never over an existing one.
  virtual void saveToGallery(const Image& image, const std::string& album) = 0;
  // The same as PNG files, which keep the picture's transparency.
  virtual void savePng(const Image& image, const std::filesystem::path& file,
                       ExistingFile existing = ExistingFile::KeepBoth) = 0;
  virtual void savePngToGallery(const Image& image, const std::string& album) = 0;
  // Asks the media store to list a new file; nothing to do off Android.
  virtual void rescan(const std::filesystem::path& file) = 0;
  // Where the last successful save wrote, empty before.
  virtual const std::filesystem::path& lastSaved() const = 0;

  int addListener(GalleryListener listener);
  void removeListener(int id);

 protected:
  void fireSaved(const std::string& message);
  void fireFailed(const std::string& error);

 private:
  std::map<int, GalleryListener> listeners_;
  int nextId_ = 1;
};

}  // namespace eng
