#include "engine/app/App.hpp"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/app/Backend.hpp"
#include "engine/app/ScriptDriver.hpp"
#include "engine/app/internal/VolatileStore.hpp"
#include "engine/backends/desktop/DesktopHost.hpp"
#include "engine/backends/desktop/XdgDirs.hpp"
#include "engine/backends/sdl2/SdlBackend.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Host.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/ScreenDrawer.hpp"

namespace eng {

namespace {

constexpr const char* kMarker = ".vestora-data";

bool parseSize(const std::string& s, int& w, int& h) {
  auto x = s.find('x');
  if (x == std::string::npos) return false;
  auto a = std::from_chars(s.data(), s.data() + x, w);
  auto b = std::from_chars(s.data() + x + 1, s.data() + s.size(), h);
  return a.ec == std::errc() && a.ptr == s.data() + x && b.ec == std::errc() && b.ptr == s.data() + s.size() && w >= 64 &&
         h >= 64 && w <= 8192 && h <= 8192;
}

// Leading "#! --flag value" lines of a script add flags; folders in them are relative to the script.
std::vector<std::string> scriptFlags(const std::filesystem::path& script) {
  std::vector<std::string> out;
  std::ifstream in(script);
  std::string line;
  while (std::getline(in, line) && line.rfind("#!", 0) == 0) {
    std::istringstream words(line.substr(2));
    std::string w;
    while (words >> w) out.push_back(w);
  }
  for (size_t i = 0; i + 1 < out.size(); ++i)
    if (out[i] == "--content-dir" || out[i] == "--generated-dir") {
      std::filesystem::path p = out[i + 1];
      if (p.is_relative()) out[i + 1] = (script.parent_path() / p).lexically_normal().string();
    }
  return out;
}

}  // namespace

const char* AppUsage() {
  return "usage: vestora [flags]                 play in a window\n"
         "       vestora --headless --script F   play a script with no window\n"
         "       vestora prefs ...               read and write the store\n"
         "flags:\n"
         "  --headless            no window: offscreen video, dummy audio, 1/60 s steps\n"
         "  --script FILE         play the script (with --headless)\n"
         "  --shots DIR           where the script's shots go\n"
         "  --scene NAME          start in this scene instead of the first one\n"
         "  --data-dir DIR        the store's folder (default $XDG_DATA_HOME/vestora)\n"
         "  --fresh               start from an empty data folder (with --data-dir)\n"
         "  --now 2025-01-01T09:00:00   a fake wall clock from this local time\n"
         "  --seed N              the random source's seed\n"
         "  --content-dir DIR     scenes, prefabs and clips from DIR\n"
         "  --generated-dir DIR   generated pictures from DIR\n"
         "  --size WxH            window size in points (headless: pixels), default 540x960\n"
         "  --verbose             info lines on stderr\n"
         "A script may start with lines \"#! FLAGS\" (folders relative to the script).\n";
}

bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& o, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i], inlineValue;
    bool hasInline = false;
    if (a.rfind("--", 0) == 0)
      if (auto eq = a.find('='); eq != std::string::npos) {
        inlineValue = a.substr(eq + 1);
        a = a.substr(0, eq);
        hasInline = true;
      }
    auto value = [&](std::string& out) {
      if (hasInline) {
        out = inlineValue;
      } else if (i + 1 < args.size()) {
        out = args[++i];
      } else {
        error = a + " needs a value";
        return false;
      }
      if (out.empty()) {
        error = a + " needs a value";
        return false;
      }
      return true;
    };
    if (a == "--headless") o.headless = true;
    else if (a == "--fresh") o.fresh = true;
    else if (a == "--verbose") o.verbose = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--script") { if (!value(o.script)) return false; }
    else if (a == "--shots") { if (!value(o.shotsDir)) return false; }
    else if (a == "--scene") { if (!value(o.scene)) return false; }
    else if (a == "--data-dir") { if (!value(o.dataDir)) return false; }
    else if (a == "--content-dir") { if (!value(o.contentDir)) return false; }
    else if (a == "--generated-dir") { if (!value(o.generatedDir)) return false; }
    else if (a == "--now") {
      if (!value(o.now)) return false;
      if (!WallClock::parseLocal(o.now)) {
        error = "--now takes a local time such as 2025-01-01T09:00:00, not '" + o.now + "'";
        return false;
      }
    } else if (a == "--seed") {
      std::string s;
      if (!value(s)) return false;
      uint64_t v = 0;
      auto r = std::from_chars(s.data(), s.data() + s.size(), v);
      if (r.ec != std::errc() || r.ptr != s.data() + s.size()) {
        error = "--seed takes a whole number, not '" + s + "'";
        return false;
      }
      o.seed = v;
    } else if (a == "--size") {
      std::string s;
      if (!value(s)) return false;
      if (!parseSize(s, o.width, o.height)) {
        error = "--size takes WIDTHxHEIGHT between 64 and 8192, not '" + s + "'";
        return false;
      }
    } else {
      size_t j = i;
      switch (parseHostFlag(args, j, o.host, error)) {
        case HostFlag::Taken: i = j; break;
        case HostFlag::Invalid: return false;
        case HostFlag::NotMine: error = "unknown flag '" + args[i] + "'"; return false;
      }
    }
  }
  if (!o.script.empty() && !o.headless) {
    error = "--script plays headless: add --headless";
    return false;
  }
  if (o.fresh && o.dataDir.empty()) {
    error = "--fresh empties the data folder: name it with --data-dir";
    return false;
  }
  return true;
}

