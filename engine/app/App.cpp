#include "engine/app/App.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/app/Backend.hpp"
#include "engine/app/CommandLine.hpp"
#include "engine/app/ScriptDriver.hpp"
#include "engine/app/internal/VolatileStore.hpp"
#include "engine/backends/desktop/DesktopHost.hpp"
#include "engine/backends/desktop/SqliteStore.hpp"
#include "engine/backends/sdl2/SdlBackend.hpp"
#include "engine/core/ContentDirs.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Numbers.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Host.hpp"
#include "engine/platform/Memory.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/PictureWorkers.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/ScreenDrawer.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/backends/web/WebHost.hpp"
#include "engine/backends/web/WebPage.hpp"
#include "engine/backends/web/WebPictures.hpp"
#include "engine/backends/web/WebStore.hpp"
#endif

namespace eng {

namespace {

constexpr const char* kMarker = ".vestora-data";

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
  std::error_code made;
  fs::create_directories(dir, made);
  if (!fs::is_directory(dir, ec)) {
    std::string why = made ? made.message() : "a file of that name is in the way";
    error = "cannot create the data folder " + dir.string() + ": " + why +
            "; choose a folder you can write to with --data-dir DIR (or set XDG_DATA_HOME)";
    return false;
  }
  if (!fs::exists(dir / kMarker, ec)) std::ofstream(dir / kMarker) << "vestora data folder\n";
  return true;
}

AppRuntime& AppRuntime::of(World& world) { return world.module<AppRuntime>(); }

namespace {

// What --help prints: every flag, then every command with its words.
std::string CompleteHelp(CLI::App& cli) { return cli.help("", CLI::AppFormatMode::All); }

// Which play or device flags were given on a line that runs a command (they would do nothing).
std::string PlayFlagsGiven(const CLI::App& cli) {
  std::string given;
  for (const CLI::Option* o : cli.get_options())
    if ((o->get_group() == "Play" || o->get_group() == "Device") && o->count() > 0)
      given += (given.empty() ? "" : ", ") + o->get_name();
  return given;
}

// Where each kind of content comes from: --content-dir for everything it holds, the program's
// own content folder for the rest; --generated-dir for pictures and sounds.
struct ContentPlaces {
  std::filesystem::path content, generated, sounds, services;
};

// The game's icon for the window: beside the content in the build tree, in the icon theme's
// folder next to it once installed.
std::filesystem::path WindowIconFile(const std::filesystem::path& content) {
  std::error_code ec;
  for (const auto& p : {content / "icons" / "256" / "vestora.png",
                        content.parent_path() / "icons" / "hicolor" / "256x256" / "apps" / "vestora.png"})
    if (std::filesystem::is_regular_file(p, ec)) return p;
  return {};
}

ContentPlaces PlaceContent(const AppOptions& opt) {
  namespace fs = std::filesystem;
  std::error_code ec;
  ContentPlaces p;
  fs::path own = DefaultContentDir();
  p.content = opt.contentDir.empty() ? own : fs::absolute(opt.contentDir, ec).lexically_normal();
  if (!opt.generatedDir.empty()) p.generated = fs::absolute(opt.generatedDir, ec).lexically_normal();
  else p.generated = fs::is_directory(p.content / "sprites", ec) ? p.content : own;
  p.sounds = fs::is_directory(p.generated / "sounds", ec) ? p.generated / "sounds" : own / "sounds";
  p.services = p.content / "config" / "services.json";
  if (!fs::exists(p.services, ec)) p.services = own / "config" / "services.json";
  return p;
}

}  // namespace

namespace {

#ifdef __EMSCRIPTEN__
constexpr bool kOnPage = true;   // a browser page: its frames come from the browser
constexpr bool kThreads = false;  // and it has no threads
#else
constexpr bool kOnPage = false;
constexpr bool kThreads = true;
#endif

std::shared_ptr<Host> CreateHost(const HostOptions& options, const HostPaths& paths, bool headless) {
#ifdef __EMSCRIPTEN__
  return createWebHost(options, paths, headless);
#else
  return createDesktopHost(options, paths, headless);
#endif
}

}  // namespace

std::unique_ptr<Store> OpenProgressStore(const std::filesystem::path& dataDir) {
#ifdef __EMSCRIPTEN__
  auto store = std::make_unique<WebStore>(StoreFilePath(dataDir));
  const SqliteStore& file = store->File();
#else
  auto store = std::make_unique<SqliteStore>(StoreFilePath(dataDir));
  const SqliteStore& file = *store;
#endif
  if (file.RecoveryNotice()) log::error("store", *file.RecoveryNotice());
  return store;
}

// The SQLite file itself on both hosts: a page's player has no command line (a page offers
// backups through Host::backups), and the page keeps its progress in the same file.
OpenedStore OpenProgressStoreForCommand(const std::filesystem::path& dataDir, const StoreOpenOptions& options) {
  return OpenSqliteStore(dataDir, options);
}

namespace {

// One running game: the window, the host, the store and the world, and the loop's turn.
struct Session {
  Session(const AppOptions& o, const AppHooks& h, std::chrono::steady_clock::time_point t) : opt(o), hooks(h), started(t) {}
  ~Session() { finish(); }

