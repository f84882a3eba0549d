#pragma once
// The SDL calls an SdlRenderer makes for a frame, as data: what a plain SDL2 program would have
// to call to draw the same picture (a benchmark replays them as its yardstick).
#include <SDL.h>

#include <vector>

namespace eng {

struct SdlCall {
  enum class Kind : unsigned char { Clip, Fill, Copy, Geometry };
  Kind kind = Kind::Fill;
  bool clipped = false;      // Clip: a rectangle (else none)
  SDL_Rect rect{};           // Clip: the clip; Fill with `whole`: the filled pixels
  bool whole = false;        // Fill: integer pixels (else `dst`)
  SDL_FRect dst{};           // Fill, Copy
  SDL_Texture* texture = nullptr;  // Copy, Geometry (null: untextured)
  bool hasSrc = false;
  SDL_Rect src{};
  SDL_Color color{255, 255, 255, 255};  // Fill: the draw colour; Copy: colour and alpha mods
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  double angle = 0;
  SDL_FPoint center{};
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  bool ex = false;           // Copy through SDL_RenderCopyExF
  std::vector<SDL_Vertex> vertices;  // Geometry
  std::vector<int> indices;
};

}  // namespace eng
