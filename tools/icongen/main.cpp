// Renders the program's icon: one SVG drawn at each size the hicolor theme and a phone's home
// screen ask for, as PNG files <out>/<size>/vestora.png; with --maskable COLOUR also
// <out>/maskable/vestora.png, 512 pixels: the icon inside the middle four fifths of a square of
// that colour, which a phone may cut to any shape (a circle, a squircle) without cutting the icon.
//   vestora_icongen --svg content/desktop/vestora.svg --out build/generated/icons 48 128 256 --maskable '#F9C4D2' 
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  fs::path svg, out;
  std::vector<int> sizes;
  std::string maskable;  // #RRGGBB
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--svg") && i + 1 < argc) svg = argv[++i];
    else if (!std::strcmp(argv[i], "--out") && i + 1 < argc) out = argv[++i];
    else if (!std::strcmp(argv[i], "--maskable") && i + 1 < argc) maskable = argv[++i];
    else if (int n = std::atoi(argv[i]); n >= 16 && n <= 1024) sizes.push_back(n);
    else {
      std::fprintf(stderr, "icongen: unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  if (svg.empty() || out.empty() || sizes.empty()) {
    std::fprintf(stderr, "usage: vestora_icongen --svg FILE --out DIR SIZE...\n");
    return 2;
  }
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(svg.c_str(), &error);
  if (!handle) {
    std::fprintf(stderr, "icongen: error: %s: %s\n", svg.c_str(), error ? error->message : "not an SVG");
    return 1;
  }
  int status = 0;
  for (int size : sizes) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, double(size), double(size)};
    bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    fs::path file = out / std::to_string(size) / "vestora.png";
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (!drawn || cairo_surface_write_to_png(surface, file.c_str()) != CAIRO_STATUS_SUCCESS) {
      std::fprintf(stderr, "icongen: error: cannot write %s%s%s\n", file.c_str(), error ? ": " : "",
                   error ? error->message : "");
      status = 1;
    }
    cairo_surface_destroy(surface);
  }
  if (!maskable.empty()) {
    unsigned rgb = 0;
    if (maskable.size() != 7 || maskable[0] != '#' || std::sscanf(maskable.c_str() + 1, "%6x", &rgb) != 1) {
      std::fprintf(stderr, "icongen: error: --maskable takes a colour as #RRGGBB, not %s\n", maskable.c_str());
      g_object_unref(handle);
      return 2;
    }
    constexpr int kSize = 512;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0);
    cairo_paint(cr);
    const double inner = kSize * 0.72, at = (kSize - inner) / 2;  // inside the safe circle of 80%
    RsvgRectangle viewport{at, at, inner, inner};
    bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    fs::path file = out / "maskable" / "vestora.png";
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (!drawn || cairo_surface_write_to_png(surface, file.c_str()) != CAIRO_STATUS_SUCCESS) {
      std::fprintf(stderr, "icongen: error: cannot write %s\n", file.c_str());
      status = 1;
    }
    cairo_surface_destroy(surface);
  }
  g_object_unref(handle);
  return status;
}
