#pragma once
// Plain SDL2 drawing what the engine drew: the SDL calls of recorded engine frames (the
// SdlRenderer writes them down) played again on a window and software renderer of its own,
// with copies of the same textures. Beside the engine's frames it is the yardstick of "the same
// picture with nothing but SDL2": only the calls, none of the engine's work to find them.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

#include "engine/backends/sdl2/SdlCalls.hpp"

namespace bench_support {

class SdlReplay {
 public:
  SdlReplay(int w, int h) : w_(w), h_(h) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    win_ = SDL_CreateWindow("sdl2_replay", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    ren_ = win_ ? SDL_CreateRenderer(win_, -1, 0) : nullptr;
  }
  ~SdlReplay() {
    for (auto& [from, mine] : textures_) SDL_DestroyTexture(mine);
    if (ren_) SDL_DestroyRenderer(ren_);
    if (win_) SDL_DestroyWindow(win_);
  }
  bool ok() const { return ren_ != nullptr; }

  // A frame the engine has just drawn on `from` with these calls; its textures are copied now,
  // while they are alive.
  void add(std::vector<eng::SdlCall> calls, SDL_Renderer* from) {
    for (eng::SdlCall& c : calls)
      if (c.texture) c.texture = copyOf(c.texture, from);
    frames_.push_back(std::move(calls));
  }

  // Frame i's calls and the present, in milliseconds.
  double play(size_t i) {
    auto t0 = std::chrono::steady_clock::now();
    for (const eng::SdlCall& c : frames_[i % frames_.size()]) run(c);
    SDL_RenderPresent(ren_);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }

  // The window's pixels as RGBA rows from the top.
  std::vector<uint8_t> pixels() {
    std::vector<uint8_t> out(static_cast<size_t>(w_) * h_ * 4);
    SDL_RenderReadPixels(ren_, nullptr, SDL_PIXELFORMAT_ABGR8888, out.data(), w_ * 4);
    return out;
  }

 private:
  void run(const eng::SdlCall& c) {
    using K = eng::SdlCall::Kind;
    switch (c.kind) {
      case K::Clip:
        SDL_RenderSetClipRect(ren_, c.clipped ? &c.rect : nullptr);
        break;
      case K::Fill:
        SDL_SetRenderDrawColor(ren_, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_SetRenderDrawBlendMode(ren_, c.blend);
        if (c.whole) SDL_RenderFillRect(ren_, &c.rect);
        else SDL_RenderFillRectF(ren_, &c.dst);
        break;
      case K::Copy:
        SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(c.texture, c.color.a);
        SDL_SetTextureBlendMode(c.texture, c.blend);
        if (c.ex) SDL_RenderCopyExF(ren_, c.texture, c.hasSrc ? &c.src : nullptr, &c.dst, c.angle, &c.center, c.flip);
        else SDL_RenderCopyF(ren_, c.texture, c.hasSrc ? &c.src : nullptr, &c.dst);
        break;
      case K::Geometry:
        if (c.texture) {
          SDL_SetTextureColorMod(c.texture, 255, 255, 255);
          SDL_SetTextureAlphaMod(c.texture, 255);
          SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
        }
        SDL_SetRenderDrawBlendMode(ren_, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(ren_, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()),
                           c.indices.empty() ? nullptr : c.indices.data(), static_cast<int>(c.indices.size()));
        break;
    }
  }

  // A texture of this window with the pixels of one of the engine's, read through a target.
  SDL_Texture* copyOf(SDL_Texture* theirs, SDL_Renderer* from) {
    if (auto it = textures_.find(theirs); it != textures_.end()) return it->second;
    int w = 0, h = 0;
    Uint32 format = 0;
    SDL_QueryTexture(theirs, &format, nullptr, &w, &h);  // the same format: the same blitters
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    SDL_Texture* target = SDL_CreateTexture(from, format, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_Texture* before = SDL_GetRenderTarget(from);
    SDL_Rect clip;
    const bool clipped = SDL_RenderIsClipEnabled(from);
    if (clipped) SDL_RenderGetClipRect(from, &clip);
    SDL_SetRenderTarget(from, target);
    SDL_RenderSetClipRect(from, nullptr);
    SDL_SetTextureBlendMode(theirs, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(theirs, 255, 255, 255);
    SDL_SetTextureAlphaMod(theirs, 255);
    SDL_RenderCopy(from, theirs, nullptr, nullptr);
    SDL_RenderReadPixels(from, nullptr, format, px.data(), w * 4);
    SDL_SetRenderTarget(from, before);
    if (clipped) SDL_RenderSetClipRect(from, &clip);
    SDL_DestroyTexture(target);
    SDL_Texture* mine = SDL_CreateTexture(ren_, format, SDL_TEXTUREACCESS_STATIC, w, h);
    SDL_UpdateTexture(mine, nullptr, px.data(), w * 4);
    textures_[theirs] = mine;
    return mine;
  }

  int w_, h_;
  SDL_Window* win_ = nullptr;
  SDL_Renderer* ren_ = nullptr;
  std::map<SDL_Texture*, SDL_Texture*> textures_;
  std::vector<std::vector<eng::SdlCall>> frames_;
};

}  // namespace bench_support
