// Drawing a dressing-room-like portrait screen headless at 540 x 960 with the software
// renderer: 40 character layers over a tiled background, and 300 UI widgets (100 of them texts).
//   BM_FrameRedrawn   every frame drawn again (the screen was exposed): the cost of a moving screen
//   BM_FrameScrolling a list scrolls a little each frame
//   BM_FrameStill     nothing changes: the frame is recorded, compared and not drawn
// Each reports the median frame in milliseconds as median_ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench/HeadlessScreen.hpp"
#include "engine/app/Backend.hpp"
#include "engine/backends/sdl2/SdlBackend.hpp"
#include "engine/backends/sdl2/SdlImageCodec.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/ScreenDrawer.hpp"
#include "engine/ui/TextSystem.hpp"

namespace {

using namespace eng;

using bench_support::backend;
using bench_support::codec;

// A soft-edged blob so blending does real work.
Image blob(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  // Pixel centres are mapped to -1..1 on both axes, so d is the squared distance from the centre
  // of an ellipse that touches the picture's edges. Alpha is 255 up to d = 0.8, falls in a
  // straight line to 0 at d = 1, and stays 0 in the corners; d = 0.9 gives about 127.
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float dx = (x + 0.5f) / w * 2 - 1, dy = (y + 0.5f) / h * 2 - 1;
      float d = dx * dx + dy * dy;
      uint8_t a = d >= 1 ? 0 : d > 0.8f ? static_cast<uint8_t>((1 - d) / 0.2f * 255) : 255;
      uint8_t* p = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = r;
      // Integer division turns the row into a green ramp of 0 to 39 from top to bottom: in a
      // picture 256 high, row 128 adds 20.
      p[1] = static_cast<uint8_t>(g + (y * 40 / h));
      p[2] = b;
      p[3] = a;
    }
  return img;
}

// Owns a temporary content folder and the world that loads from it. The constructor writes the
// pictures and the scene, wires the world to the shared backend and runs a few frames, so a caller
// starts with a warm screen; the destructor undoes this in reverse order.
struct Stage {
  std::filesystem::path dir;
  std::unique_ptr<World> world;

