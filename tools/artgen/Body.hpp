// The one body every layer is drawn on, and the measurements garments are cut from, so a
// sleeve, a hem or a shoe always meets the body on the same lines.
#pragma once

#include "Art.hpp"

namespace art::body {

// Half width of the torso (centre line to skin) at height y, from the neck base to the hips.
double torsoHalf(double y);
// Centre and half width of the right arm / right leg at height y (mirror for the left).
P armAt(double y, double* half);
P legAt(double y, double* half);

// Outline of the right arm or leg between two heights, widened by `ease`, clockwise. `flare`
// widens the lower end (bell sleeves, flared trousers).
std::vector<P> armPart(double y0, double y1, double ease, double flare = 0, bool roundTop = false);
std::vector<P> legPart(double y0, double y1, double ease, double flare = 0, bool innerToCentre = false);
std::vector<P> footRight(double ease = 0);
std::vector<P> handRight();
std::vector<P> headOutline();

void drawHead(cairo_t* cr);
void drawUpper(cairo_t* cr, int variant); // 0: torso and arms; 1: torso and hands for sleeved one-pieces
void drawLower(cairo_t* cr);

// Everything the body covers (for cutting wings and tails so they pass behind it).
Shape silhouette(double grow);

} // namespace art::body
