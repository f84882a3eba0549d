/*
 * Generates PNG pictures and a scene JSON in a temporary directory, then points an engine World at
 * that directory and loads the scene through the ordinary content path. The sizes, positions and
 * colours come from the same formulas as RawSdl2Load::draw, so a change to either side must be
 * made in both. Once constructed, the load is driven by frame(), which times one engine frame, and
 * by pixels(), which forces a redraw and captures it. Destruction drops the world first and then
 * deletes the files.
 */
#pragma once
// The synthetic frame load of bench/peers/load.md built as an engine scene (540 x 960, scale 1):
// the tile grid from the top-left corner, 40 alpha layers as sprites, 200 rectangles and 100
// labels on the canvas. The labels are the plain SDL2 program's own pictures (DejaVu Sans,
// SDL_ttf), so both draw the same picture and a ratio of their frames compares the same work.
#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstring>
#include <vector>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench/HeadlessScreen.hpp"
#include "bench/RawSdl2Load.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/ScreenDrawer.hpp"
#include "engine/ui/TextSystem.hpp"

namespace bench_support {

using namespace eng;

inline std::string num(float v) { return std::to_string(v); }

// A top-left placed UI rectangle in screen pixels (the canvas is 540 x 960 at scale 1).
inline std::string at(int x, int y, int w, int h) {
  // Screen y grows downwards while the anchored position grows upwards from the top edge, hence
  // the minus: y = 371 is written as -371.
  return R"("rect": {"anchor": [0, 1], "pivot": [0, 1], "pos": [)" + std::to_string(x) + ", " + std::to_string(-y) +
         R"(], "size": [)" + std::to_string(w) + ", " + std::to_string(h) + "]}";
}

struct SyntheticLoad {
  std::filesystem::path dir;
  std::unique_ptr<World> world;

