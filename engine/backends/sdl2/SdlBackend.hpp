#pragma once
// The SDL2 window and its headless twin.
//   window:   portrait, default 540 x 960 points, resizable, HiDPI aware, the game letterboxed to
//             9:16 inside it; F11 toggles fullscreen; Esc and Backspace are the back key.
//   headless: SDL's offscreen driver with framebuffer acceleration off, so the software
//             renderer draws into plain memory; dummy audio.
#include <functional>
#include <memory>
#include <string>

#include "engine/app/Backend.hpp"

namespace eng {

class Device;

std::unique_ptr<Backend> createSdlBackend();
// The device whose screen facts the backend keeps up to date (may be null).
void setBackendDevice(Backend& backend, Device* device);

// On a Linux desktop: could graphics hardware be there at all (a DRM device or an NVIDIA one)?
// Without any, an OpenGL renderer is Mesa drawing on the processor: SDL's own software renderer
// draws the same pictures, starts twice as fast and leaves out some 80 MB of driver. A window
// then uses it (unless SDL_RENDER_DRIVER names another). `exists` stands for the file system.
bool GraphicsHardwareMayExist(const std::function<bool(const std::string&)>& exists);

}  // namespace eng
