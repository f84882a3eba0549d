#pragma once
// PNG and JPEG to and from eng::Image. Failures give an empty result and a reason.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/Image.hpp"

namespace eng {

class ImageCodec {
 public:
  virtual ~ImageCodec() = default;

  // PNG or JPEG (told apart by content). Pictures wider or taller than kMaxSide are refused.
  virtual std::optional<Image> decode(std::span<const uint8_t> bytes, std::string* error = nullptr) = 0;
  std::optional<Image> load(const std::filesystem::path& file, std::string* error = nullptr);

  // Empty after a failure. JPEG drops alpha; quality runs from 1 to 100.
  virtual std::vector<uint8_t> encodePng(const Image& image, std::string* error = nullptr) = 0;
  virtual std::vector<uint8_t> encodeJpeg(const Image& image, int quality, std::string* error = nullptr) = 0;

  // Writes beside the target first and renames, so a crash never leaves half a picture.
  bool savePng(const Image& image, const std::filesystem::path& file, std::string* error = nullptr);
  bool saveJpeg(const Image& image, const std::filesystem::path& file, int quality, std::string* error = nullptr);

  static constexpr int kMaxSide = 16384;
};

// Writes bytes to file through a temporary file beside it and a rename.
bool writeFileAtomically(const std::filesystem::path& file, std::span<const uint8_t> bytes, std::string* error);
// The whole file in one read; false with a reason.
bool readWholeFile(const std::filesystem::path& file, std::vector<uint8_t>& bytes, std::string* error);

}  // namespace eng
