#pragma once
// The real scenes with pictures: the headless renderer, the image codec, the test host with a
// gallery of real JPEG files and the phone's folders all inside a temporary folder, and a
// fixed day (31 January 2024, 23:59:59 local, in UTC). For the capture and the slot screen.
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/desktop/FolderGallery.hpp"
#include "engine/backends/headless/MemoryStore.hpp"
#include "engine/backends/headless/TestHost.hpp"
#include "engine/core/WallClock.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/ScreenDrawer.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/TextSystem.hpp"
#include "game/foundation/GameServices.hpp"
#include "support/TempDir.hpp"
#include "support/TzScope.hpp"
#include "support/UiWorld.hpp"

namespace test_support {

struct LooksWorld {
  TzScope tz{"UTC"};
  TempDir dir;
  eng::MemoryStore store;
  std::shared_ptr<eng::Host> hostPtr;
  eng::TestHost* host = nullptr;
  eng::World world;

  // realGallery false keeps the test host's in-memory gallery (it can be told to fail).
  explicit LooksWorld(const eng::DeviceProfile& profile = {}, bool realGallery = true, int w = 540, int h = 960) {
    world.store = &store;
    auto made = eng::createTestHost(profile, dir.path());
    host = made.get();
    if (realGallery) host->gallery = eng::createFolderGallery(*host->images, dir / "Pictures");
    hostPtr = std::shared_ptr<eng::Host>(std::move(made));
    world.setModule<eng::Host>(hostPtr);
    world.setWallClock(std::make_unique<eng::FakeClock>(eng::WallClock::fromLocal(*eng::WallClock::parseLocal("2024-01-31T23:59:59"))));
    eng::Graphics& g = eng::Graphics::of(world);
    g.sprites.root = world.generatedDir / "sprites";
    g.renderer = &uitest::headless().renderer();
    g.codec = host->images.get();
    g.screenWidth = w;
    g.screenHeight = h;
    eng::InstallInput(world);
    eng::ui::InstallEventSystem(world);
    eng::ui::InstallScreenDrawer(world);
    game::GameServices::Start(world);
    frames(1);
  }
  ~LooksWorld() { eng::ui::TextSystem::of(world).setRenderer(nullptr); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      hostPtr->update(1.0f / 60);
      world.Frame(1.0 / 60);
    }
  }
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
  bool load(const std::string& scene) {
    bool ok = world.scenes().LoadSceneNow(scene);
    frames(3);
    return ok;
  }
  bool click(const std::string& path) {
    eng::GameObject* go = world.Find(path);
    auto* button = go ? go->GetComponent<eng::ui::Button>() : nullptr;
    if (!button) return false;
    button->Click();
    frames(1);
    return true;
  }
  bool active(const std::string& path) {
    eng::GameObject* go = world.Find(path);
    return go && go->activeInHierarchy();
  }
  std::string text(const std::string& path) {
    eng::GameObject* go = world.Find(path);
    auto* t = go ? go->GetComponent<eng::ui::Text>() : nullptr;
    return t ? t->text : "(no text at " + path + ")";
  }
  // The phone's app data folder and storage root as the simulated phone lays them out.
  std::filesystem::path persistent() const { return host->android->persistentDataPath(); }
  std::filesystem::path storageRoot() const { return dir / "phone" / "storage" / "emulated" / "0"; }
  // Every file below a folder, relative to it.
  std::vector<std::string> filesUnder(const std::filesystem::path& folder) const {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : std::filesystem::recursive_directory_iterator(folder, ec))
      if (e.is_regular_file()) out.push_back(std::filesystem::relative(e.path(), folder).string());
    return out;
  }
  static std::vector<uint8_t> bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

}  // namespace test_support
