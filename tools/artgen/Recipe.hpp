// Reading recipes: an item's colour variants ("pink+white": main, second and third colour) and
// the jobs every category makes the same way (front, optional back, thumbnail).
#pragma once

#include "Categories.hpp"

namespace art {

struct Colors {
  Pal a, b, c;
  std::string names;
};
Colors colors(const std::string& text);
// Rgb of a named role in a recipe ("a", "b", "c", "line", "white" or a colour).
Rgb role(const Colors& c, const std::string& r);

using ItemDraw = std::function<void(cairo_t*, const Colors&)>;

// One job per colour variant of a recipe item: front (and back) layer and the thumbnail.
// Returns the number of variants made.
int addItem(Gen& g, const std::string& code, const json& item, const ItemDraw& front,
            const ItemDraw& back = nullptr, double minBox = 0);

// A ribbon bow centred at (x, y), s wide on each side.
void bow(cairo_t* cr, double x, double y, double s, const Pal& p);

} // namespace art
