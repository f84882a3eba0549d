// Render jobs and their output: trimmed layer PNGs with their pivots, thumbnails packed into
// per-folder atlases, and the _sprites.json / _atlas.json manifests.
#pragma once

#include "Art.hpp"

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace art {

using DrawFn = std::function<void(cairo_t*)>;

struct Layer {
  std::string folder, name;
  DrawFn draw;
  std::vector<std::string> aliases; // the same picture under more names in the same folder
  int w = kFrameW, h = kFrameH;      // canvas
  double ox = kOriginX, oy = kOriginY; // the object's position on the canvas
  bool trim = true;
  std::vector<int> border;           // 9-slice, optional
};

struct Thumb {
  std::string folder, name;
  std::vector<int> layers;           // indices into the job's layers in drawing order; -1 - k is extra[k]
  DrawFn custom;                     // or: draws straight into the 160 x 160 square
  std::vector<DrawFn> extra;         // drawn among the layers, not written as layers
  double fit = 0.8;
  double minBox = 0;                 // small items (mouths) are not blown up past this frame size
  bool oneSide = false;              // a pair (earrings, bracelets): show the one left of the centre line
};

// An accessory thumbnail whose drawing spans less of its square than this reads as a speck in the lists.
constexpr double kMinThumbShare = 0.15;

struct Job {
  std::vector<Layer> layers;
  std::vector<Thumb> thumbs;
};

constexpr int kThumb = 160;
constexpr int kFramePad = 200; // room around the shared frame for what sticks out of it

class Gen {
public:
  explicit Gen(std::filesystem::path out) : out_(std::move(out)) {}
  void add(Job j) { jobs_.push_back(std::move(j)); }
  void add(Layer l) {
    Job j;
    j.layers.push_back(std::move(l));
    jobs_.push_back(std::move(j));
  }
  size_t size() const { return jobs_.size(); }
  // Renders every job on `threads` workers and writes the manifests. Returns the number of errors.
  int run(int threads);

private:
  struct Box {
    int x0, y0, x1, y1;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
  };
  void render(const Job& j);
  void writeThumb(const Thumb& t, cairo_surface_t* img);

  std::filesystem::path out_;
  std::vector<Job> jobs_;
  std::mutex mu_;
  std::map<std::string, nlohmann::json> sprites_;                  // folder -> manifest
  std::map<std::string, std::map<std::string, cairo_surface_t*>> thumbs_; // folder -> name -> image
  int errors_ = 0;
};

} // namespace art
