/*
 * Moves pictures between files and memory, leaving the format work to the virtual decode and
 * encode calls. Loading reads the whole file and decodes it; saving encodes first and touches the
 * disk only if that gave bytes. Each step reports its failure through the same optional error
 * text.
 */
#include "engine/platform/ImageCodec.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace eng {

namespace {
void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}
}  // namespace

std::optional<Image> ImageCodec::load(const std::filesystem::path& file, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!readWholeFile(file, bytes, error)) return std::nullopt;
  return decode(bytes, error);
}

bool readWholeFile(const std::filesystem::path& file, std::vector<uint8_t>& bytes, std::string* error) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) {
    setError(error, "cannot open " + file.string());
    return false;
  }
  // The size is asked for up front so one fread can fill the buffer; a file that shrank meanwhile
  // gives a short count and fails. An empty file succeeds with no bytes.
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  bool ok = !ec;
  if (ok) {
    bytes.resize(static_cast<size_t>(size));
    ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
  }
  std::fclose(f);
  if (!ok) setError(error, "cannot read " + file.string());
  return ok;
}

bool ImageCodec::savePng(const Image& image, const std::filesystem::path& file, std::string* error) {
  auto bytes = encodePng(image, error);
  // Empty bytes mean encoding failed and has set the reason, so an existing file stays untouched.
  return !bytes.empty() && writeFileAtomically(file, bytes, error);
}

bool ImageCodec::saveJpeg(const Image& image, const std::filesystem::path& file, int quality, std::string* error) {
  auto bytes = encodeJpeg(image, quality, error);
  return !bytes.empty() && writeFileAtomically(file, bytes, error);
}

bool writeFileAtomically(const std::filesystem::path& file, std::span<const uint8_t> bytes, std::string* error) {
  // Staying in the target's folder keeps the rename within one file system; the process id keeps
  // two processes from sharing a temporary file.
  std::filesystem::path temp = file;
  temp += ".part" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      setError(error, "cannot write " + file.string() + ": " + std::strerror(errno));
      return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing brings out a late write error, such as a full disk, before the rename can replace
    // the old file.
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
    // This reuses ec, so the message has to be built before it.
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace eng
