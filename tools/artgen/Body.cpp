#include "Body.hpp"

#include <algorithm>

namespace art::body {

namespace {

// In the limb tables x is an absolute position; in kTorso it stays 0 and only half is used.
struct Knot {
  double y, x, half;
};

// Piecewise smooth (cosine-eased) interpolation over a table of knots.
Knot sample(const std::vector<Knot>& k, double yy) {
  // Heights outside the table take the end row unchanged, so the returned y may differ from yy.
  // The table needs at least one row, with y rising.
  if (yy <= k.front().y) return k.front();
  if (yy >= k.back().y) return k.back();
  for (size_t i = 1; i < k.size(); ++i)
    if (yy <= k[i].y) {
      // Blends a straight line and a cosine ease half and half. In kTorso yy = 735 gives t = 0.25,
      // e = 0.146 and tl = 0.198, so half is 84 - 14 * 0.198, about 81.2.
      double t = (yy - k[i - 1].y) / (k[i].y - k[i - 1].y);
      double e = (1 - std::cos(t * M_PI)) / 2;
      double tl = t * 0.5 + e * 0.5;
      return {yy, k[i - 1].x + (k[i].x - k[i - 1].x) * tl, k[i - 1].half + (k[i].half - k[i - 1].half) * tl};
    }
  return k.back();
}

const std::vector<Knot> kTorso = {{585, 0, 38},  {604, 0, 62},  {622, 0, 96},  {660, 0, 94},
                                  {720, 0, 84},  {780, 0, 70},  {830, 0, 63},  {870, 0, 76},
                                  {905, 0, 92},  {960, 0, 95},  {990, 0, 95}};
// Shoulder, elbow and wrist: the arms hang a little away from the body, so a sleeve, a bag or a
// bracelet reads against the background instead of the torso.
constexpr double kForearmSlope = (arm::WristX - arm::ElbowX) / (arm::WristY - y::Elbow);
const std::vector<Knot> kArm = {{640, kCx + arm::ShoulderX, 25},
                                {y::Elbow, kCx + arm::ElbowX, 18},
                                {arm::WristY, kCx + arm::WristX, 13},
                                {arm::EndY, kCx + arm::WristX + (arm::EndY - arm::WristY) * kForearmSlope, 13}};
const std::vector<Knot> kLeg = {{905, kCx + 50, 44}, {985, kCx + 50, 42}, {1100, kCx + 48, 33},
                                {1215, kCx + 46, 25}, {1320, kCx + 47, 27}, {1470, kCx + 40, 15}, {1500, kCx + 40, 15}};

// Steps down the limb's centre line, pushes a point out to either side at right angles to it, then
// joins the two edges into one loop.
std::vector<P> limbPart(const std::vector<Knot>& k, double y0, double y1, double ease, double flare,
                        bool roundTop, double innerClamp) {
  // About one step per 40 px: 630 to 940 gives 7 + 2 = 9 points. The minimum of 3 also keeps n - 1
  // from being zero.
  const int n = std::max(3, int((y1 - y0) / 40) + 2);
  std::vector<P> outer, inner;
  for (int i = 0; i < n; ++i) {
    double yy = y0 + (y1 - y0) * i / (n - 1);
    // The slope comes from the centres 2 px above and below. Beyond the table's ends both samples
    // are equal, so the edge points move straight sideways.
    Knot a = sample(k, yy - 2), b = sample(k, yy + 2), c = sample(k, yy);
    double dx = b.x - a.x, dy = 4, len = std::hypot(dx, dy);
    double nx = dy / len, ny = -dx / len;
    // Squaring keeps the flare near the lower end: halfway down, a flare of 60 adds only 15.
    double h = c.half + ease + flare * std::pow(double(i) / (n - 1), 2);
    P o{c.x + nx * h, yy + ny * h}, in{c.x - nx * h, yy - ny * h};
    // Values at or below -1e8 mean no clamp; callers pass -1e9 for that.
    if (innerClamp > -1e8) in.x = std::max(in.x, innerClamp);
    outer.push_back(o);
    inner.push_back(in);
  }
  std::vector<P> out;
  if (roundTop) {
    Knot c = sample(k, y0);
    // One extra point above the edges makes the crown. An arm from 630 with no ease has half 25
    // there, so the crown lies at 630 - 13.75 = 616.25.
    out.push_back(P{c.x, y0 - c.half * 0.55 - ease});
  }
  for (auto& p : outer) out.push_back(p);
  out.back().sharp = true;
  inner.back().sharp = true;
  // The inner edge is added from the bottom up, so the loop runs down the outside and back up the
  // inside without crossing itself.
  for (auto it = inner.rbegin(); it != inner.rend(); ++it) out.push_back(*it);
  if (!roundTop) {
    out.front().sharp = true;
    out.back().sharp = true;
  }
  return out;
}

} // namespace

double torsoHalf(double yy) { return sample(kTorso, yy).half; }

// half may be null when only the centre is wanted. The result keeps yy even where the table lookup
// is clamped.
P armAt(double yy, double* half) {
  Knot c = sample(kArm, yy);
  if (half) *half = c.half;
  return {c.x, yy};
}
P legAt(double yy, double* half) {
  Knot c = sample(kLeg, yy);
  if (half) *half = c.half;
  return {c.x, yy};
}

std::vector<P> armPart(double y0, double y1, double ease, double flare, bool roundTop) {
  return limbPart(kArm, y0, y1, ease, flare, roundTop, -1e9);
}
// At 905 the inner edge is only 6 px from the centre line, so an ease of 10 would carry it across.
// The clamp holds it at 5, which leaves 10 px between mirrored legs.
std::vector<P> legPart(double y0, double y1, double ease, double flare, bool innerToCentre) {
  return limbPart(kLeg, y0, y1, ease, flare, false, innerToCentre ? kCx + 5 : -1e9); // a little air between the legs
}

// The first two points are the top edge at the instep. drawShoes changes them by index to lower a
// shoe's opening, so their place in the list must not change.
std::vector<P> footRight(double e) {
  return {{kCx + 20 - e * 0.6, 1455 - e}, {kCx + 52 + e * 0.6, 1458 - e}, {kCx + 60 + e, 1508},
          {kCx + 66 + e, 1538},           {kCx + 54 + e, 1556 + e * 0.4}, {kCx + 30, 1558 + e * 0.4},
          {kCx + 16 - e, 1544},           {kCx + 18 - e, 1500}};
}

P Frame::at(double across, double along) const {
  const double c = std::cos(angle), sn = std::sin(angle);
  P p{o.x + across * c + along * sn, o.y - across * sn + along * c};
  return side > 0 ? p : mirror(p);
}

std::vector<P> Frame::pts(const std::vector<P>& local) const {
  std::vector<P> out;
  for (const P& q : local) {
    P p = at(q.x, q.y);
    p.sharp = q.sharp;
    out.push_back(p);
  }
  if (side < 0) std::reverse(out.begin(), out.end()); // mirrored outlines keep their winding
  return out;
}

Shape Frame::place(Shape local) const {
  const double c = std::cos(angle), sn = std::sin(angle);
  cairo_matrix_t m;
  if (side > 0) cairo_matrix_init(&m, c, -sn, sn, c, o.x, o.y);
  else cairo_matrix_init(&m, -c, -sn, -sn, c, 2 * kCx - o.x, o.y);
  return [local = std::move(local), m](cairo_t* cr) {
    cairo_save(cr);
    cairo_transform(cr, &m);
    local(cr);
    cairo_restore(cr); // the path stays where it was built, the light keeps the frame's direction
  };
}

Frame armFrame(double yy, int side) {
  Knot a = sample(kArm, yy - 2), b = sample(kArm, yy + 2), c = sample(kArm, yy);
  return {P{c.x, yy}, std::atan2(b.x - a.x, 4.0), side};
}

Frame handFrame(int side) {
  Knot c = sample(kArm, arm::HandY);
  return {P{c.x, arm::HandY}, std::atan(kForearmSlope) - arm::HandTurn, side};
}

P grip(int side) { return handFrame(side).at(0, arm::GripAlong); }

namespace {
constexpr double kHandK = 1.1; // the hand's drawing scale
std::vector<P> scaled(std::vector<P> v, double ease) {
  for (P& p : v) {
    p.x *= kHandK;
    p.y *= kHandK;
    // grow away from the hand's middle line (a glove over the hand)
    double cy = std::clamp(p.y, 8.0, 58.0);
    double dx = p.x - (-1.5), dy = p.y - cy, len = std::hypot(dx, dy);
    if (len > 1e-6 && ease != 0) p.x += dx / len * ease, p.y += dy / len * ease;
  }
  return v;
}
} // namespace

std::vector<P> handLocal(double ease, bool mitten) {
  // A relaxed hand, its back half to the viewer: the palm, four fingers that taper from the middle
  // one out to the little finger with their tips just apart, and the thumb in front on the inner
  // side. The wrist is narrower than the arm's end, so the arm drawn over it hides its top.
  std::vector<P> v = {{-9, -14}, {9, -14}, {13, 6}, {16, 22}, {17.5, 38}};
  if (mitten) {
    for (P p : std::vector<P>{{16, 56}, {8, 69}, {-4, 72}, {-12.5, 64}, S(-15, 55)}) v.push_back(p);
  } else {
    for (P p : std::vector<P>{{17, 50}, {13.5, 59}, S(10, 57.5), {6.5, 67}, S(3, 64), {-2, 71},
                              S(-6, 66.5), {-10.5, 68}, {-14, 60}, S(-15, 54)})
      v.push_back(p);
  }
  for (P p : std::vector<P>{{-19.5, 47}, {-21, 38}, {-19, 25}, {-14, 10}}) v.push_back(p);
  return scaled(v, ease);
}

std::vector<std::vector<P>> creasesLocal(bool mitten) {
  std::vector<std::vector<P>> l = {{{-15, 54}, {-13.5, 44}, {-12.5, 34}}}; // the thumb's edge on the palm
  if (!mitten)
    for (auto f : std::vector<std::vector<P>>{{{10, 56.5}, {11, 49}}, {{3, 63}, {3.5, 53}}, {{-6, 65.5}, {-5.5, 55}}})
      l.push_back(f);
  for (auto& c : l) c = scaled(c, 0);
  return l;
}

void drawFist(cairo_t* cr, int side) {
  // The fingers curl round the handle in front of it; the thumb closes over them.
  Frame f = handFrame(side);
  const double g = arm::GripAlong / kHandK;
  Shape fist = blob(f.pts(scaled({{-16, g - 26}, {2, g - 30}, {17, g - 24}, {20, g - 6}, {18, g + 12}, {8, g + 22},
                                  {-6, g + 22}, {-16, g + 14}, {-19, g - 6}},
                                 0)));
  paint(cr, fist, kSkin, {4.5, 6, 4, 0, true});
  for (double d : {-8.0, 2.0, 12.0})
    line(cr, f.pts(scaled({{0, g + d}, {9, g + d + 1}, {17, g + d - 1}}, 0)), kSkin.line, 3);
  Shape thumb = blob(f.pts(scaled({{-18, g - 22}, {-4, g - 20}, {6, g - 12}, {4, g - 6}, {-8, g - 8}, {-19, g - 10}}, 0)));
  paint(cr, thumb, kSkin, {3.5, 3, 0, 0, true});
}

std::vector<P> headOutline() {
  return symmetric({{kCx, 78},
                    {kCx + 104, 92},
                    {kCx + 168, 140},
                    {kCx + 194, 230},
                    {kCx + 194, 330},
                    {kCx + 178, 420},
                    {kCx + 136, 486},
                    {kCx + 72, 522},
                    {kCx, 533}});
}

namespace {


// shoulderScale acts only above 700: at 622 a scale of 0.72 turns the half width 96 into about 69.
// yBottom must be greater than 870 to keep the points in order.
Shape torsoShape(double shoulderScale, double yBottom) {
  std::vector<P> r;
  for (double yy : {585.0, 604.0, 622.0, 650.0, 690.0, 730.0, 780.0, 830.0, 870.0})
    r.push_back({kCx + torsoHalf(yy) * (yy < 700 ? shoulderScale : 1.0), yy});
  r.push_back({kCx + torsoHalf(yBottom), yBottom});
  r.insert(r.begin(), P{kCx, 580});
  r.push_back({kCx, yBottom + 6});
  return blob(symmetric(r));
}

// Must run before the shape is filled: the fill hides the inner half of the stroke, hence width *
// 2. The clip to yMin..yMax leaves ends open where another part joins on.
void outlineBehind(cairo_t* cr, const Shape& s, double width, double yMin, double yMax) {
  cairo_save(cr);
  cairo_rectangle(cr, 0, yMin, kFrameW, yMax - yMin);
  cairo_clip(cr);
  stroke(cr, s, kSkin.line, width * 2);
  cairo_restore(cr);
}

// The hands are painted in two passes round the arms: their outline and fill first, so the arm
// drawn over them closes the wrist without a seam, then the creases of the thumb and fingers.
Shape handShape(int side) { return blob(handFrame(side).pts(handLocal())); }

void handsUnder(cairo_t* cr) {
  for (int side : {1, -1}) stroke(cr, handShape(side), kSkin.line, 9);
  // the shade runs on down the outer side, as on the arm
  for (int side : {1, -1}) paint(cr, handShape(side), kSkin, {0, 8, 3, 0, false});
}

void handsOver(cairo_t* cr) {
  for (int side : {1, -1})
    for (auto& l : creasesLocal()) line(cr, handFrame(side).pts(l), kSkin.line, 3);
}

} // namespace

void drawHead(cairo_t* cr) {
  // Neck first: it runs down under the collar line of the torso and needs no bottom edge.
  Shape neck = blob({{kCx - 36, 470}, {kCx + 36, 470}, S(kCx + 36, 560), {kCx + 42, 600}, S(kCx + 46, 618),
                     S(kCx - 46, 618), {kCx - 42, 600}, S(kCx - 36, 560)});
  // The neck reaches 618 but its outline stops at 574, so no line crosses the chest.
  outlineBehind(cr, neck, 5, 0, 574);
  fill(cr, neck, kSkin.base);
  clipped(cr, neck, [&] {
    fill(cr, ellipse(kCx, 520, 70, 42), kSkin.shade); // shadow under the chin
  });
  // Ears sit behind the face.
  for (int side : {1, -1}) {
    Shape ear = ellipse(kCx + side * 186, 372, 24, 38);
    paint(cr, ear, kSkin, {5, 6, 0, 0, true});
    fill(cr, ellipse(kCx + side * 190, 374, 10, 20), kSkin.shade);
  }
  Shape face = blob(headOutline());
  paint(cr, face, kSkin, {5.0, 12.0, 8.0, 0.0, true});
  // Blush and a small nose.
  Rgb blush = hex("#FF8FA0");
  blush.a = 0.32;
  for (int side : {1, -1}) {
    fill(cr, ellipse(kCx + side * 118, 442, 40, 20), blush);
    Rgb l = hex("#F47C8E");
    l.a = 0.55;
    for (int i = -1; i <= 1; ++i)
      line(cr, {{kCx + side * (118 + i * 14) - 4, 448}, {kCx + side * (118 + i * 14) + 4, 436}}, l, 3);
  }
  line(cr, {{kCx + 2, 412}, {kCx - 4, 420}, {kCx + 3, 422}}, kSkin.line, 3.2);
}

void drawUpper(cairo_t* cr, int variant) {
  if (variant == 0) {
    Shape torso = torsoShape(1.0, 900);
    std::vector<P> armR = armPart(630, arm::EndY, 0, 0, true);
    Shape arms = unite({blob(armR), blob(mirrored(armR))});
    outlineBehind(cr, torso, 5, 0, 880);
    stroke(cr, arms, kSkin.line, 10);
    handsUnder(cr);
    fill(cr, torso, kSkin.base);
    fill(cr, arms, kSkin.base);
    Shape all = unite({torso, arms});
    clipped(cr, all, [&] {
      // One soft shade down the right of each limb and under the arms; collarbone and waist marks.
      for (int side : {1, -1}) {
        Shape arm = blob(side > 0 ? armR : mirrored(armR));
        // the arm moved aside runs on past the wrist, so the shade keeps to the outer side
        std::vector<P> longer = armPart(630, arm::EndY + 60, 0, 0, true);
        Shape cut = blob(side > 0 ? longer : mirrored(longer));
        clipped(cr, arm, [&] {
          cairo_save(cr);
          cairo_translate(cr, side > 0 ? -9 : 9, 0);
          cairo_push_group(cr);
          source(cr, kSkin.shade);
          cairo_paint(cr);
          cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
          cairo_new_path(cr);
          cut(cr);
          cairo_fill(cr);
          cairo_pop_group_to_source(cr);
          cairo_paint(cr);
          cairo_restore(cr);
        });
      }
      fill(cr, ellipse(kCx, 598, 48, 16), kSkin.shade);
    });
    line(cr, {{kCx - 22, 712}, {kCx - 6, 722}}, kSkin.shade, 3.5);
    line(cr, {{kCx + 22, 712}, {kCx + 6, 722}}, kSkin.shade, 3.5);
    fill(cr, ellipse(kCx, 850, 3.5, 5), kSkin.line);
    handsOver(cr);
  } else {
    // The sleeved one-piece draws shoulders and arms itself; only the core and the hands remain.
    Shape torso = torsoShape(0.72, 900);
    outlineBehind(cr, torso, 5, 0, 880);
    // Forearms from under the elbow: bell and wide sleeves end above the wrist.
    std::vector<P> fore = armPart(850, arm::EndY, 0);
    Shape forearms = unite({blob(fore), blob(mirrored(fore))});
    outlineBehind(cr, forearms, 5, 860, kFrameH);
    handsUnder(cr);
    fill(cr, forearms, kSkin.base);
    fill(cr, torso, kSkin.base);
    clipped(cr, torso, [&] { fill(cr, ellipse(kCx, 598, 44, 15), kSkin.shade); });
    handsOver(cr);
  }
}

namespace {

// A soft shadow on the ground under the feet, in the interface's shadow colour, so the figure
// stands on the floor of every room instead of floating over it. Faint enough to lie under any
// shoe or hem, and it fades out at its rim.
void groundShadow(cairo_t* cr) {
  const double cy = y::Sole + 8, rx = 132, ry = 24;
  const Rgb c = hex("#7A4E5E");
  cairo_save(cr);
  cairo_translate(cr, kCx, cy);
  cairo_scale(cr, 1, ry / rx);
  cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, rx);
  cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0.30);
  cairo_pattern_add_color_stop_rgba(g, 0.55, c.r, c.g, c.b, 0.22);
  cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, g);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, rx, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
}

} // namespace

