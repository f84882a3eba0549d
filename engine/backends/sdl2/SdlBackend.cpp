#include "engine/backends/sdl2/SdlBackend.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/app/WindowSize.hpp"
#include "engine/backends/sdl2/SdlRenderer.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Device.hpp"
#include "engine/render/Graphics.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {

namespace {

#ifdef __EMSCRIPTEN__
// The window's pixels onto the page's canvas: only the areas the frame repainted (none: all of
// it), each row copied into the canvas' picture with full alpha, and only those areas put on
// the canvas. SDL's own way copies and puts the whole screen, 11 MB a frame on a 3x phone.
// False without a canvas (SDL then shows it its own way).
EM_JS(int, web_present, (const uint8_t* pixels, int pitch, int w, int h, const int* rects, int n), {
  var canvas = Module.canvas;
  if (!canvas) return 0;
  var s = Module.vestoraScreen || (Module.vestoraScreen = {});
  if (s.canvas !== canvas) {
    s.canvas = canvas;
    s.ctx = canvas.getContext("2d");
    s.image = null;
  }
  if (!s.ctx) return 0;
  if (!s.image || s.image.width !== w || s.image.height !== h) {
    s.image = s.ctx.createImageData(w, h);
    n = 0;
  }
  var data = s.image.data;
  function put(x, y, rw, rh) {
    for (var row = y; row < y + rh; row++) {
      var from = pixels + row * pitch + x * 4, to = (row * w + x) * 4, end = to + rw * 4;
      data.set(HEAPU8.subarray(from, from + rw * 4), to);
      for (var i = to + 3; i < end; i += 4) data[i] = 255;
    }
    s.ctx.putImageData(s.image, 0, 0, x, y, rw, rh);
  }
  if (n === 0) {
    put(0, 0, w, h);
    return 1;
  }
  for (var k = 0; k < n; k++) {
    var r = (rects >> 2) + 4 * k;
    var x = Math.max(0, HEAP32[r]), y = Math.max(0, HEAP32[r + 1]);
    var x1 = Math.min(w, HEAP32[r] + HEAP32[r + 2]), y1 = Math.min(h, HEAP32[r + 1] + HEAP32[r + 3]);
    if (x1 > x && y1 > y) put(x, y, x1 - x, y1 - y);
  }
  return 1;
});
#endif

class SdlBackend final : public Backend {
 public:
  ~SdlBackend() override { shutdown(); }

  bool init(const BackendConfig& config, std::string& error) override {
    headless_ = config.headless;
    page_ = config.browserPage;
    if (headless_) {
      // The offscreen driver keeps its surface on an EGL texture unless framebuffer
      // acceleration is off; with it off the software renderer draws into plain memory.
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }
    // Fingers are handled as fingers; no mouse copies of them, and no finger copies of the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // A window needs a display; without one SDL fails, or runs invisibly on the offscreen or
    // dummy driver when the environment picks it: either way the player should hear why.
    constexpr const char* kNoDisplay = "no display: use --headless, or set DISPLAY / WAYLAND_DISPLAY";
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    bool noDisplayNamed = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
    if (!headless_ && !page_ && noDisplayNamed && (!chosen || !*chosen)) {
      error = kNoDisplay;  // before SDL probes its drivers and prints their complaints
      return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      error = !headless_ && noDisplayNamed ? std::string(kNoDisplay) : std::string("cannot start SDL video: ") + SDL_GetError();
      return false;
    }
    started_ = true;
    if (const char* driver = SDL_GetCurrentVideoDriver();
        !headless_ && driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy")) {
      error = kNoDisplay;
      return false;
    }
    bool software = headless_ || config.software;
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    if (!software && !SDL_getenv("SDL_RENDER_DRIVER") &&
        !GraphicsHardwareMayExist([](const std::string& path) {
          std::error_code ec;
          return std::filesystem::exists(path, ec);
        })) {
      software = true;
      // The window's own surface, not a texture of a GL renderer, carries the frame.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      log::info("window", "no graphics hardware: the software renderer");
    }
#endif
    Uint32 flags = headless_ ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    WindowSize size{config.width, config.height};
    if (!headless_ && config.fitDisplay) {
      SDL_Rect usable{};
      if (SDL_GetDisplayUsableBounds(0, &usable) == 0) size = FitWindowToDisplay(size, {usable.w, usable.h});
    }
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                               size.height, flags);
    if (!window_) {
      error = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
    if (software) {
      sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    } else {
      sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
      if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdlRenderer_) {
      error = std::string("cannot create a renderer: ") + SDL_GetError();
      return false;
    }
    if (!headless_ && !page_) {
      // After the renderer: an OpenGL renderer makes SDL create the X11 window again, and the
      // new one would not carry a minimum set before.
      const WindowSize least = MinimumWindowSize(size);
      SDL_SetWindowMinimumSize(window_, least.width, least.height);
      setIcon(config.iconPath);
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdlRenderer_, &info);
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_);
    renderer_->setPrescale(software_);
    updateViewport();
    log::info("window", headless_ ? "headless " : "window ", viewport_.w, "x", viewport_.h, " with the ", info.name,
              " renderer", vsync_ ? " (vsync)" : "");
    return true;
  }

