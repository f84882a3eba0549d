/*
 * Turns colours and outlines into cairo drawing. Colours start as hex text or stored names, and
 * derive() expands one into a base with matching shade, highlight and outline. A Shape is a
 * callback that adds a path; fill(), stroke() and clipped() each clear the current path, call it
 * and then use the result, and paint() combines them into outline, flat colour and two crescents.
 * The colour names are shared by the whole program, so load them before anything looks one up,
 * while line boost and thumb pass belong to the thread that sets them.
 */
#include "Art.hpp"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace art {

namespace {
// Built on first use, so hex() also works while static constants are being initialised, when a
// plain global map might not exist yet.
std::map<std::string, Rgb>& named() {
  static std::map<std::string, Rgb> m;
  return m;
}
// Each thread starts at 1.0 and false, so both must be set on the thread that draws.
thread_local double gBoost = 1.0;
thread_local bool gThumb = false;

struct Hsv {
  double h, s, v;
};
// Hue comes out in degrees, the other two from 0 to 1, and alpha is dropped. Greys get hue 0. The
// + 6 keeps reds that lean to blue positive: (1, 0, 0.5) gives 5.5, or 330 degrees.
Hsv toHsv(Rgb c) {
  double mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b}), d = mx - mn;
  double h = 0;
  if (d > 1e-9) {
    if (mx == c.r) h = std::fmod((c.g - c.b) / d + 6, 6);
    else if (mx == c.g) h = (c.b - c.r) / d + 2;
    else h = (c.r - c.g) / d + 4;
  }
  return {h * 60, mx > 0 ? d / mx : 0, mx};
}
// Accepts hues a little outside 0 to 360, as toward() can return them. Alpha comes back as 1, so
// derived shades and outlines are opaque even for a translucent base.
Rgb fromHsv(Hsv x) {
  double h = std::fmod(x.h + 360, 360) / 60, c = x.v * x.s, q = c * (1 - std::fabs(std::fmod(h, 2) - 1));
  double r = 0, g = 0, b = 0;
  if (h < 1) r = c, g = q;
  else if (h < 2) r = q, g = c;
  else if (h < 3) g = c, b = q;
  else if (h < 4) g = q, b = c;
  else if (h < 5) r = q, b = c;
  else r = c, b = q;
  double m = x.v - c;
  return {r + m, g + m, b + m, 1};
}
// Move a hue a little toward a target hue (shortest way round).
double toward(double h, double target, double amount) {
  // From 350 to 10 this gives 200 - 180 = 20, not -340. With an amount of 14 the result is 364,
  // which fromHsv() wraps.
  double d = std::fmod(target - h + 540, 360) - 180;
  return h + std::clamp(d, -amount, amount);
}
} // namespace