void drawLower(cairo_t* cr) {
  groundShadow(cr);
  std::vector<P> pelvis = symmetric({{kCx, 800},
                                     S(kCx + torsoHalf(800), 800),
                                     {kCx + torsoHalf(850), 850},
                                     {kCx + torsoHalf(905), 905},
                                     {kCx + 90, 960},
                                     {kCx, 992}});
  Shape hips = blob(pelvis);
  std::vector<P> leg = legPart(905, 1500, 0);
  std::vector<P> foot = footRight();
  Shape legs = unite({blob(leg), blob(mirrored(leg)), blob(foot), blob(mirrored(foot))});
  outlineBehind(cr, hips, 5, 860, kFrameH);
  stroke(cr, legs, kSkin.line, 10);
  fill(cr, hips, kSkin.base);
  fill(cr, legs, kSkin.base);
  for (int side : {1, -1}) {
    // a soft shade down the outer side of each leg
    Shape l = blob(side > 0 ? leg : mirrored(leg));
    clipped(cr, l, [&] {
      cairo_push_group(cr);
      source(cr, kSkin.shade);
      cairo_paint(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
      cairo_new_path(cr);
      cairo_translate(cr, side > 0 ? -9 : 9, 0);
      l(cr);
      cairo_fill(cr);
      cairo_pop_group_to_source(cr);
      cairo_paint(cr);
    });
  }
  for (int side : {1, -1}) {
    line(cr, {{kCx + side * 30, 1222}, {kCx + side * 40, 1230}, {kCx + side * 50, 1222}}, kSkin.shade, 4);
    line(cr, {{kCx + side * 32, 1540}, {kCx + side * 34, 1552}}, kSkin.line, 2.5);
    line(cr, {{kCx + side * 44, 1542}, {kCx + side * 46, 1553}}, kSkin.line, 2.5);
  }
}

Shape silhouette(double grow, bool arms) {
  std::vector<P> armR = armPart(630, arm::EndY, grow, 0, true);
  std::vector<P> legR = legPart(905, 1500, grow);
  std::vector<P> core;
  for (double yy : {585.0, 622.0, 700.0, 830.0, 905.0, 990.0}) core.push_back({kCx + torsoHalf(yy) + grow, yy});
  core.insert(core.begin(), P{kCx, 470});
  core.insert(core.begin() + 1, P{kCx + 50 + grow, 470});
  core.push_back({kCx, 1000});
  std::vector<Shape> parts = {blob(symmetric(core)), blob(legR), blob(mirrored(legR)), blob(headOutline())};
  if (arms)
    for (Shape s : {blob(armR), blob(mirrored(armR)), blob(handFrame(1).pts(handLocal(grow))),
                    blob(handFrame(-1).pts(handLocal(grow)))})
      parts.push_back(s);
  return unite(parts);
}

} // namespace art::body