  AppOptions opt;
  AppHooks hooks;  // a copy: a browser's loop outlives the call that started it
  std::chrono::steady_clock::time_point started;
  std::unique_ptr<Backend> backend;
  std::unique_ptr<PictureWorkers> pictureWorkers;  // a page's, outliving the world's pictures
  std::shared_ptr<Host> host;
  std::unique_ptr<Store> store;
  std::unique_ptr<World> world;
  std::unique_ptr<ScriptDriver> driver;
  Graphics* g = nullptr;
  std::chrono::steady_clock::time_point last;
  bool firstShown = false;
  bool finished = false;
  int status = 0;
  int releaseBack = 0;  // frames until a page's back press is let go

  static constexpr double kStep = 1.0 / 60.0;

  // The cold start's figure: from the start to the first frame on the screen.
  void noteFirstFrame() {
    if (firstShown) return;
    firstShown = true;
#ifdef __EMSCRIPTEN__
    web::FirstFrame();
#endif
    log::info("app", "first frame drawn ",
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count(), " ms after start");
  }

  void afterFirstFrame() {
    if (host->audio) host->audio->holdLoads(false);
  }

  // Everything up to the first scene; -1 when the loop is to run, else the exit status.
  int start() {
    std::string error;
    ContentPlaces places = PlaceContent(opt);
    if (!LooksLikeContentDir(places.content)) {
      std::fprintf(stderr,
                   "vestora: no game content in %s (it has no scenes/ folder): the program reads it from "
                   "../share/vestora beside itself; name another folder with --content-dir DIR\n",
                   places.content.c_str());
      return 1;
    }

    // The display first: without one the program stops before it touches anything.
    backend = createSdlBackend();
    BackendConfig config;
    config.headless = opt.headless && !kOnPage;
    config.software = opt.headless;  // a page's scripted run draws as the headless program does
    config.browserPage = kOnPage;
    config.width = opt.width;
    config.height = opt.height;
    config.fitDisplay = !opt.headless && !opt.sizeGiven && !kOnPage;  // a page's canvas is the page's size
    config.iconPath = WindowIconFile(places.content).string();
    if (!backend->init(config, error)) {
      std::fprintf(stderr, "vestora: %s\n", error.c_str());
      return 1;
    }

    std::filesystem::path dataDir = ResolveDataDir(std::filesystem::path(opt.dataDir), error);
    if (dataDir.empty() || !PrepareDataDir(dataDir, opt.fresh, error)) {
      std::fprintf(stderr, "vestora: %s\n", error.c_str());
      return 1;
    }

    HostPaths paths;
    paths.dataDir = dataDir;
    paths.servicesFile = places.services;
    paths.soundDir = places.sounds;
    host = CreateHost(opt.host, paths, opt.headless);
    setBackendDevice(*backend, host->device.get());

    world = std::make_unique<World>();
    world->contentDir = places.content;
    world->generatedDir = places.generated;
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

    g = &Graphics::of(*world);
    g->sprites.root = world->generatedDir / "sprites";
    g->renderer = &backend->renderer();
    g->codec = host->images.get();
    // A window keeps its last frame while a new screen's pictures decode (a frame is never long
    // on the way into a screen); headless frames wait for them, so scripts see the same frames.
    if (!opt.headless) g->pictureHoldSeconds = 0.3;
    if (!kThreads) {
      // No threads on a page: the browser decodes a player's pictures on the page's workers, and
      // this thread takes the finished ones between frames, a slice of each; a scripted run
      // decodes its own here, so its frames are the same as on every machine.
      g->decodeThreads = 0;
      g->frameDecodeSeconds = 0.006;
#ifdef __EMSCRIPTEN__
      if (!opt.headless) pictureWorkers = web::CreatePictureWorkers();
      g->pictureWorkers = pictureWorkers.get();
#endif
      // Music is decoded a few milliseconds a frame too, not in one frame of half a second.
      if (!opt.headless && host->audio) host->audio->setReadSlice(0.004);
    }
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
    AppContext ctx{*world, *host, opt, dataDir};
    if (hooks.registerServices) hooks.registerServices(ctx);
    std::string first = opt.scene.empty() ? hooks.firstScene : opt.scene;
    if (!world->scenes().LoadSceneNow(first)) {
      std::fprintf(stderr, "vestora: the scene '%s' could not be loaded (%s)\n", first.c_str(),
                   world->scenes().scenePath(first).string().c_str());
      return 1;
    }

    if (opt.headless) {
      headlessFrame();  // the scene's first frame (its Start steps) before the script looks at it
      ScriptDriver::Env env;
      env.world = world.get();
      env.frame = [this] { headlessFrame(); };
      env.codec = host->images.get();
      env.shotsDir = opt.shotsDir;
      driver = std::make_unique<ScriptDriver>(env);
      if (!opt.script.empty()) {
        if (!driver->load(opt.script, error)) {
          std::fprintf(stderr, "vestora: %s\n", error.c_str());
          return 2;
        }
      } else {
        // No script: a second of the scene, and its picture when asked for.
        driver->setText("wait 1\nshot final.png\n", "(no script)");
      }
    }
    last = std::chrono::steady_clock::now();
    return -1;
  }

