// One entry point per part of the wardrobe: each adds its render jobs from its recipe.
#pragma once

#include "Body.hpp"
#include "Gen.hpp"

namespace art {

struct Recipes {
  json hair, eyebrow, eye, mouth, top, pants, onepiece, shoes, acc, bg;
};

void addBody(Gen& g);
void addHair(Gen& g, const json& r);
void addFace(Gen& g, const Recipes& r);
void addClothes(Gen& g, const Recipes& r);
void addAccessories(Gen& g, const json& r);
void addBackgrounds(Gen& g, const json& r);

// Sprite naming shared with the catalogue: fixed-length prefixes + index string.
struct Names {
  std::string folder, back, thumbs, front, backPrefix, thumbPrefix;
};
const Names& names(const std::string& code);
std::string idx(int item, int variant);

} // namespace art
