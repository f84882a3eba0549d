#pragma once
// The small contract a host's window system implements: init, shutdown, poll events, new
// frame, present. The SDL2 backend has two flavours, a window and headless (SDL's offscreen
// driver with the software renderer), and both run the same drawing code.
#include <memory>
#include <string>

namespace eng {

class World;
class Renderer;

struct BackendConfig {
  bool headless = false;
  int width = 540;   // window points (headless: pixels)
  int height = 960;
  std::string title = "Vestora";
  // A window of the default size: shrunk to fit the display's usable area (WindowSize.hpp).
  bool fitDisplay = false;
  std::string iconPath;  // a PNG for the window's icon; none when empty or unreadable
  // The software renderer, as headless draws (a page's scripted run, to match headless pictures).
  bool software = false;
  // A browser page's canvas: it fills the page (a 9:16 column on a page wider than that), and
  // there is no display to look for.
  bool browserPage = false;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool init(const BackendConfig& config, std::string& error) = 0;
  virtual void shutdown() = 0;
  // Moves host events into the world: input, focus and pause, quit, exposure and resizes.
  virtual void pollEvents(World& world) = 0;
  // Sleeps until an event arrives or the time is up (the window's idle wait).
  virtual void waitEvents(int timeoutMs) = 0;
  // Before a frame: the screen's current size goes to the render module.
  virtual void newFrame(World& world) = 0;
  virtual void present() = 0;
  virtual Renderer& renderer() = 0;
  // Presenting waits for the display (the loop needs no pacing of its own).
  virtual bool vsync() const = 0;
};

}  // namespace eng
