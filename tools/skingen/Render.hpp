#pragma once
// Rasterising the skin's SVG documents with librsvg into Cairo surfaces, checking them, and writing
// the sprite folders (PNG files plus one _sprites.json per folder) and the contact sheet.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <cairo.h>

#include "Skin.hpp"

namespace skingen {

struct SurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;

// Renders the sprite's document at its pixel size. Throws ContentError on an SVG librsvg rejects.
Surface render(const SpriteDef& def);

// Empty when fine; otherwise why the sprite cannot be 9-sliced as declared (a stretched band that
// is not uniform would smear corners or shading when the panel is resized).
std::string sliceProblem(const SpriteDef& def, cairo_surface_t* image);

// Empty when fine; otherwise why the sprite looks broken (nothing drawn, or drawn over the edge).
std::string coverageProblem(const SpriteDef& def, cairo_surface_t* image);

// Writes sprites/ui/<group>/<name>.png and one _sprites.json per group under outRoot, after removing
// what an earlier run left in those folders.
void writeSprites(const std::filesystem::path& outRoot, const std::vector<SpriteDef>& sprites,
                  const std::vector<Surface>& images);

// One PNG showing every sprite on a checkerboard, 9-sliced sprites also stretched.
void writeContactSheet(const std::filesystem::path& file, const std::vector<SpriteDef>& sprites,
                       const std::vector<Surface>& images);

// A mock dressing-room screen at the 1080 x 1920 reference size (drawn at half size) built from the
// skin's own sprites, to judge at a glance whether the pieces belong together.
void writeMockup(const std::filesystem::path& file, const std::vector<SpriteDef>& sprites,
                 const std::vector<Surface>& images);

}  // namespace skingen
