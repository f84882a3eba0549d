#include "Body.hpp"

#include <algorithm>

namespace art::body {

namespace {

struct Knot {
  double y, x, half;
};

// Piecewise smooth (cosine-eased) interpolation over a table of knots.
Knot sample(const std::vector<Knot>& k, double yy) {
  if (yy <= k.front().y) return k.front();
  if (yy >= k.back().y) return k.back();
  for (size_t i = 1; i < k.size(); ++i)
    if (yy <= k[i].y) {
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
const std::vector<Knot> kArm = {{640, kCx + 94, 25}, {800, kCx + 128, 18}, {925, kCx + 152, 13}, {940, kCx + 154, 13}};
const std::vector<Knot> kLeg = {{905, kCx + 50, 44}, {985, kCx + 50, 42}, {1100, kCx + 48, 33},
                                {1215, kCx + 46, 25}, {1320, kCx + 47, 27}, {1470, kCx + 40, 15}, {1500, kCx + 40, 15}};

std::vector<P> limbPart(const std::vector<Knot>& k, double y0, double y1, double ease, double flare,
                        bool roundTop, double innerClamp) {
  const int n = std::max(3, int((y1 - y0) / 40) + 2);
  std::vector<P> outer, inner;
  for (int i = 0; i < n; ++i) {
    double yy = y0 + (y1 - y0) * i / (n - 1);
    Knot a = sample(k, yy - 2), b = sample(k, yy + 2), c = sample(k, yy);
    double dx = b.x - a.x, dy = 4, len = std::hypot(dx, dy);
    double nx = dy / len, ny = -dx / len;
    double h = c.half + ease + flare * std::pow(double(i) / (n - 1), 2);
    P o{c.x + nx * h, yy + ny * h}, in{c.x - nx * h, yy - ny * h};
    if (innerClamp > -1e8) in.x = std::max(in.x, innerClamp);
    outer.push_back(o);
    inner.push_back(in);
  }
  std::vector<P> out;
  if (roundTop) {
    Knot c = sample(k, y0);
    out.push_back(P{c.x, y0 - c.half * 0.55 - ease});
  }
  for (auto& p : outer) out.push_back(p);
  out.back().sharp = true;
  inner.back().sharp = true;
  for (auto it = inner.rbegin(); it != inner.rend(); ++it) out.push_back(*it);
  if (!roundTop) {
    out.front().sharp = true;
    out.back().sharp = true;
  }
  return out;
}

} // namespace

double torsoHalf(double yy) { return sample(kTorso, yy).half; }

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
std::vector<P> legPart(double y0, double y1, double ease, double flare, bool innerToCentre) {
  return limbPart(kLeg, y0, y1, ease, flare, false, innerToCentre ? kCx + 5 : -1e9); // a little air between the legs
}

std::vector<P> footRight(double e) {
  return {{kCx + 20 - e * 0.6, 1455 - e}, {kCx + 52 + e * 0.6, 1458 - e}, {kCx + 60 + e, 1508},
          {kCx + 66 + e, 1538},           {kCx + 54 + e, 1556 + e * 0.4}, {kCx + 30, 1558 + e * 0.4},
          {kCx + 16 - e, 1544},           {kCx + 18 - e, 1500}};
}

std::vector<P> handRight() {
  double x = kCx + 156;
  return {{x - 13, 918}, {x + 13, 916}, {x + 19, 950}, {x + 20, 985}, {x + 10, 1010},
          {x - 4, 1012}, {x - 14, 996}, {x - 16, 972}, {x - 26, 962}, {x - 24, 948}, {x - 14, 945}};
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


Shape torsoShape(double shoulderScale, double yBottom) {
  std::vector<P> r;
  for (double yy : {585.0, 604.0, 622.0, 650.0, 690.0, 730.0, 780.0, 830.0, 870.0})
    r.push_back({kCx + torsoHalf(yy) * (yy < 700 ? shoulderScale : 1.0), yy});
  r.push_back({kCx + torsoHalf(yBottom), yBottom});
  r.insert(r.begin(), P{kCx, 580});
  r.push_back({kCx, yBottom + 6});
  return blob(symmetric(r));
}

void outlineBehind(cairo_t* cr, const Shape& s, double width, double yMin, double yMax) {
  cairo_save(cr);
  cairo_rectangle(cr, 0, yMin, kFrameW, yMax - yMin);
  cairo_clip(cr);
  stroke(cr, s, kSkin.line, width * 2);
  cairo_restore(cr);
}

void hand(cairo_t* cr, bool right) {
  auto pts = handRight();
  Shape h = blob(right ? pts : mirrored(pts));
  paint(cr, h, kSkin, {4.5, 7, 4, 0, true});
  double x = right ? kCx + 156 : kCx - 156, d = right ? 1 : -1;
  line(cr, {{x - 12 * d, 962}, {x - 6 * d, 970}, {x - 2 * d, 978}}, kSkin.line, 2.5);
}

} // namespace

void drawHead(cairo_t* cr) {
  // Neck first: it runs down under the collar line of the torso and needs no bottom edge.
  Shape neck = blob({{kCx - 36, 470}, {kCx + 36, 470}, S(kCx + 36, 560), {kCx + 42, 600}, S(kCx + 46, 618),
                     S(kCx - 46, 618), {kCx - 42, 600}, S(kCx - 36, 560)});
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
    std::vector<P> armR = armPart(630, 940, 0, 0, true);
    Shape arms = unite({blob(armR), blob(mirrored(armR))});
    outlineBehind(cr, torso, 5, 0, 880);
    stroke(cr, arms, kSkin.line, 10);
    fill(cr, torso, kSkin.base);
    fill(cr, arms, kSkin.base);
    Shape all = unite({torso, arms});
    clipped(cr, all, [&] {
      // One soft shade down the right of each limb and under the arms; collarbone and waist marks.
      for (int side : {1, -1}) {
        std::vector<P> a = armPart(630, 940, 0, 0, true);
        Shape arm = blob(side > 0 ? a : mirrored(a));
        clipped(cr, arm, [&] {
          cairo_save(cr);
          cairo_translate(cr, side > 0 ? -9 : 9, 0);
          Rgb c = kSkin.shade;
          cairo_push_group(cr);
          source(cr, c);
          cairo_paint(cr);
          cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
          cairo_new_path(cr);
          arm(cr);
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
    for (bool r : {true, false}) hand(cr, r);
  } else {
    // The sleeved one-piece draws shoulders and arms itself; only the core and the hands remain.
    Shape torso = torsoShape(0.72, 900);
    outlineBehind(cr, torso, 5, 0, 880);
    // Forearms from under the elbow: bell and wide sleeves end above the wrist.
    std::vector<P> fore = armPart(850, 940, 0);
    Shape forearms = unite({blob(fore), blob(mirrored(fore))});
    outlineBehind(cr, forearms, 5, 860, kFrameH);
    fill(cr, forearms, kSkin.base);
    fill(cr, torso, kSkin.base);
    clipped(cr, torso, [&] { fill(cr, ellipse(kCx, 598, 44, 15), kSkin.shade); });
    for (bool r : {true, false}) hand(cr, r);
  }
}

void drawLower(cairo_t* cr) {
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

Shape silhouette(double grow) {
  std::vector<P> armR = armPart(630, 940, grow, 0, true);
  std::vector<P> legR = legPart(905, 1500, grow);
  std::vector<P> core;
  for (double yy : {585.0, 622.0, 700.0, 830.0, 905.0, 990.0}) core.push_back({kCx + torsoHalf(yy) + grow, yy});
  core.insert(core.begin(), P{kCx, 470});
  core.insert(core.begin() + 1, P{kCx + 50 + grow, 470});
  core.push_back({kCx, 1000});
  return unite({blob(symmetric(core)), blob(armR), blob(mirrored(armR)), blob(legR), blob(mirrored(legR)),
                blob(headOutline())});
}

} // namespace art::body
