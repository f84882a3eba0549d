// Reads the generated sprite folders (single PNGs with _sprites.json, or _atlas.json pages) and
// draws a sprite with its pivot at a point.
#pragma once

#include <cairo.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace sheet {

struct Sprite {
  cairo_surface_t* img = nullptr; // the PNG or the atlas page
  int x = 0, y = 0, w = 0, h = 0;   // rectangle on img
  double px = 0, py = 0;            // pivot from the top-left of the rectangle
};

class Sprites {
public:
  explicit Sprites(std::filesystem::path root) : root_(std::move(root)) {}
  ~Sprites();
  Sprites(const Sprites&) = delete;
  Sprites& operator=(const Sprites&) = delete;

  // Null when the folder or the name is unknown.
  const Sprite* find(const std::string& folder, const std::string& name);
  // Draws the sprite so its pivot lands on (x, y) of the current user space.
  bool draw(cairo_t* cr, const std::string& folder, const std::string& name, double x, double y,
            double alpha = 1.0);

private:
  struct Folder {
    bool loaded = false;
    nlohmann::json sprites, atlas;
    std::map<std::string, Sprite> cache;
    std::map<int, cairo_surface_t*> pages;
  };
  Folder& folder(const std::string& f);
  std::filesystem::path root_;
  std::map<std::string, Folder> folders_;
};

} // namespace sheet