  SyntheticLoad() {
    log::setEchoInfo(false);
    // The process id keeps concurrent runs apart. Two loads in one process would share this
    // directory, and the first destroyed would delete it for both, so keep one alive at a time.
    dir = std::filesystem::temp_directory_path() / ("vestora-load-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "content/scenes");
    // The key is both the path under generated/sprites and the sprite name in the JSON;
    // sprites.root below must point to the same folder.
    auto put = [&](const std::string& key, const Image& img) {
      auto file = dir / "generated/sprites" / (key + ".png");
      std::filesystem::create_directories(file.parent_path());
      codec().savePng(img, file);
    };
    Image tile;
    tile.width = tile.height = 64;
    tile.rgba.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        uint8_t* p = &tile.rgba[(y * 64 + x) * 4];
        // Only red reaches the clamp: from x = 54 on, 40 + 4 * 54 = 256 becomes 255, while green
        // peaks at 186 and blue at 121.
        p[0] = static_cast<uint8_t>(std::min(255, 40 + 4 * x));
        p[1] = static_cast<uint8_t>(std::min(255, 60 + 2 * y));
        p[2] = static_cast<uint8_t>(std::min(255, 90 + ((x ^ y) & 31)));
        p[3] = 255;
      }
    put("load/tile", tile);
    std::string layers;
    for (int i = 0; i < 40; ++i) {
      int w = 100 + (i % 5) * 60, h = 100 + (i % 7) * 80;
      Image l;
      l.width = w;
      l.height = h;
      // Starts fully transparent, so the pixels skipped outside the ellipse keep alpha 0.
      l.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
      double hw = w / 2.0, hh = h / 2.0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // Tests pixel centres, scaled so the ellipse has radius 1: with w = h = 100 the corner
          // pixel gives 0.99² + 0.99² = 1.96 and is left out.
          double dx = (x + 0.5 - hw) / hw, dy = (y + 0.5 - hh) / hh;
          if (dx * dx + dy * dy > 1.0) continue;
          uint8_t* p = &l.rgba[(static_cast<size_t>(y) * w + x) * 4];
          p[0] = static_cast<uint8_t>((i * 53) % 256);
          p[1] = static_cast<uint8_t>((i * 97) % 256);
          p[2] = static_cast<uint8_t>((i * 151) % 256);
          p[3] = 255;
        }
      put("load/l" + std::to_string(i), l);
      // The camera shows 9.6 units over 960 pixels, so 100 pixels make a unit, with the origin at
      // pixel (270, 480). Layer 0 has its centre at (170, 150), which becomes (-1, 3.3). Sorting
      // orders start at 1 and follow i, keeping the overlaps in the plain program's order.
      float px = 120 + (i % 3) * 10 + w / 2.0f, py = 100 + (i % 4) * 20 + h / 2.0f;  // the layer's centre on screen
      layers += std::string(i ? "," : "") + R"({"name": "L)" + std::to_string(i) + R"(", "position": [)" + num((px - 270) / 100) +
                ", " + num((480 - py) / 100) + R"(, 0], "components": [{"type": "SpriteRenderer", "sprite": "load/l)" +
                std::to_string(i) + R"(", "sortingOrder": )" + std::to_string(i + 1) + "}]}";
    }
    std::string ui;
    for (int j = 0; j < 200; ++j) {
      char colour[8];
      std::snprintf(colour, sizeof colour, "%02X%02X%02X", (j * 29) % 256, (j * 71) % 256, (j * 113) % 256);
      ui += std::string(j ? "," : "") + R"({"name": "R)" + std::to_string(j) + R"(", )" + at((j * 37) % 500, (j * 53) % 920, 40, 40) +
            R"(, "components": [{"type": "Image", "color": ")" + colour + R"("}]})";
    }
    // The labels: the plain program's pictures of them, at their own size.
    std::vector<SDL_Surface*> labels = RawSdl2Load::LabelSurfaces();
    for (int k = 0; k < static_cast<int>(labels.size()); ++k) {
      // ABGR8888 is R, G, B, A in memory on a little-endian machine, the byte order Image holds.
      // Rows are copied singly because the surface's pitch may be wider than w * 4.
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(labels[k], SDL_PIXELFORMAT_ABGR8888, 0);
      Image img;
      img.width = rgba->w;
      img.height = rgba->h;
      img.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
      for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&img.rgba[static_cast<size_t>(y) * rgba->w * 4], static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch, rgba->w * 4);
      put("load/t" + std::to_string(k), img);
      // The leading comma is unconditional because the 200 rectangles already stand before the
      // labels in the list.
      ui += R"(, {"name": "T)" + std::to_string(k) + R"(", )" + at(10 + (k % 4) * 130, 10 + (k / 4) * 37, rgba->w, rgba->h) +
            R"(, "components": [{"type": "Image", "sprite": "load/t)" + std::to_string(k) + R"("}]})";
      SDL_FreeSurface(rgba);
      SDL_FreeSurface(labels[k]);
    }
    // The temporary stream closes at the end of this statement, so the file is complete before
    // LoadSceneNow reads it. The background is 9 x 15 tiles, 576 x 960 pixels; its centre at x =
    // 288 lies 18 pixels right of the screen's, hence 0.18.
    std::ofstream(dir / "content/scenes/Load.json") << R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 4.8, "backgroundColor": "000000"}]},
      {"name": "Bg", "position": [0.18, 0, 0], "components": [{"type": "SpriteRenderer", "sprite": "load/tile", "drawMode": "tiled", "size": [5.76, 9.6]}]},
      )" + layers + R"(,
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "referenceResolution": [540, 960], "matchWidthOrHeight": 0.5}],
       "children": [)" + ui + "]}]}";
    world = std::make_unique<World>();
    world->contentDir = dir / "content";
    world->generatedDir = dir / "generated";
    Graphics& g = Graphics::of(*world);
    g.sprites.root = world->generatedDir / "sprites";
    g.renderer = &backend().renderer();
    g.codec = &codec();
    InstallInput(*world);
    ui::InstallEventSystem(*world);
    ui::InstallScreenDrawer(*world);
    if (!world->scenes().LoadSceneNow("Load")) std::fprintf(stderr, "the load scene did not load\n");
    for (int i = 0; i < 5; ++i) frame();
  }
  ~SyntheticLoad() {
    // Reached through the world, so this has to come before the reset.
    ui::TextSystem::of(*world).setRenderer(nullptr);
    world.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // The frame as drawn, RGBA row by row from the top.
  std::vector<uint8_t> pixels() {
    // An unchanged scene may otherwise skip drawing; the result is empty when the capture fails.
    Graphics::of(*world).forceRedraw = true;
    frame();
    auto img = ui::CaptureScreen(*world);
    return img ? img->rgba : std::vector<uint8_t>{};
  }
  double frame() {
    auto t0 = std::chrono::steady_clock::now();
    backend().newFrame(*world);
    world->Frame(1.0 / 60.0);
    // A frame that drew nothing is not presented, so its time covers only the engine's update.
    if (Graphics::of(*world).drewThisFrame) backend().present();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
};

}  // namespace bench_support
