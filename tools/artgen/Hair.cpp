// Hair: a front layer (crown, fringe, side locks, braids) over the face and a back layer (length,
// tails, buns) behind the body. Both are built as one clumped outline each, from the recipe.
#include "Recipe.hpp"

#include <algorithm>

namespace art {

namespace {

// Defaults stand for keys a recipe leaves out. Heights are canvas y values, growing downward: side
// is where the side locks end, fringeY the base line of the fringe tips, and length the bottom
// edge of the back mass, not a distance. width is half the back mass's width; 0 makes backMass
// take 230.
struct HairCut {
  std::string fringe = "blunt", back = "none";
  double vol = 16, side = 430, sideW = 54, fringeY = 246, length = 0, width = 0;
  std::vector<std::string> extras;
  int seed = 1;
};

// The item number doubles as the jitter seed, so the front, the back and the colour variants of
// one item share it.
HairCut readHair(const json& j) {
  HairCut h;
  h.fringe = j.value("fringe", h.fringe);
  h.back = j.value("back", h.back);
  h.vol = j.value("volume", h.vol);
  h.side = j.value("side", h.side);
  h.sideW = j.value("sideWidth", h.sideW);
  h.fringeY = j.value("fringeY", h.fringeY);
  h.length = j.value("length", 0.0);
  h.width = j.value("width", 0.0);
  for (auto& e : j.value("extras", json::array())) h.extras.push_back(e.get<std::string>());
  h.seed = j.value("n", 1);
  return h;
}

bool has(const HairCut& h, const std::string& e) { return std::find(h.extras.begin(), h.extras.end(), e) != h.extras.end(); }

// Half-width of the face at height yy, in straight pieces that meet at 178 (y 420) and 136 (y
// 486), then drop steeply to a floor of 60. At 400 it gives 194 - 70 * 16 / 90, about 181.6.
double faceHalf(double yy) {
  if (yy <= 330) return 194;
  if (yy <= 420) return 194 - (yy - 330) * 16 / 90;
  if (yy <= 486) return 178 - (yy - 420) * 42 / 66;
  return std::max(60.0, 136 - (yy - 486) * 64 / 36);
}

Pal backPal(const Pal& p) { return {p.shade, mix(p.shade, p.line, 0.35), p.base, p.line}; }

// Tips and notches of the fringe from the right temple to the left temple.
std::vector<P> fringe(const HairCut& h) {
  std::vector<P> pts;
  const double xr = kCx + 168, xl = kCx - 168;
  // Tip height at x; a smaller y is a shorter fringe. Before jitter, parted runs from 170 in the
  // middle to 300 at the temples, and swept from fringeY - 30 on the left to fringeY + 40 on the
  // right. Unknown names share the blunt formula at the end.
  auto tipY = [&](double x, int i) {
    double t = (x - xl) / (xr - xl); // 0 left .. 1 right
    double j = jitter(h.seed, i) * 8;
    if (h.fringe == "swept") return h.fringeY - 30 + t * 70 + j * 0.5;
    if (h.fringe == "choppy") return h.fringeY + j * 2.2 + (i % 2) * 10;
    if (h.fringe == "short") return h.fringeY - 50 + j;
    if (h.fringe == "parted") return 170 + std::pow(std::fabs(t - 0.5) * 2, 1.5) * 130 + j * 0.4;
    if (h.fringe == "side") return 200 + t * t * 100 + j * 0.5;
    if (h.fringe == "open") return 182 + std::fabs(t - 0.5) * 90;
    if (h.fringe == "curtain") return 200 + std::pow(std::fabs(t - 0.5) * 2, 0.8) * 100 + j * 0.4;
    return h.fringeY + j * 0.6 + std::pow(std::fabs(t - 0.5) * 2, 4) * 24;
  };
  // Parted and curtain need an even count so that a notch falls on the centre line: with n = 6, x0
  // at i = 3 is xr - 336 * 3 / 6 = kCx. That notch is then lifted to 150 as the parting.
  int n = h.fringe == "open" ? 4 : h.fringe == "parted" || h.fringe == "curtain" ? 6 : h.fringe == "side" ? 5 : 7;
  for (int i = 0; i < n; ++i) {
    double x0 = xr - (xr - xl) * i / n, x1 = xr - (xr - xl) * (i + 1) / n, xm = (x0 + x1) / 2;
    double ty = tipY(xm, i);
    double lean = h.fringe == "swept" || h.fringe == "side" ? 12 : (xm - kCx) * 0.06;
    double depth = h.fringe == "blunt" ? 26 : 46;
    if (i > 0) {
      // min picks the higher of the two heights, so the notch lies at least depth above this
      // clump's tip whatever the jitter.
      double ny = std::min(tipY(x0, i), ty) - depth;
      if ((h.fringe == "parted" || h.fringe == "curtain") && i == n / 2) ny = 150;
      pts.push_back(S(x0, ny));
    }
    // each clump swells on both sides into a soft point
    pts.push_back({x0 - (x0 - xm) * 0.15, ty - depth * 0.45});
    pts.push_back(S(xm + lean, ty));
    pts.push_back({x1 + (x0 - xm) * 0.15 + lean * 0.5, ty - depth * 0.5});
  }
  return pts;
}

Shape frontMass(const HairCut& h) {
  double v = h.vol, side = h.side, w = h.sideW;
  std::vector<P> right = {{kCx + 118 + v * 0.3, 64 - v * 0.4}, {kCx + 188 + v * 0.6, 124}, {kCx + 214 + v, 232},
                          {kCx + 216 + v * 0.8, 330}};
  if (side > 380) right.push_back({kCx + 212 + v * 0.6, std::min(side - 40, 440.0)});
  if (side > 520) right.push_back({kCx + 208 + v * 0.4, (side + 440) / 2});
  const bool hime = has(h, "himelocks");
  right.push_back(S(kCx + (hime ? 206 + v * 0.5 : 186 + v * 0.2), side));
  // inner edge of the side lock, up to the temple
  std::vector<P> inner;
  if (hime) { // the hime cut's side locks fall straight and end in one square cut at the cheek
    inner.push_back(S(kCx + 140, side));
    inner.push_back({kCx + 142, (side + 300) / 2});
    inner.push_back(S(kCx + 150, 300));
  } else {
    if (side > 520) inner.push_back({kCx + 186 + v * 0.2 - w, side - 60});
    for (double yy : {470.0, 400.0, 340.0})
      if (yy < side - 30) inner.push_back({kCx + std::min(faceHalf(yy) - 14, 186 + v * 0.2 - w * 0.8), yy});
  }
  inner.push_back(S(kCx + 170, 292));
  std::vector<P> pts;
  pts.push_back({kCx, 50 - v * 0.7});
  for (auto& p : right) pts.push_back(p);
  for (auto& p : inner) pts.push_back(p);
  for (auto& p : fringe(h)) pts.push_back(p);
  std::vector<P> innerL = mirrored(inner), rightL = mirrored(right);
  for (auto& p : innerL) pts.push_back(p);
  for (auto& p : rightL) pts.push_back(p);
  return blob(pts);
}

// The cuts with a shaped outline of their own, built as the right half from the crown down to the
// middle of the bottom edge and mirrored: blunt (one straight cut), flip (ends flicked out),
// inward (ends curled under), curlends (straight, then ringlets), wolf (shaggy short layers over a
// narrow length) and layered (stepped tiers down the sides).
bool styledBack(const std::string& b) {
  return b == "blunt" || b == "flip" || b == "inward" || b == "curlends" || b == "wolf" || b == "layered";
}

Shape styledBackMass(const HairCut& h) {
  const double L = h.length, W = h.width > 0 ? h.width : 230, v = h.vol, x = kCx + W;
  auto j = [&](int i) { return jitter(h.seed, i + 60) * 8; };
  std::vector<P> r = {{kCx, 36 - v}, {kCx + 130 + v * 0.4, 52 - v * 0.5}, {kCx + 206 + v, 128}, {x + v * 0.3, 260}};
  if (h.back == "blunt") {
    r.insert(r.end(), {{x + 4, 420}, {x, L - 160}, S(x - 4, L), {kCx + W * 0.72, L - 16}, S(kCx + W * 0.62, L + 2),
                       {kCx + W * 0.3, L - 12}, S(kCx + W * 0.2, L + 2), S(kCx, L)});
  } else if (h.back == "flip") {
    r.insert(r.end(), {{x + 2, 400}, {x - 8, L - 190}, {x + 18, L - 80}, S(x + 76, L - 70), {x + 34, L - 14},
                       S(kCx + W * 0.64, L + j(1)), {kCx + W * 0.48, L - 30}, S(kCx + W * 0.28, L + 4 + j(2)),
                       {kCx + W * 0.12, L - 28}, S(kCx, L + 2)});
  } else if (h.back == "inward") {
    r.insert(r.end(), {{x + 4, 400}, {x + 18, L - 170}, {x + 10, L - 60}, {x - 44, L - 2}, {kCx + W * 0.5, L + 8}, {kCx, L + 10}});
  } else if (h.back == "curlends") {
    r.insert(r.end(), {{x + 2, 400}, {x - 4, L - 290}});
    for (int i = 0; i < 3; ++i) r.insert(r.end(), {{x + 30 + i * 4, L - 240 + i * 80}, {x + 4, L - 196 + i * 80}});
    r.insert(r.end(), {{x - 16, L + 10}, {kCx + W * 0.7, L - 30}, {kCx + W * 0.52, L + 16}, {kCx + W * 0.34, L - 24},
                       {kCx + W * 0.16, L + 14}, {kCx, L - 20}});
  } else if (h.back == "wolf") {
    r.insert(r.end(), {S(x + 46, 440 + j(3)), {x - 8, 430}, S(x + 34, 580 + j(4)), {x - 30, 560}, S(x + 4, 700),
                       {kCx + W * 0.66, 690}, {kCx + W * 0.62, L - 120}, S(kCx + W * 0.64, L + j(5)),
                       {kCx + W * 0.44, L - 60}, S(kCx + W * 0.26, L + 14), {kCx + W * 0.12, L - 50}, S(kCx, L + 30)});
  } else { // layered
    r.push_back({x + 4, 400});
    for (double t : {0.5, 0.72})
      if (L * t > 480) r.insert(r.end(), {{x + 2, L * t - 110}, S(x + 18, L * t + j(int(t * 10))), {x - 26, L * t - 26}});
    r.insert(r.end(), {{x - 6, L - 120}, S(x - 20, L), {kCx + W * 0.64, L - 50}, S(kCx + W * 0.44, L + 12 + j(6)),
                       {kCx + W * 0.26, L - 40}, S(kCx + W * 0.1, L + 22), {kCx, L - 10}});
  }
  return blob(symmetric(r));
}

Shape backMass(const HairCut& h) {
  if (styledBack(h.back)) return styledBackMass(h);
  double L = h.length, W = h.width > 0 ? h.width : 230;
  std::vector<P> r = {{kCx, 36 - h.vol}, {kCx + 130 + h.vol * 0.4, 52 - h.vol * 0.5}, {kCx + 206 + h.vol, 128}, {kCx + W + h.vol * 0.3, 260}};
  bool wavy = h.back == "wavy", curly = h.back == "curly";
  for (double yy = 360; yy < L - 60; yy += 90) {
    double wob = wavy ? std::sin(yy / 60) * 16 : curly ? std::sin(yy / 45) * 22 : 0;
    r.push_back({kCx + W - (yy - 360) * 0.02 + wob + (curly ? 30 : 0), yy});
  }
  // clumped bottom edge
  int n = curly ? 7 : 6;
  double half = W - (L - 360) * 0.02 + (curly ? 20 : 0);
  for (int i = 0; i <= n; ++i) {
    double x = kCx + half - 2 * half * i / n;
    if (i == n) x = kCx - half;
    double ty = L + jitter(h.seed, i + 40) * 18 - std::fabs(double(i) - n / 2.0) * (h.back == "v" ? -14 : 4);
    if (curly) {
      r.push_back({x, ty});
    } else {
      r.push_back(S(x, ty));
      if (i < n) r.push_back({x - half / n, ty - 34});
    }
  }
  std::vector<P> pts = r;
  std::vector<P> upLeft;
  for (size_t i = 1; i < 4 + size_t(std::max(0.0, (L - 360) / 90)); ++i)
    if (i < r.size() && r[i].y < L - 60) upLeft.push_back(mirror(r[i]));
  std::reverse(upLeft.begin(), upLeft.end());
  for (auto& p : upLeft) pts.push_back(p);
  return blob(pts);
}

// Seven jittered lines that fan out from the centre: one starting 100 to the right has moved 10
// further by mid-height and 18 by its end. The clip hides whatever runs past the hair.
void strands(cairo_t* cr, const Shape& mass, const Pal& p, int seed, double y0, double y1, double x0, double x1) {
  clipped(cr, mass, [&] {
    for (int i = 0; i < 7; ++i) {
      double x = x0 + (x1 - x0) * (i + 0.5) / 7 + jitter(seed, i) * 10;
      line(cr, {{x, y0 + jitter(seed, i + 9) * 20}, {x + (x - kCx) * 0.1, (y0 + y1) / 2}, {x + (x - kCx) * 0.18, y1 + jitter(seed, i + 3) * 30}},
           p.shade, 4);
    }
  });
}

// The shine band across the crown: an arc whose lower edge follows the clumps.
void shine(cairo_t* cr, const Shape& mass, const Pal& p, double yy) {
  clipped(cr, mass, [&] {
    std::vector<P> band;
    const double r = 200, cy = yy + r;
    // The bound is 0.951 rather than 0.95 so that rounding in the repeated steps cannot drop the
    // last point.
    for (double a = -0.95; a <= 0.951; a += 0.19) band.push_back({kCx + std::sin(a) * r, cy - std::cos(a) * r});
    for (double a = 0.95; a >= -0.951; a -= 0.095) {
      // The index comes from the angle: 20 at 0.95 down to 0 at -0.95. Odd points sit 22 inside
      // the upper arc and even ones 11, which makes the scallops.
      int k = int(std::lround((a + 0.95) / 0.095));
      double rr = r - (k % 2 ? 22 : 11);
      band.push_back({kCx + std::sin(a) * rr, cy - std::cos(a) * rr, k % 2 == 1});
    }
    Rgb c = p.hi;
    c.a = 0.75;
    fill(cr, blob(band, 0.6), c);
  });
}

// A tail hanging from (ax, ay) on the right to the tips around (bx, by); mirrored for the left.
Shape tail(double ax, double ay, double bx, double by, double w, int seed, int dir) {
  // Down the outer edge, through three tips, up the inner edge. Callers give right-side positions
  // even for a negative dir, since the finished points are mirrored.
  std::vector<P> r = {{ax - 6, ay - 34},
                      {ax + w * 0.55, ay - 10},
                      {ax + w * 0.85, ay + 90},
                      {bx + w * 0.55, (ay + by) / 2 + 40},
                      {bx + w * 0.42, by - 120}};
  // three clumps at the end
  for (int i = 0; i < 3; ++i) {
    double x = bx + w * 0.3 - i * w * 0.3 + jitter(seed, i) * 6, yy = by - (i == 1 ? 0 : 36) + jitter(seed, i + 5) * 10;
    r.push_back(S(x, yy));
    if (i < 2) r.push_back({x - w * 0.15, yy - 50});
  }
  r.push_back({bx - w * 0.4, by - 140});
  r.push_back({bx - w * 0.3, (ay + by) / 2 + 20});
  r.push_back({ax + w * 0.05, ay + 110});
  r.push_back({ax - 14, ay + 40});
  if (dir < 0) return blob(mirrored(r));
  return blob(r);
}

void drawFront(cairo_t* cr, const HairCut& h, const Colors& k) {
  const Pal& p = k.a;
  Style st{5, 16, 12, 0, true};
  Shape mass = frontMass(h);
  paint(cr, mass, p, st);
  strands(cr, mass, p, h.seed, 150, h.fringeY, kCx - 160, kCx + 160);
  shine(cr, mass, p, 128);
  if (has(h, "braids"))
    for (int s : {1, -1}) {
      for (int i = 0; i < 7; ++i) {
        double yy = 470 + i * 52, x = kCx + s * (176 - i * 3);
        paint(cr, ellipse(x + (i % 2 ? 6 : -6), yy, 30 - i, 34), p, {4.5, 8, 6, 0, true});
      }
      paint(cr, roundRect(kCx + s * 158 - 16, 820, 32, 20, 8), k.b, {3.5, 0, 0, 0, true});
      paint(cr, blob({S(kCx + s * 158, 836), {kCx + s * 172, 880}, S(kCx + s * 156, 900), {kCx + s * 144, 878}}), p, {4, 5, 0, 0, true});
    }
  if (has(h, "twintails") || has(h, "ponytail") || has(h, "sidetail"))
    for (int s : {1, -1}) {
      if (has(h, "ponytail") || (has(h, "sidetail") && s < 0)) continue;
      double x = has(h, "sidetail") ? kCx + 200 : kCx + s * 200;
      paint(cr, ellipse(x, 210, 22, 28), k.b, {4, 4, 0, 0, true});
    }
  if (has(h, "crownbraid")) { // a braid laid over the crown from temple to temple, like a band
    for (int i = 0; i <= 10; ++i) {
      const double a = -1.05 + 2.1 * i / 10, r = 214;
      cairo_save(cr);
      cairo_translate(cr, kCx + std::sin(a) * r, 330 - std::cos(a) * r);
      cairo_rotate(cr, a + (i % 2 ? 0.5 : -0.5));
      paint(cr, ellipse(0, 0, 30, 20), p, {4.5, 6, 5, 0, true});
      cairo_restore(cr);
    }
  }
  if (has(h, "halfup")) { // the top section tied back with a bow on the crown's side
    line(cr, {{kCx - 150, 240}, {kCx - 60, 150}, {kCx + 96, 118}}, p.shade, 5);
    line(cr, {{kCx + 160, 230}, {kCx + 126, 150}}, p.shade, 5);
    bow(cr, kCx + 126, 120, 34, k.b);
  }
  if (has(h, "overshoulder")) { // the length gathered to one side and brought forward over the shoulder
    const double L = (h.length > 0 ? h.length : 760) + 120;
    std::vector<P> r = {{kCx + 150, 270}, {kCx + 218 + h.vol, 300}, {kCx + 236, 460}, {kCx + 262, 600}};
    for (double yy = 690; yy < L - 80; yy += 80) r.push_back({kCx + 262 + std::sin(yy / 50) * 14, yy});
    for (int i = 0; i < 3; ++i) {
      const double xx = kCx + 256 - i * 46, ty = L - (i == 1 ? 0 : 30) + jitter(h.seed, i + 70) * 10;
      r.push_back(S(xx, ty));
      if (i < 2) r.push_back({xx - 22, ty - 50});
    }
    for (double yy = L - 100; yy > 620; yy -= 80) r.push_back({kCx + 160 + std::sin(yy / 50) * 14, yy});
    r.push_back({kCx + 170, 520});
    r.push_back({kCx + 142, 400});
    Shape lock = blob(r);
    paint(cr, lock, p, {5, 14, 10, 0, true});
    clipped(cr, lock, [&] {
      for (int i = 0; i < 3; ++i) {
        const double xx = kCx + 180 + i * 26;
        line(cr, {{xx, 380}, {xx + 20, 600}, {xx - 4, L - 60}}, p.shade, 4);
      }
    });
  }
  if (has(h, "ahoge")) {
    Shape a = blob({S(kCx + 6, 40), {kCx + 36, -10 + 40}, S(kCx + 64, 12), {kCx + 30, 18}});
    paint(cr, a, p, {4.5, 4, 0, 0, true});
  }
  if (has(h, "drills"))
    for (int s : {1, -1})
      for (int i = 0; i < 5; ++i)
        paint(cr, ellipse(kCx + s * (200 + (i % 2) * 10), 500 + i * 62, 38 - i * 3, 36), p, {4.5, 9, 6, 0, true});
}

void drawBack(cairo_t* cr, const HairCut& h, const Colors& k) {
  Pal p = backPal(k.a);
  Style st{5, 16, 12, 0, true};
  if (h.back != "none") {
    Shape mass = backMass(h);
    cairo_push_group(cr);
    paint(cr, mass, p, st);
    if (h.length > 600) strands(cr, mass, p, h.seed + 5, 420, h.length - 40, kCx - 200, kCx + 200);
    if (h.back == "inward" || h.back == "curlends") // the turn of the curled ends
      clipped(cr, mass, [&] {
        const double W = h.width > 0 ? h.width : 230, yy = h.length - (h.back == "inward" ? 56 : 70);
        for (int s : {1, -1})
          line(cr, {{kCx + s * (W - 10), yy - 30}, {kCx + s * (W * 0.6), yy + 8}, {kCx + s * W * 0.2, yy + 14}}, p.line, 4);
      });
    // Hair hangs behind the hips, never down between the legs where shorts leave a gap.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    fill(cr, blob({S(kCx - 12, 968), S(kCx + 12, 968), S(kCx + 44, 1600), S(kCx - 44, 1600)}), hex("#000000"));
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
  }
  if (has(h, "twintails"))
    for (int s : {1, -1}) paint(cr, tail(kCx + 196, 190, kCx + 250, h.length > 0 ? h.length : 980, 130, h.seed, s), p, st);
  if (has(h, "lowtails")) // tied at the nape, hanging down behind the shoulders
    for (int s : {1, -1}) {
      paint(cr, tail(kCx + 150, 480, kCx + 236, h.length > 0 ? h.length : 960, 112, h.seed, s), p, st);
      paint(cr, ellipse(kCx + s * 170, 478, 20, 26), k.b, {4, 4, 0, 0, true});
    }
  if (has(h, "sidetail")) paint(cr, tail(kCx + 196, 190, kCx + 250, 860, 130, h.seed, 1), p, st);
  // Tails, buns and ties stay inside the crown line every hat covers (top -40, sides about
  // 190 px from the centre line), so a hat sits over them instead of letting them poke out.
  if (has(h, "ponytail")) {
    paint(cr, tail(kCx + 110, 84, kCx + 250, h.length > 0 ? h.length : 820, 140, h.seed, 1), p, st);
    paint(cr, ellipse(kCx + 86, 62, 30, 24), k.b, {4, 4, 0, 0, true});
  }
  if (has(h, "bun")) {
    paint(cr, circle(kCx, 36, 70), p, st);
    paint(cr, ellipse(kCx, 98, 46, 16), k.b, {4, 0, 0, 0, true});
  }
  if (has(h, "buns"))
    for (int s : {1, -1}) paint(cr, circle(kCx + s * 134, 74, 54), p, st);
  if (h.back == "none" && !has(h, "twintails") && !has(h, "ponytail") && !has(h, "bun") && !has(h, "buns") && !has(h, "sidetail")) {
    // even the shortest cut shows a little of the back of the head around the neck
    paint(cr, blob({{kCx, 120}, {kCx + 190, 220}, {kCx + 190, 420}, S(kCx + 120, 520), S(kCx - 120, 520), {kCx - 190, 420}, {kCx - 190, 220}}), p, st);
  }
}

} // namespace

// The lambdas copy h because they run later, inside Gen::run, when the loop variable is gone.
void addHair(Gen& g, const json& r) {
  for (auto& it : r.value("items", json::array())) {
    HairCut h = readHair(it);
    addItem(
        g, "hair", it, [h](cairo_t* cr, const Colors& k) { drawFront(cr, h, k); },
        [h](cairo_t* cr, const Colors& k) { drawBack(cr, h, k); });
  }
}

} // namespace art