// Stored names are tried first, so they win over a hex reading. Otherwise it takes six or eight
// digits, with or without '#', and throws on anything else, an empty string included.
Rgb hex(const std::string& s) {
  if (auto it = named().find(s); it != named().end()) return it->second;
  std::string t = s;
  if (!t.empty() && t[0] == '#') t = t.substr(1);
  // Checked up front because std::stoi stops quietly at the first bad character and would read
  // "1G" as 1.
  if ((t.size() != 6 && t.size() != 8) || t.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    throw std::runtime_error("unknown colour '" + s + "'");
  auto v = [&](int i) { return std::stoi(t.substr(i, 2), nullptr, 16) / 255.0; };
  return {v(0), v(2), v(4), t.size() == 8 ? v(6) : 1.0};
}

Rgb mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

std::string toHex(Rgb c) {
  // Six digits and the terminator fit because each channel is clamped to two digits. Alpha is left
  // out.
  char buf[8];
  auto q = [](double v) { return std::clamp(int(std::lround(v * 255)), 0, 255); };
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", q(c.r), q(c.g), q(c.b));
  return buf;
}

Pal derive(Rgb base) {
  Hsv h = toHsv(base);
  Pal p;
  p.base = base;
  // Shade: a little deeper and cooler-pink, never grey.
  Hsv sh = h;
  // Below 0.08 saturation the hue means little, so near-greys get a fixed one and a little added
  // saturation.
  sh.h = h.s < 0.08 ? 250 : toward(h.h, 320, 10);
  sh.s = std::min(1.0, h.s * 1.12 + (h.s < 0.08 ? 0.06 : 0.05));
  sh.v = h.v * (h.v > 0.35 ? 0.84 : 0.78);
  p.shade = fromHsv(sh);
  p.hi = mix(base, hex("#FFFCF4"), h.v < 0.4 ? 0.30 : 0.48);
  // Outline: the base's own dark, pulled warm.
  Hsv ln = h;
  ln.h = h.s < 0.1 ? 15 : toward(h.h, 10, 14);
  ln.s = std::clamp(h.s * 1.1 + 0.22, 0.25, 0.85);
  // The floor keeps outlines of very dark colours from going black: a value of 0.2 gives 0.16, not
  // 0.1.
  ln.v = std::max(0.16, h.v * 0.5);
  p.line = fromHsv(ln);
  return p;
}

Pal derive(const std::string& s) { return derive(hex(s)); }

void loadPalettes(const json& j) {
  // Values go through hex(), so one may name a colour already stored.
  for (auto& [k, v] : j.items()) named()[k] = hex(v.get<std::string>());
}
bool hasPalette(const std::string& name) { return named().count(name) > 0; }

const Pal kSkin{hex("#FFE6D8"), hex("#F9C8B6"), hex("#FFF6F0"), hex("#C0786A")};
const Pal kWhite{hex("#FFFFFF"), hex("#E6E1F0"), hex("#FFFFFF"), hex("#8E7A88")};
const Pal kInk{hex("#4A2E3A"), hex("#2F1C26"), hex("#7B5A68"), hex("#3A222D")};

// Curves through every point, with control points a sixth of the neighbours' distance away at
// tension 1. With neighbours 120 apart, the handle is 20 long. Sharp points get no handle and stay
// corners. Fewer than two points add nothing.
void smooth(cairo_t* cr, const std::vector<P>& p, bool closed, double tension) {
  size_t n = p.size();
  if (n < 2) return;
  auto at = [&](long i) -> const P& {
    // Wraps both ways: -1 with four points gives 3. An open line repeats its end points instead.
    if (closed) return p[(i % long(n) + long(n)) % long(n)];
    return p[std::clamp<long>(i, 0, long(n) - 1)];
  };
  cairo_move_to(cr, p[0].x, p[0].y);
  size_t segs = closed ? n : n - 1;
  for (size_t i = 0; i < segs; ++i) {
    const P &a = at(long(i)), &b = at(long(i) + 1), &pa = at(long(i) - 1), &nb = at(long(i) + 2);
    double k = tension / 6.0;
    double c1x = a.x + (a.sharp ? 0 : (b.x - pa.x) * k), c1y = a.y + (a.sharp ? 0 : (b.y - pa.y) * k);
    double c2x = b.x - (b.sharp ? 0 : (nb.x - a.x) * k), c2y = b.y - (b.sharp ? 0 : (nb.y - a.y) * k);
    cairo_curve_to(cr, c1x, c1y, c2x, c2y, b.x, b.y);
  }
  if (closed) cairo_close_path(cr);
}

Shape blob(std::vector<P> pts, double tension) {
  return [pts = std::move(pts), tension](cairo_t* cr) { smooth(cr, pts, true, tension); };
}
Shape ellipse(double cx, double cy, double rx, double ry) {
  return [=](cairo_t* cr) {
    // The scale is undone before any stroke, so outlines keep an even width. Neither radius may be
    // 0, as cairo rejects such a scale.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
  };
}
Shape circle(double cx, double cy, double r) { return ellipse(cx, cy, r, r); }
Shape roundRect(double x, double yy, double w, double h, double r) {
  return [=](cairo_t* cr) {
    // Limits the radius to half the shorter side, so corners cannot overlap.
    double rr = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - rr, yy + rr, rr, -M_PI / 2, 0);
    cairo_arc(cr, x + w - rr, yy + h - rr, rr, 0, M_PI / 2);
    cairo_arc(cr, x + rr, yy + h - rr, rr, M_PI / 2, M_PI);
    cairo_arc(cr, x + rr, yy + rr, rr, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
  };
}
Shape unite(std::vector<Shape> parts) {
  return [parts = std::move(parts)](cairo_t* cr) {
    for (auto& s : parts) {
      cairo_new_sub_path(cr);
      s(cr);
    }
  };
}

// Expects the first and last points on the centre line and does not repeat them: five points
// become eight.
std::vector<P> symmetric(const std::vector<P>& right) {
  std::vector<P> out = right;
  for (long i = long(right.size()) - 2; i >= 1; --i) out.push_back(mirror(right[size_t(i)]));
  return out;
}
std::vector<P> mirrored(const std::vector<P>& pts) {
  // Reversed as well, so a clockwise outline stays clockwise and unions never cancel out.
  std::vector<P> out;
  for (auto it = pts.rbegin(); it != pts.rend(); ++it) out.push_back(mirror(*it));
  return out;
}

void setLineBoost(double k) { gBoost = k; }
void setThumbPass(bool on) { gThumb = on; }
bool thumbPass() { return gThumb; }
double lineBoost() { return gBoost; }

void source(cairo_t* cr, Rgb c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void fill(cairo_t* cr, const Shape& s, Rgb c) {
  cairo_new_path(cr);
  s(cr);
  source(cr, c);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_fill(cr);
}

void stroke(cairo_t* cr, const Shape& s, Rgb c, double w) {
  cairo_new_path(cr);
  s(cr);
  source(cr, c);
  cairo_set_line_width(cr, w * gBoost);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

void line(cairo_t* cr, const std::vector<P>& pts, Rgb c, double w, bool round) {
  cairo_new_path(cr);
  smooth(cr, pts, false);
  source(cr, c);
  cairo_set_line_width(cr, w * gBoost);
  cairo_set_line_cap(cr, round ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void clipped(cairo_t* cr, const Shape& s, const std::function<void()>& body) {
  cairo_save(cr);
  cairo_new_path(cr);
  s(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_clip(cr);
  body();
  cairo_restore(cr);
}

namespace {
// Inside a clip to the shape: the part of the shape that the shape moved by (dx, dy) does not
// cover, which is a crescent along one side.
void crescent(cairo_t* cr, const Shape& s, double dx, double dy, Rgb c) {
  // Moving the shape by (5, 4) leaves a strip uncovered at the upper left, so positive offsets
  // give the highlight and negative ones the shade at the lower right. Popping the group also
  // undoes the shift and the operator.
  cairo_push_group(cr);
  source(cr, c);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_new_path(cr);
  cairo_translate(cr, dx, dy);
  s(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_fill(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
}
} // namespace

void paint(cairo_t* cr, const Shape& s, const Pal& p, const Style& st) {
  // The outline goes behind the fill, so only its outer half shows and parts drawn as one
  // shape keep no seams inside.
  if (st.outline && st.line > 0) stroke(cr, s, p.line, st.line * 2);
  fill(cr, s, p.base);
  if (st.shade > 0 || st.hi > 0) {
    clipped(cr, s, [&] {
      if (st.hi > 0) crescent(cr, s, st.hi, st.hi * 0.8, p.hi);
      if (st.shade > 0) crescent(cr, s, -st.shade, -st.shadeDy, p.shade);
    });
  }
}

// The notch is 0.35 s above cy and the tip 0.9 s below, so a heart hangs lower than its given
// centre.
void heart(cairo_t* cr, double cx, double cy, double s) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, cy + s * 0.9);
  cairo_curve_to(cr, cx - s * 1.3, cy + s * 0.1, cx - s * 0.9, cy - s * 0.95, cx, cy - s * 0.35);
  cairo_curve_to(cr, cx + s * 0.9, cy - s * 0.95, cx + s * 1.3, cy + s * 0.1, cx, cy + s * 0.9);
  cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, double r, double inner, int points) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    double a = -M_PI / 2 + i * M_PI / points, rr = (i % 2) ? r * inner : r;
    double px = cx + std::cos(a) * rr, py = cy + std::sin(a) * rr;
    if (i == 0) cairo_move_to(cr, px, py);
    else cairo_line_to(cr, px, py);
  }
  cairo_close_path(cr);
}

// The same seed and index give the same number, from -1 up to just below 1, so drawings repeat
// exactly.
double jitter(int seed, int i) {
  unsigned h = unsigned(seed) * 2654435761u ^ unsigned(i) * 40503u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return (h % 10000) / 10000.0 * 2 - 1;
}

// Covers the box from x0, y0 to x1, y1 and shows it only inside the region, so the box must
// enclose the region. k has to be above 0, or the loops would not advance. An unknown kind draws
// nothing.
void pattern(cairo_t* cr, const Shape& region, const std::string& kind, Rgb c, double k, double x0,
             double y0, double x1, double y1) {
  if (kind.empty() || kind == "plain") return;
  clipped(cr, region, [&] {
    source(cr, c);
    cairo_new_path(cr);
    if (kind == "dots") {
      double step = 34 * k;
      int row = 0;
      // Shifted rows 0.87 of a step apart keep neighbours evenly spaced: at k = 1 they are 34
      // apart along a row and about 34 diagonally.
      for (double yy = y0; yy < y1; yy += step * 0.87, ++row)
        for (double xx = x0 + (row % 2) * step / 2; xx < x1; xx += step) {
          cairo_new_sub_path(cr);
          cairo_arc(cr, xx, yy, 6.5 * k, 0, 2 * M_PI);
        }
      cairo_fill(cr);
    } else if (kind == "stripes") {
      for (double yy = y0; yy < y1; yy += 34 * k) cairo_rectangle(cr, x0, yy, x1 - x0, 13 * k);
      cairo_fill(cr);
    } else if (kind == "vstripes") {
      for (double xx = x0; xx < x1; xx += 30 * k) cairo_rectangle(cr, xx, y0, 11 * k, y1 - y0);
      cairo_fill(cr);
    } else if (kind == "check" || kind == "plaid") {
      Rgb c2 = c;
      c2.a *= 0.55;
      source(cr, c2);
      // Both sets of bands go into one path and one fill, so crossings are no darker than the
      // bands.
      for (double yy = y0; yy < y1; yy += 44 * k) cairo_rectangle(cr, x0, yy, x1 - x0, 18 * k);
      for (double xx = x0; xx < x1; xx += 44 * k) cairo_rectangle(cr, xx, y0, 18 * k, y1 - y0);
      cairo_fill(cr);
      if (kind == "plaid") {
        source(cr, c);
        cairo_set_line_width(cr, 2.5 * k);
        // 31 is the middle of the gap between a band's end at 18 and the next at 44.
        for (double yy = y0 + 31 * k; yy < y1; yy += 44 * k) {
          cairo_move_to(cr, x0, yy);
          cairo_line_to(cr, x1, yy);
        }
        for (double xx = x0 + 31 * k; xx < x1; xx += 44 * k) {
          cairo_move_to(cr, xx, y0);
          cairo_line_to(cr, xx, y1);
        }
        cairo_stroke(cr);
      }
    } else if (kind == "hearts" || kind == "stars" || kind == "flowers") {
      double step = 58 * k;
      int row = 0;
      for (double yy = y0 + 10; yy < y1; yy += step * 0.8, ++row)
        for (double xx = x0 + (row % 2) * step / 2; xx < x1; xx += step) {
          if (kind == "hearts") heart(cr, xx, yy, 9 * k);
          else if (kind == "stars") star(cr, xx, yy, 11 * k);
          else
            for (int i = 0; i < 5; ++i) {
              double a = i * 2 * M_PI / 5;
              cairo_new_sub_path(cr);
              cairo_arc(cr, xx + std::cos(a) * 6 * k, yy + std::sin(a) * 6 * k, 5 * k, 0, 2 * M_PI);
            }
        }
      cairo_fill(cr);
    } else if (kind == "denim") {
      Rgb c2 = c;
      c2.a *= 0.35;
      source(cr, c2);
      cairo_set_line_width(cr, 2.0);
      // Starts a full height to the left so the slanted lines also reach the upper left corner.
      // Spacing and width ignore k.
      for (double xx = x0 - (y1 - y0); xx < x1; xx += 9) {
        cairo_move_to(cr, xx, y1);
        cairo_line_to(cr, xx + (y1 - y0), y0);
      }
      cairo_stroke(cr);
    } else if (kind == "knit") {
      cairo_set_line_width(cr, 3.0 * k);
      for (double xx = x0; xx < x1; xx += 16 * k)
        for (double yy = y0; yy < y1; yy += 18 * k) {
          cairo_move_to(cr, xx, yy);
          cairo_line_to(cr, xx + 5 * k, yy + 9 * k);
          cairo_line_to(cr, xx + 10 * k, yy);
        }
      cairo_stroke(cr);
    } else if (kind == "argyle") {
      Rgb c2 = c;
      c2.a *= 0.6;
      source(cr, c2);
      double w = 40 * k, h = 56 * k;
      int row = 0;
      for (double yy = y0; yy < y1; yy += h / 2, ++row)
        for (double xx = x0 + (row % 2) * w / 2; xx < x1; xx += w) {
          cairo_move_to(cr, xx, yy - h / 4);
          cairo_line_to(cr, xx + w / 4, yy);
          cairo_line_to(cr, xx, yy + h / 4);
          cairo_line_to(cr, xx - w / 4, yy);
          cairo_close_path(cr);
        }
      cairo_fill(cr);
    }
  });
}

} // namespace art
