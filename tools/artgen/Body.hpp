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
std::vector<P> headOutline();

// The arm's anchors (right side; the left mirrors them): the shoulder, elbow and wrist the arm
// runs through. Sleeves, cuffs, bracelets, gloves and held things are all placed from these.
namespace arm {
constexpr double ShoulderX = 94, ElbowX = 142, WristX = 188, WristY = y::Wrist, EndY = 940;
constexpr double HandY = 918;       // where the hand leaves the wrist, on the arm's axis
constexpr double HandTurn = 0.14;   // the relaxed hand hangs this much (radians) steeper than the forearm
constexpr double GripAlong = 50;    // how far down the hand a held thing's handle passes
} // namespace arm

// A local frame on a limb: `across` runs outward across it, `along` down it; side +1 is the
// figure's right as the viewer sees it, -1 the mirrored left. Shapes drawn in it keep the frame's
// light direction (shade bottom-right, highlight top-left).
struct Frame {
  P o;             // origin on the right side
  double angle = 0; // radians from the vertical, outward positive
  int side = 1;
  P at(double across, double along) const;
  std::vector<P> pts(const std::vector<P>& local) const;
  Shape place(Shape local) const; // a shape built in local coordinates, moved onto the limb
};
Frame armFrame(double y, int side); // on the arm's axis at height y
Frame handFrame(int side);          // at the wrist, pointing down the hand
P grip(int side);                   // where a held thing's handle passes through the hand

// The hand in its frame, for the body and for gloves (grown by `ease`).
std::vector<P> handLocal(double ease = 0, bool mitten = false);
std::vector<std::vector<P>> creasesLocal(bool mitten = false); // the thumb's edge and between the fingers
// A hand closed round a handle at the grip, drawn over a held thing.
void drawFist(cairo_t* cr, int side);

void drawHead(cairo_t* cr);
void drawUpper(cairo_t* cr, int variant); // 0: torso and arms; 1: torso and hands for sleeved one-pieces
void drawLower(cairo_t* cr);

// Everything the body covers (for cutting wings and tails so they pass behind it). Without the
// arms and hands for a thumbnail, where the pieces of a wing seen between arm and body would float.
Shape silhouette(double grow, bool arms = true);

} // namespace art::body
