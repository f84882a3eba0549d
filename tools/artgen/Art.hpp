// Drawing kit shared by every wardrobe generator: points, smooth outlines, palettes and the
// house style (flat base, one shade, one highlight, warm outline).
#pragma once

#include <cairo.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace art {

using json = nlohmann::json;

// The shared frame: every character layer is drawn on this canvas; kFrameOrigin sits at the
// character object's position.
constexpr int kFrameW = 800;
constexpr int kFrameH = 1600;
constexpr double kOriginX = 400;
constexpr double kOriginY = 800;
constexpr double kCx = 400; // centre line of the figure

// Anchor lines (y, px from the frame's top).
namespace y {
constexpr double HeadTop = 80, Hairline = 175, Brow = 268, Eye = 352, Nose = 418, Mouth = 458,
                 Chin = 528, Neck = 560, Shoulder = 622, Bust = 720, Waist = 830, Hips = 905,
                 Crotch = 985, Knee = 1215, Calf = 1320, Ankle = 1470, Sole = 1552, Elbow = 800,
                 Wrist = 925, HandEnd = 995;
}

struct P {
  double x = 0, y = 0;
  bool sharp = false; // a corner (hair tip, collar point) instead of a smooth pass
};
inline P S(double x, double yy) { return P{x, yy, true}; }
inline P mirror(P p) { return P{2 * kCx - p.x, p.y, p.sharp}; }
inline P lerp(P a, P b, double t) { return P{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, false}; }

struct Rgb {
  double r = 0, g = 0, b = 0, a = 1;
};
Rgb hex(const std::string& s);
Rgb mix(Rgb a, Rgb b, double t);
std::string toHex(Rgb c);

// One colour of an item with the tones that move together in a palette swap.
struct Pal {
  Rgb base, shade, hi, line;
};
Pal derive(Rgb base);            // shade, highlight and outline worked out from the base
Pal derive(const std::string& hexOrName);
void loadPalettes(const json& j); // named colours used by recipes
bool hasPalette(const std::string& name);

extern const Pal kSkin;
extern const Pal kWhite;
extern const Pal kInk; // eyes and lashes

using Shape = std::function<void(cairo_t*)>;

// Smooth closed (or open) outline through the points; sharp points become corners.
void smooth(cairo_t* cr, const std::vector<P>& pts, bool closed = true, double tension = 1.0);
Shape blob(std::vector<P> pts, double tension = 1.0);
Shape ellipse(double cx, double cy, double rx, double ry);
Shape circle(double cx, double cy, double r);
Shape roundRect(double x, double y, double w, double h, double r);
Shape unite(std::vector<Shape> parts);
// Mirror a right-hand outline around the centre line into one symmetric closed outline.
// `right` runs from the top of the centre line down the right side to the bottom of the centre line.
std::vector<P> symmetric(const std::vector<P>& right);
std::vector<P> mirrored(const std::vector<P>& pts);

struct Style {
  double line = 5.0;      // outline width in frame pixels
  double shade = 14.0;    // shade crescent depth (bottom-right)
  double shadeDy = 10.0;
  double hi = 8.0;        // highlight crescent depth (top-left); 0 = none
  bool outline = true;
};

// Global line scale for thumbnails: outlines keep a readable width when drawn small.
void setLineBoost(double k);
double lineBoost();
// True while a thumbnail is drawn: parts that only make sense on the body (a gripping hand) skip it.
void setThumbPass(bool on);
bool thumbPass();

// Base fill, the shade crescent, the highlight crescent, then the outline.
void paint(cairo_t* cr, const Shape& s, const Pal& p, const Style& st = {});
void fill(cairo_t* cr, const Shape& s, Rgb c);
void stroke(cairo_t* cr, const Shape& s, Rgb c, double w);
void line(cairo_t* cr, const std::vector<P>& pts, Rgb c, double w, bool round = true);
void source(cairo_t* cr, Rgb c);
// Everything drawn in `body` lands only inside the shape.
void clipped(cairo_t* cr, const Shape& s, const std::function<void()>& body);

// Pattern marks inside a shape (a garment print): dots, stripes, checks, hearts, stars, denim.
void pattern(cairo_t* cr, const Shape& region, const std::string& kind, Rgb c, double scale = 1.0,
             double x0 = 0, double y0 = 0, double x1 = kFrameW, double y1 = kFrameH);
void heart(cairo_t* cr, double cx, double cy, double size);
void star(cairo_t* cr, double cx, double cy, double r, double inner = 0.45, int points = 5);

// Small deterministic noise for hand-drawn variety.
double jitter(int seed, int i);

} // namespace art