  void shutdown() override {
    // The engine's renderer goes first because it was built on the SDL renderer, which in turn
    // belongs to the window. Clearing each pointer and flag makes a second call harmless, as when
    // the destructor follows an explicit shutdown.
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    sdlRenderer_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    started_ = false;
  }

  void pollEvents(World& world) override {
    InputState& in = InputState::of(world);
    Graphics& g = Graphics::of(world);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT: world.RequestQuit(); break;
        case SDL_APP_WILLENTERBACKGROUND: world.SendApplicationPause(true); break;
        case SDL_APP_DIDENTERFOREGROUND: world.SendApplicationPause(false); break;
        case SDL_WINDOWEVENT:
          switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
              updateViewport();
              g.forceRedraw = true;
              break;
            case SDL_WINDOWEVENT_EXPOSED: g.forceRedraw = true; break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
              // The release of a held button may go to another window once focus is lost, so
              // presses are dropped here rather than left stuck.
              in.cancelPointers();
              world.SendApplicationFocus(false);
              break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: world.SendApplicationFocus(true); break;
            case SDL_WINDOWEVENT_MINIMIZED: world.SendApplicationPause(true); break;
            case SDL_WINDOWEVENT_RESTORED: world.SendApplicationPause(false); break;
            default: break;
          }
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          bool down = e.type == SDL_KEYDOWN;
          // Auto-repeat is dropped: holding a key gives one keyDown() until its release.
          if (down && e.key.repeat) break;
          SDL_Keycode k = e.key.keysym.sym;
          // Handled here and kept from the game; its release matches no key below and is ignored
          // too.
          if (k == SDLK_F11 && down && !headless_) {
            bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            break;
          }
          // Count stands for "not mapped", so other keys do nothing.
          Key key = Key::Count;
          switch (k) {
            case SDLK_ESCAPE:
            case SDLK_BACKSPACE:
            case SDLK_AC_BACK: key = Key::Escape; break;
            case SDLK_RETURN:
            case SDLK_KP_ENTER: key = Key::Return; break;
            case SDLK_SPACE: key = Key::Space; break;
            case SDLK_LEFT: key = Key::Left; break;
            case SDLK_RIGHT: key = Key::Right; break;
            case SDLK_UP: key = Key::Up; break;
            case SDLK_DOWN: key = Key::Down; break;
            case SDLK_TAB: key = Key::Tab; break;
            default: break;
          }
          if (key != Key::Count) down ? in.keyDown(key) : in.keyUp(key);
          break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          // Touch-made mouse events are skipped even though the hint turns them off, since the
          // finger events already report the same touch.
          if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
          if (e.type == SDL_MOUSEBUTTONDOWN) in.pointerDown(InputState::kMouse, fromWindow(e.button.x, e.button.y));
          else in.pointerUp(InputState::kMouse, fromWindow(e.button.x, e.button.y));
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which == SDL_TOUCH_MOUSEID) break;
          in.pointerMove(InputState::kMouse, fromWindow(e.motion.x, e.motion.y));
          break;
        case SDL_MOUSEWHEEL: {
          float dy = e.wheel.preciseY, dx = e.wheel.preciseX;
          // SDL marks reversed scrolling with this flag; negating both axes gives one sign
          // convention for either setting.
          if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
            dx = -dx;
            dy = -dy;
          }
          in.wheel({dx, dy});
          break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
          // Finger positions are fractions of the window, so they are scaled to points before
          // fromWindow(): 0.5 across a 540-point window is 270.
          int ww = 1, wh = 1;
          SDL_GetWindowSize(window_, &ww, &wh);
          Vec2 p = fromWindow(e.tfinger.x * ww, e.tfinger.y * wh);
          // The 64-bit finger id is cut to its low 31 bits, which always fit a non-negative int.
          int id = static_cast<int>(e.tfinger.fingerId & 0x7fffffff);
          if (e.type == SDL_FINGERDOWN) in.pointerDown(id, p);
          else if (e.type == SDL_FINGERUP) in.pointerUp(id, p);
          else in.pointerMove(id, p);
          break;
        }
        default: break;
      }
    }
  }

  // With a null event SDL waits but leaves the event queued, so the next pollEvents() still
  // receives it.
  void waitEvents(int timeoutMs) override { SDL_WaitEventTimeout(nullptr, timeoutMs); }

  void newFrame(World& world) override {
    Graphics& g = Graphics::of(world);
    graphics_ = &g;
    g.renderer = renderer_.get();
    if (g.screenWidth != viewport_.w || g.screenHeight != viewport_.h) {
      g.screenWidth = viewport_.w;
      g.screenHeight = viewport_.h;
      g.forceRedraw = true;
    }
    if (device_) {
      int di = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
      float ddpi = 96, hdpi = 96, vdpi = 96;
      if (SDL_GetDisplayDPI(di < 0 ? 0 : di, &ddpi, &hdpi, &vdpi) != 0) ddpi = 96;
      device_->setScreen({viewport_.w, viewport_.h, ddpi * (pixelScale_ > 0 ? pixelScale_ : 1)});
    }
  }

  void present() override {
#ifdef __EMSCRIPTEN__
    if (presentOnPage()) {
      renderer_->endFrame();
      return;
    }
#endif
    SDL_RenderPresent(sdlRenderer_);
    renderer_->endFrame();
  }

  Renderer& renderer() override { return *renderer_; }
  bool vsync() const override { return vsync_; }

  Device* device_ = nullptr;

 private:
  // The game's icon in the title bar and the task switcher; a missing file only costs the icon.
  void setIcon(const std::string& path) {
    if (path.empty()) return;
    SDL_Surface* icon = IMG_Load(path.c_str());
    if (!icon) {
      log::warn("window", "no icon from ", path, ": ", IMG_GetError());
      return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  }

  void updateViewport() {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &ow, &oh);
    int ww = ow, wh = oh;
    SDL_GetWindowSize(window_, &ww, &wh);
    pixelScale_ = ww > 0 ? static_cast<float>(ow) / ww : 1;
    IntRect vp{0, 0, ow, oh};
    if (!headless_) {
      // The largest 9:16 rectangle in the middle of the drawable area; a page on a phone taller
      // than that is all game, as the phone's own screen would be.
      if (ow * 16 > oh * 9) {
        vp.h = oh;
        vp.w = oh * 9 / 16;
      } else if (!page_) {
        vp.w = ow;
        vp.h = ow * 16 / 9;
      }
      vp.x = (ow - vp.w) / 2;
      vp.y = (oh - vp.h) / 2;
    }
    viewport_ = vp;
    renderer_->setScreenViewport(vp);
  }

  // Window points (top-left origin) to the game's screen pixels (lower-left origin).
  Vec2 fromWindow(float x, float y) const {
    // At scale 2 with a 1080 x 1920 viewport at y = 240, point (100, 220) becomes (200, 200) from
    // the top left and (200, 1720) from the lower left. Points on the bars fall outside the
    // viewport's range and are not clamped.
    float px = x * pixelScale_ - viewport_.x, py = y * pixelScale_ - viewport_.y;
    return {px, viewport_.h - py};
  }

  bool headless_ = false;
  bool page_ = false;
  const Graphics* graphics_ = nullptr;  // the frame's repainted areas, for a page's present

