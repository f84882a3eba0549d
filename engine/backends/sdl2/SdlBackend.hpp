#pragma once
// The SDL2 window and its headless twin.
//   window:   portrait, default 540 x 960 points, resizable, HiDPI aware, the game letterboxed to
//             9:16 inside it; F11 toggles fullscreen; Esc and Backspace are the back key.
//   headless: SDL's offscreen driver with framebuffer acceleration off, so the software
//             renderer draws into plain memory; dummy audio.
#include <memory>

#include "engine/app/Backend.hpp"

namespace eng {

class Device;

std::unique_ptr<Backend> createSdlBackend();
// The device whose screen facts the backend keeps up to date (may be null).
void setBackendDevice(Backend& backend, Device* device);

}  // namespace eng