bool PrepareDataDir(const std::filesystem::path& dir, bool fresh, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fresh && fs::exists(dir, ec)) {
    if (!fs::is_directory(dir, ec)) {
      error = "data folder " + dir.string() + " is not a folder";
      return false;
    }
    bool empty = fs::directory_iterator(dir, ec) == fs::directory_iterator();
    if (!empty && !fs::exists(dir / kMarker, ec)) {
      error = "refusing to empty " + dir.string() + ": it holds files this program did not make (no " + kMarker + ")";
      return false;
    }
    for (auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
    if (ec) {
      error = "cannot empty " + dir.string() + ": " + ec.message();
      return false;
    }
  }
  fs::create_directories(dir, ec);
  if (!fs::is_directory(dir, ec)) {
    error = "cannot create the data folder " + dir.string();
    return false;
  }
  if (!fs::exists(dir / kMarker, ec)) std::ofstream(dir / kMarker) << "vestora data folder\n";
  return true;
}

AppRuntime& AppRuntime::of(World& world) { return world.module<AppRuntime>(); }

int RunApp(int argc, char** argv, const AppHooks& hooks) {
  const auto started = std::chrono::steady_clock::now();
  bool firstShown = false;
  // The cold start's figure: from here to the first frame on the screen.
  auto noteFirstFrame = [&] {
    if (firstShown) return;
    firstShown = true;
    log::info("app", "first frame drawn ",
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count(), " ms after start");
  };
  std::vector<std::string> args(argv + 1, argv + argc);
  AppOptions opt;
  std::string error;
  if (!ParseAppOptions(args, opt, error)) {
    std::fprintf(stderr, "vestora: %s\n%s", error.c_str(), AppUsage());
    return 2;
  }
  if (!opt.script.empty()) {
    // The script's own flags first, so the command line has the last word.
    std::vector<std::string> all = scriptFlags(opt.script);
    all.insert(all.end(), args.begin(), args.end());
    opt = AppOptions();
    if (!ParseAppOptions(all, opt, error)) {
      std::fprintf(stderr, "vestora: %s (with the script's #! flags)\n", error.c_str());
      return 2;
    }
  }
  if (opt.help) {
    std::fputs(AppUsage(), stdout);
    std::fputs(hostFlagsUsage(), stdout);
    return 0;
  }
  log::setEchoInfo(opt.verbose || !opt.headless);

  std::filesystem::path dataDir = opt.dataDir.empty() ? userDataDir() / "vestora" : std::filesystem::path(opt.dataDir);
  if (!PrepareDataDir(dataDir, opt.fresh, error)) {
    std::fprintf(stderr, "vestora: %s\n", error.c_str());
    return 1;
  }

  auto backend = createSdlBackend();
  BackendConfig config;
  config.headless = opt.headless;
  config.width = opt.width;
  config.height = opt.height;
  if (!backend->init(config, error)) {
    std::fprintf(stderr, "vestora: %s\n", error.c_str());
    return 1;
  }
  HostPaths paths;
  paths.dataDir = dataDir;
  std::shared_ptr<Host> host = createDesktopHost(opt.host, paths, opt.headless);
  setBackendDevice(*backend, host->device.get());

  std::unique_ptr<Store> store;
  {
    auto world = std::make_unique<World>();
    if (!opt.contentDir.empty()) world->contentDir = opt.contentDir;
    if (!opt.generatedDir.empty()) world->generatedDir = opt.generatedDir;
    if (!opt.now.empty()) {
      world->setWallClock(std::make_unique<FakeClock>(WallClock::fromLocal(*WallClock::parseLocal(opt.now))));
    } else if (opt.headless) {
      // Headless clocks move with the frames, so a script's timings hold on any machine.
      world->setWallClock(std::make_unique<FakeClock>(SystemClock().nowMicros()));
    }
    uint64_t seed = opt.seed ? *opt.seed
                    : opt.headless ? 1
                                   : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    world->random.Seed(seed);
    if (opt.headless) world->scenes().prepareTasksPerFrame = 8;  // loads take the same frames everywhere

    Graphics& g = Graphics::of(*world);
    g.sprites.root = world->generatedDir / "sprites";
    g.renderer = &backend->renderer();
    g.codec = host->images.get();
    InstallInput(*world);
    ui::InstallEventSystem(*world);
    ui::InstallScreenDrawer(*world);

    if (hooks.openStore) {
      store = hooks.openStore(dataDir, error);
      if (!store) {
        std::fprintf(stderr, "vestora: %s\n", error.c_str());
        return 1;
      }
    } else {
      log::warn("app", "no store: progress is kept in memory only");
      store = std::make_unique<VolatileStore>();
    }
    world->store = store.get();
    AppRuntime& rt = AppRuntime::of(*world);
    world->setModule<Host>(host);  // game code reaches the host with world.findModule<Host>()
    rt.options = &opt;
    rt.dataDir = dataDir;

    backend->newFrame(*world);
    // The music is read after the first frame is on the screen, not before it.
    if (host->audio) host->audio->holdLoads(true);
    auto afterFirstFrame = [&] {
      if (host->audio) host->audio->holdLoads(false);
    };
    AppContext ctx{*world, *host, opt, dataDir};
    if (hooks.registerServices) hooks.registerServices(ctx);
    std::string first = opt.scene.empty() ? hooks.firstScene : opt.scene;
    if (!world->scenes().LoadSceneNow(first)) {
      std::fprintf(stderr, "vestora: the scene '%s' could not be loaded (%s)\n", first.c_str(),
                   world->scenes().scenePath(first).string().c_str());
      return 1;
    }

    int status = 0;
    constexpr double kStep = 1.0 / 60.0;
    auto headlessFrame = [&] {
      backend->pollEvents(*world);
      backend->newFrame(*world);
      host->update(static_cast<float>(kStep));
      world->Frame(kStep);
      if (g.drewThisFrame) {
        backend->present();
        noteFirstFrame();
      }
      afterFirstFrame();
    };
    if (opt.headless) {
      headlessFrame();  // the scene's first frame (its Start steps) before the script looks at it
      ScriptDriver::Env env;
      env.world = world.get();
      env.frame = headlessFrame;
      env.codec = host->images.get();
      env.shotsDir = opt.shotsDir;
      ScriptDriver driver(env);
      if (!opt.script.empty()) {
        if (!driver.load(opt.script, error)) {
          std::fprintf(stderr, "vestora: %s\n", error.c_str());
          return 2;
        }
      } else {
        // No script: a second of the scene, and its picture when asked for.
        driver.setText("wait 1\nshot final.png\n", "(no script)");
      }
      status = driver.run();
    } else {
      using clock = std::chrono::steady_clock;
      auto last = clock::now();
      while (!world->quitRequested()) {
        backend->pollEvents(*world);
        if (world->quitRequested()) break;
        backend->newFrame(*world);
        auto now = clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        host->update(static_cast<float>(dt));
        world->Frame(dt);
        if (g.drewThisFrame) {
          backend->present();
          noteFirstFrame();
        }
        afterFirstFrame();
        if (g.drewThisFrame) {
          if (!backend->vsync()) {
            auto spent = clock::now() - now;
            auto budget = std::chrono::microseconds(16667);
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
          }
        } else {
          // Nothing moved: sleep until an event, briefly while routines, loads or a held
          // pointer may change the screen soon.
          bool busy = world->runningRoutines() > 0 || world->pendingInvokes() > 0 || world->scenes().isLoading() ||
                      InputState::of(*world).primaryHeld();
          backend->waitEvents(busy ? 16 : 100);
        }
      }
    }
    world->SendApplicationQuit();
    if (world->store) world->store->Save();
    world.reset();
    if (status != 0) {
      host.reset();
      backend->shutdown();
      return status;
    }
  }
  host.reset();
  backend->shutdown();
  return 0;
}

}  // namespace eng