  Stage() {
    // The process id keeps two runs at the same time out of each other's files. Within one process
    // the name repeats, so two stages must not be alive together.
    dir = std::filesystem::temp_directory_path() / ("vestora-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "content/scenes");
    // A key may hold a slash, as "body/l7" does, so the folder above the file is made before the
    // picture is saved.
    auto put = [&](const std::string& key, const Image& img) {
      auto file = dir / "generated/sprites" / (key + ".png");
      std::filesystem::create_directories(file.parent_path());
      codec().savePng(img, file);
    };
    put("bg/pattern", blob(256, 256, 250, 210, 200));
    // Character layers at their art size (100 pixels a unit), drawn at half size on this screen.
    struct L {
      int w, h;
      float x, y;
    } sizes[] = {{420, 900, 0, 0}, {380, 520, 0, 1.5f}, {300, 300, 0, 5.2f}, {500, 700, 0, 1.2f}, {120, 60, -0.6f, 5.3f},
                 {120, 60, 0.6f, 5.3f}, {160, 80, 0, 4.6f}, {520, 600, 0, 6.0f}, {200, 200, 1.5f, 3.0f}, {260, 500, 0, -2.6f}};
    std::string layers;
    for (int i = 0; i < 40; ++i) {
      // The ten shapes are used four times over, but each layer gets its own key and colour and so
      // its own picture file. Every further round moves right by 0.05: layer 23 takes shape 3 and
      // lands at x = 0.10, y = 0.2.
      const L& l = sizes[i % 10];
      std::string key = "body/l" + std::to_string(i);
      put(key, blob(l.w, l.h, static_cast<uint8_t>(60 + i * 4), 120, static_cast<uint8_t>(200 - i * 3)));
      // Each entry starts with ", ", and the first two characters are cut off again where the
      // scene is written.
      layers += R"(, {"name": "L)" + std::to_string(i) + R"(", "position": [)" + std::to_string(l.x + (i / 10) * 0.05f) + ", " +
                std::to_string(l.y - 1) + R"(], "components": [{"type": "SpriteRenderer", "sprite": ")" + key +
                R"(", "sortingOrder": )" + std::to_string(i) + "}]}";
    }
    put("ui/frame", blob(96, 96, 255, 255, 255));
    // This must come after "ui/frame" is saved: that call makes the ui folder, and an ofstream
    // makes no folders of its own.
    std::ofstream(dir / "generated/sprites/ui/_sprites.json") << R"({"frame": {"border": [24, 24, 24, 24]}})";
    put("ui/icon", blob(64, 64, 240, 120, 90));
    // 300 widgets: 16 tabs (image + text), a grid of 60 cells (frame + icon + price text),
    // a header (image + 4 texts), 20 side buttons (image only) ... 100 texts in all.
    std::string ui;
    auto add = [&](const std::string& s) { ui += (ui.empty() ? "" : ",") + s; };
    // These totals are kept by hand beside the JSON, and the loop that fills up to 300 widgets
    // trusts them. Whoever adds or removes a widget above that loop must change the sums too.
    int texts = 0, widgets = 0;
    add(R"({"name": "Header", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 160]},
            "components": [{"type": "Image", "color": "8E6CCF"}], "children": [
            {"name": "Coins", "rect": {"anchor": [0, 0.5], "pos": [200, 0], "size": [300, 80]}, "components": [{"type": "Text", "text": "1.234M", "fontSize": 44}]},
            {"name": "Jewels", "rect": {"anchor": [0.5, 0.5], "size": [300, 80]}, "components": [{"type": "Text", "text": "12,345", "fontSize": 44}]},
            {"name": "Pass", "rect": {"anchor": [1, 0.5], "pos": [-200, 0], "size": [300, 80]}, "components": [{"type": "Text", "text": "12.3K", "fontSize": 44}]},
            {"name": "Title", "rect": {"anchor": [0.5, 0], "size": [600, 50]}, "components": [{"type": "Text", "text": "코디하기", "fontSize": 36}]}]})");
    texts += 4;
    widgets += 5;
    std::string tabs;
    for (int i = 0; i < 16; ++i) {
      tabs += std::string(i ? "," : "") + R"({"name": "Tab)" + std::to_string(i) + R"(", "components": [{"type": "Image", "sprite": "ui/frame", "imageType": "Sliced"}, {"type": "Button"}],
               "children": [{"name": "Label", "components": [{"type": "Text", "text": "Tab )" + std::to_string(i + 1) +
              R"(", "fontSize": 30, "alignment": "MiddleCenter", "color": "333333"}]}]})";
      texts += 1;
      widgets += 2;
    }
    // Sixteen tabs in eight columns make two rows. The grid object itself is left out of the
    // widget count.
    add(R"({"name": "Tabs", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "pos": [0, -170], "size": [0, 200]},
            "components": [{"type": "GridLayoutGroup", "cellSize": [128, 90], "spacing": [6, 6], "padding": [10, 10, 5, 5],
                            "constraint": "FixedColumnCount", "constraintCount": 8}], "children": [)" + tabs + "]}");
    std::string cells;
    for (int i = 0; i < 60; ++i) {
      cells += std::string(i ? "," : "") + R"({"name": "Item)" + std::to_string(i) + R"(", "components": [{"type": "Image", "sprite": "ui/frame", "imageType": "Sliced"}, {"type": "Button"}],
               "children": [{"name": "Icon", "rect": {"anchor": [0.5, 0.6], "size": [90, 90]}, "components": [{"type": "Image", "sprite": "ui/icon"}]},
                            {"name": "Price", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0.3], "size": [0, 0]},
                             "components": [{"type": "Text", "text": ")" + std::to_string(100 * (i + 1)) +
               R"(", "fontSize": 28, "alignment": "MiddleCenter", "color": "444444"}]}]})";
      texts += 1;
      widgets += 3;
    }
    // The content height follows from the cells: 60 in 5 columns are 12 rows, and 12 * 170 + 11 *
    // 16 + 24 of padding is 2240. The list shows 640 of that, so 1600 can be scrolled. A different
    // cell count or size needs a new height, and the names here form the path that the scrolling
    // benchmark looks up.
    add(R"({"name": "List", "rect": {"anchor": [0.5, 0], "pivot": [0.5, 0], "pos": [0, 20], "size": [1040, 640]},
            "components": [{"type": "Image", "color": "FFFFFF90"}, {"type": "RectMask"},
                           {"type": "ScrollRect", "content": "Canvas/List/Content", "inertia": false}],
            "children": [{"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 2240]},
              "components": [{"type": "GridLayoutGroup", "cellSize": [190, 170], "spacing": [16, 16], "padding": [12, 12, 12, 12],
                             "constraint": "FixedColumnCount", "constraintCount": 5}], "children": [)" + cells + "]}]}");
    widgets += 2;
    // The rest: side buttons with labels, and badges, up to 300 widgets and 100 texts.
    int side = 0;
    // The loop starts at 219 widgets and 80 texts. Twenty buttons with a label bring that to 259
    // and 100, then 41 without a label end exactly at 300.
    while (widgets < 300) {
      bool withText = texts < 100;
      // Even numbers go to the left edge and odd ones to the right, a pair sharing a height:
      // button 5 sits on the right at 500 - 2 * 40 = 420.
      add(R"({"name": "Side)" + std::to_string(side) + R"(", "rect": {"anchor": [)" + (side % 2 ? "1" : "0") +
          R"(, 0.5], "pos": [)" + (side % 2 ? "-70" : "70") + ", " + std::to_string(500 - (side / 2) * 40) +
          R"(], "size": [110, 36]}, "components": [{"type": "Image", "color": "FFFFFFC0"}])" +
          (withText ? R"(, "children": [{"name": "T", "components": [{"type": "Text", "text": "New )" + std::to_string(side) +
                          R"(", "fontSize": 22, "alignment": "MiddleCenter", "color": "CC3344"}]}])"
                    : "") +
          "}");
      widgets += withText ? 2 : 1;
      texts += withText ? 1 : 0;
      ++side;
    }
    // An orthographic size of 9.6 makes the view 19.2 units high, which is 50 pixels a unit on
    // 960. The background, 22 x 39 at scale 0.5, covers 11 x 19.5 units and so fills the 10.8 x
    // 19.2 view. The stream is a temporary, so the file is flushed and closed at the end of this
    // statement, before the scene is loaded.
    std::ofstream(dir / "content/scenes/Bench.json") << R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 9.6}]},
      {"name": "Bg", "scale": [0.5, 0.5, 1], "components": [{"type": "SpriteRenderer", "sprite": "bg/pattern", "drawMode": "tiled", "size": [22, 39]}]},
      {"name": "Character", "scale": [0.9, 0.9, 1], "children": [)" + layers.substr(2) + R"(]},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "matchWidthOrHeight": 0.5}], "children": [)" + ui + "]}]}";

    world = std::make_unique<World>();
    world->contentDir = dir / "content";
    world->generatedDir = dir / "generated";
    // The sprite folder, renderer and codec are set before the scene loads and the first frame
    // runs. The renderer and codec are borrowed by pointer and stay with the shared helpers.
    Graphics& g = Graphics::of(*world);
    g.sprites.root = world->generatedDir / "sprites";
    g.renderer = &backend().renderer();
    g.codec = &codec();
    InstallInput(*world);
    ui::InstallEventSystem(*world);
    ui::InstallScreenDrawer(*world);
    ui::TextSystem::setLanguage("kr");
    if (!world->scenes().LoadSceneNow("Bench")) std::fprintf(stderr, "bench scene did not load\n");
    for (int i = 0; i < 5; ++i) frame();  // decode, rasterise, settle the scaled copies
  }
  ~Stage() {
    // The text system is found through the world, so it has to be detached from the renderer
    // before the world is reset.
    ui::TextSystem::of(*world).setRenderer(nullptr);
    world.reset();
    // With an error_code a failed removal is ignored; the throwing overload would end the program
    // if it threw from this destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // The world advances by a fixed 1/60 s however long the frame really took, so runs do the same
  // work on fast and slow machines. Presenting is skipped when nothing was drawn, which keeps its
  // cost out of still frames.
  void frame() {
    backend().newFrame(*world);
    world->Frame(1.0 / 60.0);
    if (Graphics::of(*world).drewThisFrame) backend().present();
  }
};