  // After the host's events: one frame of dt seconds, shown when it drew something.
  void frame(double dt) {
    backend->newFrame(*world);
    host->update(static_cast<float>(dt));
    world->Frame(dt);
    if (g->drewThisFrame) {
      backend->present();
      noteFirstFrame();
    }
    afterFirstFrame();
  }

  void headlessFrame() {
    const auto began = std::chrono::steady_clock::now();
    backend->pollEvents(*world);
    frame(kStep);
    frameMs.push_back(std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - began).count());
  }

  // What a scripted run's frames cost, for the log (--verbose): a page and the desktop program
  // play the same script, so the two figures compare the same frames.
  std::vector<float> frameMs;
  void noteFrameCosts() const {
    if (frameMs.empty()) return;
    std::vector<float> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) { return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * sorted.size()))]; };
    log::info("app", "script frames ", sorted.size(), ": median ", at(0.5), " ms, 95% ", at(0.95), " ms, longest ",
              sorted.back(), " ms");
  }

  // One turn of the loop: a script's next frame, or a window's frame and its idle wait (a page
  // waits for the browser's next animation frame instead). False once the game is over.
  bool turn() {
    if (finished) return false;
    if (driver) {
      int s = driver->step();
      if (s == ScriptDriver::kRunning) return true;
      status = s;
      return false;
    }
    backend->pollEvents(*world);
    if (world->quitRequested()) return false;
    using clock = std::chrono::steady_clock;
    auto now = clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    frame(dt);
    if (kOnPage) return !world->quitRequested();
    if (g->drewThisFrame) {
      if (!backend->vsync()) {
        auto spent = clock::now() - now;
        auto budget = std::chrono::microseconds(16667);
        if (spent < budget) std::this_thread::sleep_for(budget - spent);
      }
    } else {
      // Nothing moved: sleep until an event, briefly while routines, loads or a held
      // pointer may change the screen soon.
      bool busy = world->runningRoutines() > 0 || world->pendingInvokes() > 0 || world->scenes().isLoading() ||
                  g->holding || InputState::of(*world).primaryHeld();
      backend->waitEvents(busy ? 16 : 100);
    }
    return !world->quitRequested();
  }

  // The quit steps and the last save; the program's exit status.
  int finish() {
    if (finished) return status;
    finished = true;
    noteFrameCosts();
    driver.reset();
    if (world) {
      world->SendApplicationQuit();
      if (world->store) world->store->Save();
      world.reset();
    }
    host.reset();
    if (backend) backend->shutdown();
    return status;
  }
};

}  // namespace

