#include "engine/backends/desktop/FolderGallery.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/core/Log.hpp"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Takes a free name for good: O_EXCL makes two savers in the same second pick different ones.
bool claim(const fs::path& file) {
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  // freeName() reads errno after a failed claim, so nothing that could change it may run before
  // this return.
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// Local time in whole seconds, such as 20250309_140507. Two saves within one second get the same
// stamp, so it is freeName() that keeps them apart.
std::string localStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d_%H%M%S", &tm);
  return buf;
}

// Keeps an album exactly one folder below the pictures folder: "..", "a/b" or an absolute path
// would lead elsewhere, and a zero byte would cut the name short in system calls.
bool plainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

class FolderGallery final : public Gallery {
 public:
  FolderGallery(ImageCodec& codec, fs::path pictures, int quality, std::function<void(const fs::path&)> delivered)
      : codec_(codec), pictures_(std::move(pictures)), quality_(quality), delivered_(std::move(delivered)) {}

  void saveJpeg(const Image& image, const fs::path& file, ExistingFile existing) override { toFile(image, file, existing, false); }
  void savePng(const Image& image, const fs::path& file, ExistingFile existing) override { toFile(image, file, existing, true); }

  void saveToGallery(const Image& image, const std::string& album) override { intoAlbum(image, album, false); }
  void savePngToGallery(const Image& image, const std::string& album) override { intoAlbum(image, album, true); }

  void rescan(const fs::path& file) override {
    log::info("gallery", "media rescan of ", file.string(), ": nothing to do on this host");
  }

  const fs::path& lastSaved() const override { return last_; }

 private:
  void toFile(const Image& image, const fs::path& file, ExistingFile existing, bool png) {
    fs::path written;
    std::string error;
    if (!write(image, file, existing, png, written, error)) return fail(error);
    succeed(written, "Saved " + written.string());
  }

  void intoAlbum(const Image& image, const std::string& album, bool png) {
    if (!plainName(album)) return fail("bad album name '" + album + "'");
    fs::path folder = pictures_ / album;
    fs::path written;
    std::string error;
    const fs::path name = album + "_" + localStamp() + (png ? ".png" : ".jpg");
    if (!write(image, folder / name, ExistingFile::KeepBoth, png, written, error)) return fail(error);
    if (delivered_) delivered_(written);
    succeed(written, "Saved to " + folder.string());
  }

  bool write(const Image& image, const fs::path& file, ExistingFile existing, bool png, fs::path& written,
             std::string& error) {
    if (!image.valid()) {
      error = "no picture to save";
      return false;
    }
    if (file.filename().empty()) {
      error = "no file name in " + file.string();
      return false;
    }
    std::error_code ec;
    if (file.has_parent_path()) {
      fs::create_directories(file.parent_path(), ec);
      if (ec || !fs::is_directory(file.parent_path())) {
        error = "cannot make folder " + file.parent_path().string() + ": " + (ec ? ec.message() : "not a folder");
        return false;
      }
    }
    auto bytes = png ? codec_.encodePng(image, &error) : codec_.encodeJpeg(image, quality_, &error);
    if (bytes.empty()) return false;
    if (existing == ExistingFile::KeepBoth) return writeBeside(bytes, file, written, error);
    if (!writeFileAtomically(file, bytes, &error)) return false;
    written = file;
    return true;
  }

  // A new picture beside the ones there: written whole under a hidden name in the same folder,
  // then linked under the first free name (a link to a taken name fails, so two saves never
  // share one), then the hidden name goes. A save killed on the way leaves no empty or half
  // picture in the album, only a hidden file the next save clears away. A file system without
  // links gets the name claimed first and the picture renamed over it.
  bool writeBeside(const std::vector<uint8_t>& bytes, const fs::path& file, fs::path& written, std::string& error) {
    std::error_code ec;
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const std::string hiddenPrefix = ".vestora-saving-";
    for (const auto& entry : fs::directory_iterator(folder, ec))  // left by a save that was killed
      if (entry.path().filename().string().rfind(hiddenPrefix, 0) == 0) fs::remove(entry.path(), ec);
    const fs::path hidden = folder / (hiddenPrefix + std::to_string(::getpid()) + "-" + file.filename().string());
    if (!writeFileAtomically(hidden, bytes, &error)) return false;
    fs::path stem = file.stem(), ext = file.extension();
    for (int n = 1; n < 10000; ++n) {
      fs::path candidate = n == 1 ? file : file.parent_path() / (stem.string() + "_" + std::to_string(n) + ext.string());
      if (::link(hidden.c_str(), candidate.c_str()) == 0) {
        fs::remove(hidden, ec);
        written = candidate;
        return true;
      }
      if (errno == EEXIST) continue;
      // No links here: claim the name, then move the picture onto it.
      if (!claim(candidate)) {
        if (errno == EEXIST) continue;
        break;
      }
      fs::rename(hidden, candidate, ec);
      if (ec) {
        fs::remove(candidate, ec);
        break;
      }
      written = candidate;
      return true;
    }
    fs::remove(hidden, ec);
    error = "no free file name beside " + file.string();
    return false;
  }

  void succeed(const fs::path& written, const std::string& message) {
    // Set before fireSaved(), so whatever that call runs already sees the new path.
    last_ = written;
    log::info("gallery", "saved ", written.string());
    fireSaved(message);
  }

  void fail(const std::string& error) {
    log::warn("gallery", "save failed: ", error);
    fireFailed(error);
  }

  ImageCodec& codec_;
  fs::path pictures_;
  int quality_;
  std::function<void(const fs::path&)> delivered_;
  fs::path last_;
};

}  // namespace

std::unique_ptr<Gallery> createFolderGallery(ImageCodec& codec, fs::path picturesDir, int jpegQuality,
                                             std::function<void(const fs::path&)> delivered) {
  return std::make_unique<FolderGallery>(codec, std::move(picturesDir), jpegQuality, std::move(delivered));
}

}  // namespace eng
