#pragma once
// A world that draws: the headless SDL renderer (shared by the whole test program), the PNG
// codec, a scene folder and a sprite folder of its own, and the input, event and drawing steps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"

#include "engine/app/Backend.hpp"
#include "engine/app/internal/VolatileStore.hpp"
#include "engine/backends/sdl2/SdlBackend.hpp"
#include "engine/backends/sdl2/SdlImageCodec.hpp"
#include "engine/content/SceneFile.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/ScreenDrawer.hpp"
#include "engine/ui/TextSystem.hpp"
#include "support/TempFolder.hpp"

namespace uitest {

// One headless screen for the whole test program: SDL video starts once.
inline eng::Backend& headless() {
  static std::unique_ptr<eng::Backend> backend = [] {
    auto b = eng::createSdlBackend();
    eng::BackendConfig config;
    config.headless = true;
    std::string error;
    if (!b->init(config, error)) ADD_FAILURE() << error;
    return b;
  }();
  return *backend;
}

inline eng::ImageCodec& codec() {
  static std::unique_ptr<eng::ImageCodec> c = eng::createSdlImageCodec();
  return *c;
}

// A picture of w x h in one colour, with an optional second colour on its right half.
inline eng::Image picture(int w, int h, uint32_t rgba, uint32_t rightHalf = 0) {
  eng::Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t c = (rightHalf && x >= w / 2) ? rightHalf : rgba;
      uint8_t* p = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = c >> 24;
      p[1] = (c >> 16) & 255;
      p[2] = (c >> 8) & 255;
      p[3] = c & 255;
    }
  return img;
}

// RGBA of one pixel, 0xRRGGBBAA.
inline uint32_t pixel(const eng::Image& img, int x, int y) {
  const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

inline void writeText(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Every diagnostic line written while it lives.
struct LogCapture {
  std::vector<std::string> lines;
  int sink;
  LogCapture() : sink(eng::log::addSink([this](eng::log::Level, const std::string& l) { lines.push_back(l); })) {}
  ~LogCapture() { eng::log::removeSink(sink); }
  bool contains(const std::string& part) const {
    for (auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::string last() const { return lines.empty() ? "(nothing)" : lines.back(); }
};

struct UiWorld {
  test::TempFolder folder;
  eng::VolatileStore store;  // outlives the world, whose objects may save on the way out
  eng::World world;

  explicit UiWorld(int w = 540, int h = 960) {
    world.contentDir = folder.path() / "content";
    world.generatedDir = folder.path() / "generated";
    eng::Graphics& g = eng::Graphics::of(world);
    g.sprites.root = world.generatedDir / "sprites";
    g.renderer = &headless().renderer();
    g.codec = &codec();
    g.screenWidth = w;
    g.screenHeight = h;
    world.store = &store;
    world.setWallClock(std::make_unique<eng::FakeClock>(0));
    eng::InstallInput(world);
    eng::ui::InstallEventSystem(world);
    eng::ui::InstallScreenDrawer(world);
  }
  ~UiWorld() {
    // Textures go before the world forgets them.
    eng::ui::TextSystem::of(world).setRenderer(nullptr);
  }

  eng::Graphics& graphics() { return eng::Graphics::of(world); }
  eng::InputState& input() { return eng::InputState::of(world); }

  void sprite(const std::string& key, const eng::Image& img) {
    auto file = world.generatedDir / "sprites" / (key + ".png");
    std::filesystem::create_directories(file.parent_path());
    std::string error;
    ASSERT_TRUE(codec().savePng(img, file, &error)) << error;
  }
  void scene(const std::string& name, const std::string& json) {
    writeText(world.contentDir / "scenes" / (name + ".json"), json);
  }
  bool load(const std::string& name) { return world.scenes().LoadSceneNow(name); }
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) world.Frame(1.0 / 60.0);
  }
  eng::GameObject* find(const std::string& path) {
    eng::GameObject* g = world.Find(path);
    EXPECT_NE(g, nullptr) << "no object at " << path;
    return g;
  }
  // Press and release at a point of the 1080 x 1920 reference screen (origin top-left).
  void tapRef(float x, float y) {
    eng::Graphics& g = graphics();
    eng::Vec2 p{x / 1080.0f * g.screenWidth, g.screenHeight - y / 1920.0f * g.screenHeight};
    input().pointerDown(0, p);
    frames();
    input().pointerUp(0, p);
    frames();
  }
};

// A canvas with the usual scaler, around the given children (JSON text of a list).
inline std::string canvasScene(const std::string& children, const std::string& canvasExtra = "") {
  return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas")" + canvasExtra +
         R"(}, {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}],
      "children": [)" + children + "]}]}";
}

}  // namespace uitest
