/*
 * Hands picture files to the page's decoding pool and collects the pixels by ticket. start() gives
 * a ticket, take() is polled with it while it answers Busy, and cancel() gives it up early. Done
 * and Failed both end the ticket on the page, so it is not to be used again.
 */
#include "engine/backends/web/WebPictures.hpp"

#include <emscripten.h>

#include "engine/platform/ImageCodec.hpp"

namespace eng::web {

namespace {

// The loader's pool (page/loader.js, Module.vestoraPictures); tickets start at 1.
EM_JS(int, web_pictures_start, (const char* path), {
  var p = Module.vestoraPictures;
  return p ? p.start(UTF8ToString(path)) : 0;
});
// 0 busy, 1 done (its size and whether every pixel is opaque written out), 2 failed.
EM_JS(int, web_pictures_state, (int ticket, int* size), {
  var p = Module.vestoraPictures;
  var r = p ? p.state(ticket) : null;
  if (!r) return 2;
  if (r.busy) return 0;
  if (r.error) return 2;
  HEAP32[size >> 2] = r.w;
  HEAP32[(size >> 2) + 1] = r.h;
  HEAP32[(size >> 2) + 2] = r.opaque ? 1 : 0;
  return 1;
});
// Copies a finished picture's pixels (w * h * 4 bytes) and ends the ticket.
EM_JS(void, web_pictures_copy, (int ticket, uint8_t* out), {
  var r = Module.vestoraPictures.state(ticket);
  HEAPU8.set(new Uint8Array(r.pixels), out);
  Module.vestoraPictures.end(ticket);
});
EM_JS(void, web_pictures_end, (int ticket), {
  var p = Module.vestoraPictures;
  if (p) p.end(ticket);
});

class PageWorkers final : public PictureWorkers {
 public:
  // take() copies the page's bytes without reordering them, so the renderer has to use this same
  // layout.
  bool suits(const Renderer& renderer) const override { return renderer.pictureLayout() == PixelLayout::Bgra; }
  // 0 means the page did not take the file: it has no pool, or its pool gave no positive ticket.
  uint32_t start(const std::filesystem::path& file) override {
    int t = web_pictures_start(file.c_str());
    return t > 0 ? static_cast<uint32_t>(t) : 0;
  }
  State take(uint32_t ticket, DecodedPicture& out) override {
    int size[3] = {0, 0, 0};
    switch (web_pictures_state(static_cast<int>(ticket), size)) {
      case 0:
        return State::Busy;
      case 1:
        break;
      default:
        web_pictures_end(static_cast<int>(ticket));
        return State::Failed;
    }
    // Checked before the size is used, so that one out of range never reaches the allocation
    // below.
    if (size[0] <= 0 || size[1] <= 0 || size[0] > ImageCodec::kMaxSide || size[1] > ImageCodec::kMaxSide) {
      web_pictures_end(static_cast<int>(ticket));
      return State::Failed;
    }
    out.width = size[0];
    out.height = size[1];
    out.opaque = size[2] != 0;
    // Four bytes a pixel, so 2 by 3 takes 24. The buffer needs its full size before the copy,
    // which writes straight into it and then ends the ticket.
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    web_pictures_copy(static_cast<int>(ticket), out.pixels.data());
    return State::Done;
  }
  void cancel(uint32_t ticket) override { web_pictures_end(static_cast<int>(ticket)); }
};

}  // namespace

std::unique_ptr<PictureWorkers> CreatePictureWorkers() { return std::make_unique<PageWorkers>(); }

}  // namespace eng::web
