#pragma once
// The synthetic frame load of bench/peers/load.md drawn with plain SDL2 calls, exactly as
// bench/peers/sdl2_raw.cpp draws it, in a window of its own: benchmarks time it beside the
// engine in the same run (BesideRaw.hpp), so the figures are ratios that hold on a busy machine.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace bench_support {

class RawSdl2Load {
 public:
  static constexpr int kW = 540, kH = 960;

  RawSdl2Load() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (!TTF_WasInit()) TTF_Init();
    win_ = SDL_CreateWindow("sdl2_raw", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
    ren_ = win_ ? SDL_CreateRenderer(win_, -1, 0) : nullptr;
    if (!ren_) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        Uint32 cr = std::min(255, 40 + 4 * x), cg = std::min(255, 60 + 2 * y), cb = std::min(255, 90 + ((x ^ y) & 31));
        px[y * (s->pitch / 4) + x] = 0xFF000000u | (cr << 16) | (cg << 8) | cb;
      }
    tile_ = SDL_CreateTextureFromSurface(ren_, s);
    SDL_FreeSurface(s);
    SDL_SetTextureBlendMode(tile_, SDL_BLENDMODE_NONE);
    for (int i = 0; i < 40; ++i) {
      int w = 100 + (i % 5) * 60, h = 100 + (i % 7) * 80;
      SDL_Surface* l = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
      auto* lp = static_cast<Uint32*>(l->pixels);
      const Uint32 colour = 0xFF000000u | (Uint32((i * 53) % 256) << 16) | (Uint32((i * 97) % 256) << 8) | Uint32((i * 151) % 256);
      const double hw = w / 2.0, hh = h / 2.0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          double dx = (x + 0.5 - hw) / hw, dy = (y + 0.5 - hh) / hh;
          lp[y * (l->pitch / 4) + x] = (dx * dx + dy * dy <= 1.0) ? colour : 0u;
        }
      SDL_Texture* t = SDL_CreateTextureFromSurface(ren_, l);
      SDL_FreeSurface(l);
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      layers_.push_back({t, {120 + (i % 3) * 10, 100 + (i % 4) * 20, w, h}});
    }
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 24);
    for (int k = 0; font && k < 100; ++k) {
      std::string text = "Label " + std::to_string(k);
      SDL_Surface* ts = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
      SDL_Texture* t = SDL_CreateTextureFromSurface(ren_, ts);
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      labels_.push_back({t, {10 + (k % 4) * 130, 10 + (k / 4) * 37, ts->w, ts->h}});
      SDL_FreeSurface(ts);
    }
    if (font) TTF_CloseFont(font);
  }
  ~RawSdl2Load() {
    for (auto& l : layers_) SDL_DestroyTexture(l.tex);
    for (auto& l : labels_) SDL_DestroyTexture(l.tex);
    if (tile_) SDL_DestroyTexture(tile_);
    if (ren_) SDL_DestroyRenderer(ren_);
    if (win_) SDL_DestroyWindow(win_);
  }
  bool ok() const { return ren_ && labels_.size() == 100; }

  // One frame's pixels, RGBA row by row from the top (the check that the engine draws the same),
  // after a whole frame, or after rectangle 7 moved to `r7x` on the last one.
  std::vector<uint8_t> pixels(int r7x = -1) {
    if (r7x < 0) frame();
    else frameMoved(r7x);
    std::vector<uint8_t> out(static_cast<size_t>(kW) * kH * 4);
    SDL_RenderReadPixels(ren_, nullptr, SDL_PIXELFORMAT_ABGR8888, out.data(), kW * 4);
    return out;
  }
  // The labels as the peer renders them (DejaVu Sans 24, white, blended): the engine's copy of
  // the load draws these same pictures.
  static std::vector<SDL_Surface*> LabelSurfaces() {
    if (!TTF_WasInit()) TTF_Init();
    std::vector<SDL_Surface*> out;
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 24);
    for (int k = 0; font && k < 100; ++k) {
      std::string text = "Label " + std::to_string(k);
      out.push_back(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}));
    }
    if (font) TTF_CloseFont(font);
    return out;
  }

  // One frame as the peer draws it, in milliseconds (clear to present).
  double frame() {
    auto t0 = std::chrono::steady_clock::now();
    draw(nullptr);
    SDL_RenderPresent(ren_);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }

  // The hand-written way to show one rectangle moved: rectangle 7 goes to x = `r7x`, and only
  // the pixels it left and the ones it covers now are drawn again (clipped, and only what
  // reaches them), on a screen that keeps its pixels between frames.
  double frameMoved(int r7x) {
    auto t0 = std::chrono::steady_clock::now();
    const SDL_Rect before{r7x_, kR7y, 40, 40}, after{r7x, kR7y, 40, 40};
    SDL_Rect area;
    SDL_UnionRect(&before, &after, &area);
    r7x_ = r7x;
    SDL_RenderSetClipRect(ren_, &area);
    draw(&area);
    SDL_RenderSetClipRect(ren_, nullptr);
    SDL_RenderPresent(ren_);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }

 private:
  static constexpr int kR7x = (7 * 37) % 500, kR7y = (7 * 53) % 920;

  // The load's draws; with `area`, only those that reach it (the caller clips to it).
  void draw(const SDL_Rect* area) {
    auto reaches = [area](const SDL_Rect& r) { return !area || SDL_HasIntersection(area, &r); };
    SDL_SetRenderDrawBlendMode(ren_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(ren_, 0, 0, 0, 255);
    if (area) SDL_RenderFillRect(ren_, area);
    else SDL_RenderClear(ren_);
    for (int r = 0; r < 15; ++r)
      for (int c = 0; c < 9; ++c) {
        SDL_Rect d{64 * c, 64 * r, 64, 64};
        if (reaches(d)) SDL_RenderCopy(ren_, tile_, nullptr, &d);
      }
    for (const Item& it : layers_)
      if (reaches(it.dst)) SDL_RenderCopy(ren_, it.tex, nullptr, &it.dst);
    for (int j = 0; j < 200; ++j) {
      SDL_Rect d{j == 7 ? r7x_ : (j * 37) % 500, (j * 53) % 920, 40, 40};
      if (!reaches(d)) continue;
      SDL_SetRenderDrawColor(ren_, (j * 29) % 256, (j * 71) % 256, (j * 113) % 256, 255);
      SDL_RenderFillRect(ren_, &d);
    }
    for (const Item& it : labels_)
      if (reaches(it.dst)) SDL_RenderCopy(ren_, it.tex, nullptr, &it.dst);
  }

  struct Item {
    SDL_Texture* tex;
    SDL_Rect dst;
  };
  int r7x_ = kR7x;
  SDL_Window* win_ = nullptr;
  SDL_Renderer* ren_ = nullptr;
  SDL_Texture* tile_ = nullptr;
  std::vector<Item> layers_, labels_;
};

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The one plain SDL2 load of the program (its window is made once).
inline RawSdl2Load& SharedRaw() {
  static RawSdl2Load raw;
  return raw;
}

}  // namespace bench_support