#ifdef __EMSCRIPTEN__
namespace {

Session* running = nullptr;

// One animation frame of the browser: a window's frame, or as many of a script's fixed steps as
// fit in most of a display frame (a scripted run plays faster than real time, as headless).
void PageFrame() {
  Session* s = running;
  if (!s) return;
  bool more = true;
  if (s->driver) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(12);
    do more = s->turn();
    while (more && std::chrono::steady_clock::now() < until);
  } else {
    more = s->turn();
    if (more && s->releaseBack && --s->releaseBack == 0) InputState::of(*s->world).keyUp(Key::Escape);
  }
  if (more) return;
  emscripten_cancel_main_loop();
  running = nullptr;
  int status = s->finish();
  delete s;
  web::GameOver(status);
}

}  // namespace

// What the page tells the game (page/loader.js).
extern "C" {

// The browser's back button or gesture: the phone's back key.
EMSCRIPTEN_KEEPALIVE void vestora_back() {
  if (!running || running->driver || !running->world) return;
  InputState::of(*running->world).keyDown(Key::Escape);
  running->releaseBack = 2;  // released after the frame that sees it
}

// The page was hidden or shown: the app leaves the foreground or comes back, as a phone says it.
EMSCRIPTEN_KEEPALIVE void vestora_visible(int visible) {
  if (!running || running->driver || !running->world) return;
  World& w = *running->world;
  if (!visible) {
    InputState::of(w).cancelPointers();
    w.SendApplicationFocus(false);
    w.SendApplicationPause(true);
    if (w.store) w.store->Save();  // a hidden page may never be shown again
  } else {
    w.SendApplicationPause(false);
    w.SendApplicationFocus(true);
  }
}

// The page's safe-area insets (notches, rounded corners, the gesture bar) in screen pixels.
EMSCRIPTEN_KEEPALIVE void vestora_insets(int top, int right, int bottom, int left) {
  if (!running || !running->host || !running->host->device) return;
  running->host->device->setInsets({top, right, bottom, left});
  if (running->world) running->world->markChanged();
}

// For the page's tests: a stored value as `prefs get` prints it (null when absent), and the
// scene on the screen. Reading progress gives a page's script nothing it could not read from
// the page's storage anyway.
EMSCRIPTEN_KEEPALIVE const char* vestora_prefs_get(const char* key) {
  static std::string text;
  if (!running || !running->store || !key) return nullptr;
  auto e = running->store->Entry(key);
  if (!e) return nullptr;
  switch (e->kind()) {
    case ValueKind::Int: text = std::to_string(std::get<int32_t>(e->value)); break;
    case ValueKind::Float: {
      char buf[32];
      text = std::string(buf, ShortestText(buf, buf + sizeof buf, std::get<float>(e->value)).ptr);
      break;
    }
    case ValueKind::Text: text = std::get<std::string>(e->value); break;
  }
  return text.c_str();
}

// 1 when the object at the path is active in the scene, 0 when inactive, -1 when there is none.
EMSCRIPTEN_KEEPALIVE int vestora_active(const char* path) {
  GameObject* go = running && running->world && path ? running->world->Find(path) : nullptr;
  return go ? (go->activeInHierarchy() ? 1 : 0) : -1;
}

// 1 while the screen keeps an earlier frame because pictures are still on their way.
EMSCRIPTEN_KEEPALIVE int vestora_holding() { return running && running->g && running->g->holding ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE const char* vestora_scene() {
  static std::string name;
  name = running && running->world ? running->world->scenes().activeSceneName() : "";
  return name.c_str();
}

}  // extern "C"
#endif

int RunApp(int argc, char** argv, const AppHooks& hooks) {
  const auto started = std::chrono::steady_clock::now();
  ShareOneHeap();
  AppOptions opt;
  std::string error;
  CLI::App cli("Vestora, a dress-up game. Without a command it plays: in a window, or headless with a script.\n"
               "A script may start with lines \"#! FLAGS\" (folders relative to the script); the command line "
               "has the last word.",
               "vestora");
  cli.set_version_flag("--version", std::string("vestora ") + VESTORA_VERSION);
  AddAppFlags(cli, opt);
  std::vector<CLI::App*> commands;
  for (const auto& c : hooks.commands) commands.push_back(c.declare(cli, opt));
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    bool sub = false;
    for (CLI::App* c : commands) sub = sub || c->parsed();
    std::fputs(sub ? cli.help().c_str() : CompleteHelp(cli).c_str(), stdout);
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    std::fputs(CompleteHelp(cli).c_str(), stdout);
    return 0;
  } catch (const CLI::CallForVersion& e) {
    std::printf("%s\n", e.what());
    return 0;
  } catch (const CLI::ParseError& e) {
    std::fputs(UsageError(e.what()).c_str(), stderr);
    return 2;
  }
  for (size_t i = 0; i < commands.size(); ++i) {
    if (!commands[i]->parsed()) continue;
    if (std::string given = PlayFlagsGiven(cli); !given.empty()) {
      std::fputs(UsageError(commands[i]->get_name() + " takes --data-dir alone, not " + given).c_str(), stderr);
      return 2;
    }
    log::setEchoInfo(false);  // a command's own lines are its output
    std::filesystem::path dataDir =
        ResolveDataDir(std::filesystem::path(opt.dataDir), error);
    if (dataDir.empty()) {
      std::fprintf(stderr, "vestora: %s\n", error.c_str());
      return 1;
    }
    return hooks.commands[i].run(dataDir);
  }
  if (!FinishAppOptions(cli, opt, error)) {
    std::fputs(UsageError(error).c_str(), stderr);
    return 2;
  }
  if (!opt.script.empty()) {
    // The script's own flags first, so the command line has the last word.
    std::vector<std::string> args(argv + 1, argv + argc);
    std::vector<std::string> all = scriptFlags(opt.script);
    all.insert(all.end(), args.begin(), args.end());
    if (!ParseAppOptions(all, opt, error)) {
      std::fputs(UsageError(error + " (with the script's #! flags)").c_str(), stderr);
      return 2;
    }
  }
  log::setEchoInfo(opt.verbose);

  auto session = std::make_unique<Session>(opt, hooks, started);
  if (int status = session->start(); status >= 0) return status;
#ifdef __EMSCRIPTEN__
  // The browser calls each frame; this returns at once and the page lives on.
  running = session.release();
  emscripten_set_main_loop(PageFrame, 0, 0);
  return 0;
#else
  while (session->turn()) {
  }
  return session->finish();
#endif
}

}  // namespace eng
