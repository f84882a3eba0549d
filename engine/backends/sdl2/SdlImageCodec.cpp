/*
 * Converts between PNG or JPEG bytes and Image through SDL_image, without touching the disk.
 * Decoding loads a surface, checks its size, converts it to RGBA and copies the rows out. Encoding
 * goes the other way: encode() wraps the image's pixels as a surface and lets a writer send its
 * output through a VectorSink into a byte vector. Failures come back as an empty result, with a
 * reason if the caller passed an error string.
 */
#include "engine/backends/sdl2/SdlImageCodec.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace eng {
namespace {

void setError(std::string* error, std::string text) {
  // Callers may pass null when they do not want the reason.
  if (error) *error = std::move(text);
}

// An SDL_RWops that appends to a byte vector, so encoders write straight into memory.
struct VectorSink {
  std::vector<uint8_t>* out;
  size_t pos = 0;
};

Sint64 sinkSize(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<VectorSink*>(rw->hidden.unknown.data1)->out->size()); }
Sint64 sinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  auto* s = static_cast<VectorSink*>(rw->hidden.unknown.data1);
  Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(s->pos) : static_cast<Sint64>(s->out->size());
  Sint64 to = base + offset;
  // A target before the start is refused and the position stays put. Seeking past the end is
  // allowed; the next write fills the gap with zeros.
  if (to < 0) return -1;
  s->pos = static_cast<size_t>(to);
  return to;
}
// The sink is write-only, so a read reports nothing read.
size_t sinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t sinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  auto* s = static_cast<VectorSink*>(rw->hidden.unknown.data1);
  size_t n = size * count;
  // Grows only when the write passes the end, so an encoder can seek back and patch earlier bytes.
  // With 100 bytes and position 96, writing 8 grows the vector to 104.
  if (s->out->size() < s->pos + n) s->out->resize(s->pos + n);
  std::memcpy(s->out->data() + s->pos, data, n);
  s->pos += n;
  return count;
}
int sinkClose(SDL_RWops* rw) {
  // Frees just the SDL handle; the sink and its vector belong to encode().
  SDL_FreeRW(rw);
  return 0;
}

SDL_RWops* openSink(VectorSink& sink) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->size = sinkSize;
  rw->seek = sinkSeek;
  rw->read = sinkRead;
  rw->write = sinkWrite;
  rw->close = sinkClose;
  rw->type = SDL_RWOPS_UNKNOWN;
  // Stores the address of the caller's sink, which must stay alive until the handle is closed.
  rw->hidden.unknown.data1 = &sink;
  return rw;
}

// The image as an SDL surface over its own pixels (no copy).
SDL_Surface* wrap(const Image& image) {
  // SDL asks for a writable pointer, hence the cast. The surface borrows the pixels, so the image
  // must outlive it and must not be resized meanwhile.
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height, 32,
                                            image.width * 4, SDL_PIXELFORMAT_RGBA32);
}

}  // namespace

void StartImageDecoders() {
  static std::once_flag once;
  // Runs once per process even when several threads arrive together; later calls cost almost
  // nothing.
  std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

SDL_Surface* LoadPictureSurface(std::span<const uint8_t> bytes, std::string* error) {
  StartImageDecoders();
  if (bytes.empty()) {
    setError(error, "no picture data");
    return nullptr;
  }
  // SDL takes the length as an int, so a larger size is capped rather than wrapped to a negative
  // number.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(std::min<size_t>(bytes.size(), INT32_MAX)));
  // The 1 makes SDL_image close the stream, whether loading succeeds or fails.
  SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!loaded) {
    setError(error, std::string("not a PNG or JPEG picture: ") + IMG_GetError());
    return nullptr;
  }
  if (loaded->w <= 0 || loaded->h <= 0 || loaded->w > ImageCodec::kMaxSide || loaded->h > ImageCodec::kMaxSide) {
    setError(error, "picture of " + std::to_string(loaded->w) + " x " + std::to_string(loaded->h) + " is too large");
    SDL_FreeSurface(loaded);
    return nullptr;
  }
  // The caller owns the surface and must free it.
  return loaded;
}

namespace {

class SdlImageCodec final : public ImageCodec {
 public:
  SdlImageCodec() { StartImageDecoders(); }

  std::optional<Image> decode(std::span<const uint8_t> bytes, std::string* error) override {
    SDL_Surface* loaded = LoadPictureSurface(bytes, error);
    if (!loaded) return std::nullopt;
    // RGBA32 means the bytes lie in memory as R, G, B, A on any byte order, which is the layout
    // Image is filled with. The source is freed before the result is checked, so a failed
    // conversion leaks nothing.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
      setError(error, std::string("cannot convert picture: ") + SDL_GetError());
      return std::nullopt;
    }
    Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    SDL_LockSurface(rgba);
    // Rows are copied one at a time because the surface may pad them: its pitch can exceed width *
    // 4, while the image is packed tight.
    for (int y = 0; y < image.height; ++y)
      std::memcpy(image.rgba.data() + static_cast<size_t>(y) * image.width * 4,
                  static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                  static_cast<size_t>(image.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
  }

  std::vector<uint8_t> encodePng(const Image& image, std::string* error) override {
    // The 0 leaves the stream open, because encode() closes it for both formats.
    return encode(image, error, [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 0); });
  }

  std::vector<uint8_t> encodeJpeg(const Image& image, int quality, std::string* error) override {
    quality = std::clamp(quality, 1, 100);
    return encode(image, error, [quality](SDL_Surface* s, SDL_RWops* rw) {
      // The JPEG writer wants plain RGB; alpha has no meaning in a photo.
      SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
      // Passes the failure on as a non-zero result, which encode() turns into an error.
      if (!rgb) return -1;
      int rc = IMG_SaveJPG_RW(rgb, rw, 0, quality);
      SDL_FreeSurface(rgb);
      return rc;
    });
  }

 private:
  // Shared by both formats: checks the picture, runs the writer and cleans up after any step that
  // failed. A step that could not start leaves rc at -1.
  template <class Writer>
  std::vector<uint8_t> encode(const Image& image, std::string* error, Writer write) {
    std::vector<uint8_t> out;
    if (!image.valid() || image.width > kMaxSide || image.height > kMaxSide) {
      setError(error, "not a valid picture (" + std::to_string(image.width) + " x " + std::to_string(image.height) + ")");
      return out;
    }
    SDL_Surface* surface = wrap(image);
    VectorSink sink{&out};
    SDL_RWops* rw = surface ? openSink(sink) : nullptr;
    int rc = rw ? write(surface, rw) : -1;
    if (rw) SDL_RWclose(rw);
    // Frees the surface header alone; the pixels still belong to the image.
    if (surface) SDL_FreeSurface(surface);
    // A writer that claims success but produced no bytes counts as failed. Partial output is
    // cleared, so an empty vector reliably means failure.
    if (rc != 0 || out.empty()) {
      setError(error, std::string("cannot encode picture: ") + IMG_GetError());
      out.clear();
    }
    return out;
  }
};

}  // namespace

std::unique_ptr<ImageCodec> createSdlImageCodec() { return std::make_unique<SdlImageCodec>(); }

}  // namespace eng