// The stage is built before the loop, so loading and warming up are not timed. The change is made
// before t0 and so stays out of median_ms, though the benchmark's own time per iteration includes
// it.
template <class Change>
void runFrames(benchmark::State& state, Change change) {
  Stage stage;
  std::vector<double> ms;
  for (auto _ : state) {
    change(stage);
    auto t0 = std::chrono::steady_clock::now();
    stage.frame();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  // With an even number of samples this takes the upper of the two middle ones: of 4 sorted times,
  // the third.
  state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
  Graphics& g = Graphics::of(*stage.world);
  state.counters["draws"] = static_cast<double>(g.previous.cmds.size());
}

void BM_FrameRedrawn(benchmark::State& state) {
  runFrames(state, [](Stage& s) { Graphics::of(*s.world).forceRedraw = true; });
}
// Sets the content's offset directly, with no input involved: 0, 4, 8 and so on up to 476, then
// back to 0 after 120 frames. That stays well inside the 1600 the list can scroll.
void BM_FrameScrolling(benchmark::State& state) {
  int n = 0;
  runFrames(state, [&n](Stage& s) {
    GameObject* c = s.world->Find("Canvas/List/Content");
    c->rect.anchoredPosition.y = static_cast<float>((n++ % 120) * 4);
  });
}
// The empty change leaves the scene as the warm-up frames left it.
void BM_FrameStill(benchmark::State& state) {
  runFrames(state, [](Stage&) {});
}

BENCHMARK(BM_FrameRedrawn)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameScrolling)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// The unit applies to the benchmark's own time column; median_ms stays in milliseconds here too.
BENCHMARK(BM_FrameStill)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
