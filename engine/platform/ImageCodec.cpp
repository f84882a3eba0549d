#include "engine/platform/ImageCodec.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace eng {

namespace {
void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}
}  // namespace

std::optional<Image> ImageCodec::load(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) {
    setError(error, "cannot open " + file.string());
    return std::nullopt;
  }
  // The whole file in one read, not a character at a time.
  std::streamoff size = in.tellg();
  std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
  in.seekg(0);
  if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    setError(error, "cannot read " + file.string());
    return std::nullopt;
  }
  return decode(bytes, error);
}

bool ImageCodec::savePng(const Image& image, const std::filesystem::path& file, std::string* error) {
  auto bytes = encodePng(image, error);
  return !bytes.empty() && writeFileAtomically(file, bytes, error);
}

bool ImageCodec::saveJpeg(const Image& image, const std::filesystem::path& file, int quality, std::string* error) {
  auto bytes = encodeJpeg(image, quality, error);
  return !bytes.empty() && writeFileAtomically(file, bytes, error);
}

bool writeFileAtomically(const std::filesystem::path& file, std::span<const uint8_t> bytes, std::string* error) {
  std::filesystem::path temp = file;
  temp += ".part" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      setError(error, "cannot write " + file.string() + ": " + std::strerror(errno));
      return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      setError(error, "cannot write " + file.string() + ": " + std::strerror(errno));
      out.close();
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    setError(error, "cannot write " + file.string() + ": " + ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace eng