#ifdef __EMSCRIPTEN__
  // The software renderer draws into the window's surface; what the frame changed goes onto
  // the canvas (all of it when the frame was drawn whole: the bars around the game too).
  bool presentOnPage() {
    if (!software_ || !graphics_) return false;
    SDL_RenderFlush(sdlRenderer_);
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    if (!screen || screen->format->BytesPerPixel != 4) return false;
    std::vector<int> rects;
    const auto& areas = graphics_->repainted;
    bool whole = areas.empty() || (areas.size() == 1 && areas[0].x <= 0 && areas[0].y <= 0 &&
                                   areas[0].w >= viewport_.w && areas[0].h >= viewport_.h);
    if (!whole)
      for (const IntRect& a : areas) rects.insert(rects.end(), {a.x + viewport_.x, a.y + viewport_.y, a.w, a.h});
    if (SDL_MUSTLOCK(screen)) SDL_LockSurface(screen);
    int shown = web_present(static_cast<const uint8_t*>(screen->pixels), screen->pitch, screen->w, screen->h,
                            rects.data(), static_cast<int>(rects.size() / 4));
    if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
    return shown != 0;
  }
#endif
  bool started_ = false;
  bool software_ = false;
  bool vsync_ = false;
  float pixelScale_ = 1;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
  IntRect viewport_;
};

}  // namespace

bool GraphicsHardwareMayExist(const std::function<bool(const std::string&)>& exists) {
  for (const char* node : {"/dev/dri", "/dev/nvidia0", "/dev/nvidiactl"})
    if (exists(node)) return true;
  return false;
}

std::unique_ptr<Backend> createSdlBackend() { return std::make_unique<SdlBackend>(); }

void setBackendDevice(Backend& backend, Device* device) {
  // Another kind of backend is left alone. The pointer is borrowed and used by newFrame(), so the
  // device must outlive its use or be replaced with null.
  if (auto* b = dynamic_cast<SdlBackend*>(&backend)) b->device_ = device;
}

}  // namespace eng
