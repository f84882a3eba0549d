/*
 * Looks up sprites by folder and name and draws them at their pivots. A folder's manifests are
 * read on first use, and images are loaded when a sprite first needs them, then kept until the
 * object is destroyed. Atlas sprites share their page's surface, while single PNGs have their own.
 */
#include "Sprites.hpp"

#include <fstream>

namespace fs = std::filesystem;

namespace sheet {

Sprites::~Sprites() {
  for (auto& [n, f] : folders_) {
    // With an atlas, the cached sprites borrow page surfaces, which the next loop frees once.
    // Freeing them here too would release a page once per sprite.
    for (auto& [k, s] : f.cache)
      if (f.atlas.is_null() && s.img) cairo_surface_destroy(s.img);
    for (auto& [k, p] : f.pages) cairo_surface_destroy(p);
  }
}

Sprites::Folder& Sprites::folder(const std::string& name) {
  Folder& f = folders_[name];
  if (f.loaded) return f;
  // Set before reading, so a folder without manifests is not tried again. Broken JSON gives a
  // discarded value, which find's is_object tests skip.
  f.loaded = true;
  fs::path dir = root_ / name;
  if (std::ifstream in(dir / "_sprites.json"); in) f.sprites = nlohmann::json::parse(in, nullptr, false);
  if (std::ifstream in(dir / "_atlas.json"); in) f.atlas = nlohmann::json::parse(in, nullptr, false);
  return f;
}

const Sprite* Sprites::find(const std::string& fname, const std::string& name) {
  Folder& f = folder(fname);
  if (auto it = f.cache.find(name); it != f.cache.end()) return &it->second;
  Sprite s;
  if (f.atlas.is_object() && f.atlas["sprites"].contains(name)) {
    auto& e = f.atlas["sprites"][name];
    int page = e.value("page", 0);
    if (!f.pages.count(page)) {
      fs::path p = root_ / fname / f.atlas["pages"][size_t(page)].get<std::string>();
      f.pages[page] = cairo_image_surface_create_from_png(p.c_str());
    }
    s.img = f.pages[page];
    s.x = e["x"], s.y = e["y"], s.w = e["w"], s.h = e["h"];
    s.px = e["pivot"][0], s.py = e["pivot"][1];
  } else if (f.sprites.is_object() && f.sprites.contains(name)) {
    auto& e = f.sprites[name];
    fs::path p = root_ / fname / (name + ".png");
    s.img = cairo_image_surface_create_from_png(p.c_str());
    s.w = e["w"], s.h = e["h"];
    s.px = e["pivot"][0], s.py = e["pivot"][1];
  } else {
    return nullptr;
  }
  if (cairo_surface_status(s.img) != CAIRO_STATUS_SUCCESS) return nullptr;
  // Map nodes do not move, so the pointer stays valid while other sprites are added.
  return &(f.cache[name] = s);
}

bool Sprites::draw(cairo_t* cr, const std::string& fname, const std::string& name, double x, double y,
                   double alpha) {
  const Sprite* s = find(fname, name);
  if (!s) return false;
  cairo_save(cr);
  // Without this clip, neighbouring sprites on an atlas page would show.
  cairo_rectangle(cr, x - s->px, y - s->py, s->w, s->h);
  cairo_clip(cr);
  cairo_set_source_surface(cr, s->img, x - s->px - s->x, y - s->py - s->y);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
  return true;
}

} // namespace sheet
