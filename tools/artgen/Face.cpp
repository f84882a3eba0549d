// Eyes, eyebrows and mouths on the face's anchor lines. Eyes come in shapes, lashes, pupils and
// shines; the closed and stylised eyes (arcs, winks, stars, hearts, spirals) never blink.
#include "Recipe.hpp"

namespace art {

namespace {

// Each eye's centre lies kEyeX to one side of kCx at height kEyeY. drawEyes and drawShutEyes both
// place their eyes from these values, so the blink picture lands on the open one.
constexpr double kEyeX = 80, kEyeY = 352;
const Rgb kLash = hex("#3E2632");
const Rgb kMouthIn = hex("#B8445C");
const Rgb kTongue = hex("#FF9AAE");

// The style names are compared as plain strings further down. An unmatched shape gives the round
// outline, while an unmatched pupil or shine draws none.
struct EyeLook {
  // An empty special means an ordinary open eye, the only kind that gets a blink picture.
  std::string shape = "round", lash = "wing", pupil = "dot", shine = "two", special;
  // Scales both iris radii: 1.0 gives 34 by 44, 0.5 gives 17 by 22.
  double iris = 1.0;
};

// A missing key keeps the default from EyeLook, so an item with no style keys is a round open eye.
// A key that holds the wrong type makes value() throw.
EyeLook readEye(const json& j) {
  EyeLook e;
  e.shape = j.value("shape", e.shape);
  e.lash = j.value("lash", e.lash);
  e.pupil = j.value("pupil", e.pupil);
  e.shine = j.value("shine", e.shine);
  e.special = j.value("special", "");
  e.iris = j.value("iris", 1.0);
  return e;
}

// Right eye outline (the viewer's right), centre (cx, cy): inner corner, top, outer corner, bottom.
std::vector<P> eyeOutline(const EyeLook& e, double cx, double cy) {
  // These defaults are the round eye. y grows downward, so a positive outerLift raises the outer
  // corner: it sits at cy - 6 for round, cy - 24 for cat (lift 18) and cy + 8 for droopy (lift
  // -14). flatTop pushes the upper points down: the top of a sleepy eye is at cy - 54 + 26.4 = cy
  // - 27.6.
  double w = 52, h = 58, outerLift = 0, innerDrop = 0, flatTop = 0;
  if (e.shape == "almond") h = 44, outerLift = 8;
  else if (e.shape == "droopy") outerLift = -14, h = 52;
  else if (e.shape == "cat") outerLift = 18, h = 48, innerDrop = 6;
  else if (e.shape == "sleepy") flatTop = 24, h = 54;
  else if (e.shape == "big") w = 56, h = 64;
  else if (e.shape == "narrow") h = 36, w = 54, outerLift = 4;
  // Callers pick points by index, so this order must hold: 0 inner corner, 1 to 3 upper lid, 4
  // outer corner, 5 to 7 lower lid back towards the nose.
  return {S(cx - w, cy + 4 + innerDrop),
          {cx - w * 0.6, cy - h * 0.8 + flatTop},
          {cx + w * 0.1, cy - h + flatTop * 1.1},
          {cx + w * 0.75, cy - h * 0.7 - outerLift + flatTop * 0.8},
          S(cx + w + 4, cy - 6 - outerLift),
          {cx + w * 0.7, cy + h * 0.75 - outerLift * 0.3},
          {cx, cy + h * 0.95},
          {cx - w * 0.7, cy + h * 0.6}};
}

// dir is 1 for the eye right of the centre line and -1 for the left one; sideways offsets are
// multiplied by it to mirror the drawing. Painting goes from back to front: white, iris, pupil and
// shine inside the lids, then the lashes over the edge.
void openEye(cairo_t* cr, const EyeLook& e, const Pal& iris, double cx, double cy, int dir) {
  std::vector<P> o = eyeOutline(e, 0, 0);
  for (auto& p : o) p = {cx + p.x * dir, cy + p.y, p.sharp};
  // Mirroring turns the outline the other way round, and reversing restores its direction. It also
  // renumbers the left eye's points: the inner corner moves from 0 to 7 and the outer one from 4
  // to 3, which the lash code below relies on.
  if (dir < 0) std::reverse(o.begin(), o.end());
  Shape white = blob(o);
  fill(cr, white, hex("#FFFFFF"));
  // The clip lets the lids cut the iris. At iris 1.0 its top is at cy + 6 - 44 = cy - 38, above a
  // sleepy eye's top point at cy - 27.6, so that part stays hidden.
  clipped(cr, white, [&] {
    double rx = 34 * e.iris, ry = 44 * e.iris, ix = cx + dir * 2, iy = cy + 6;
    Shape ir = ellipse(ix, iy, rx, ry);
    fill(cr, ir, iris.base);
    clipped(cr, ir, [&] {
      // The shadow's lower edge is at iy - 0.9 ry + 0.75 ry = iy - 0.15 ry, just above the middle
      // of the iris. The light patch starts at iy + 0.3 ry, which leaves a band of the base colour
      // between them.
      fill(cr, ellipse(ix, iy - ry * 0.9, rx * 1.3, ry * 0.75), iris.shade); // lid shadow
      fill(cr, ellipse(ix, iy + ry * 0.75, rx * 0.8, ry * 0.45), iris.hi);
    });
    // Stroked outside the iris clip, which would cut away the outer half of the line.
    stroke(cr, ir, iris.line, 3);
    if (e.pupil == "dot") fill(cr, ellipse(ix, iy + 2, rx * 0.42, ry * 0.46), iris.line);
    else if (e.pupil == "heart") {
      // Dropping any leftover path keeps it out of the cairo_fill below.
      cairo_new_path(cr);
      heart(cr, ix, iy + 2, rx * 0.5);
      source(cr, iris.line);
      cairo_fill(cr);
    } else if (e.pupil == "star") {
      cairo_new_path(cr);
      star(cr, ix, iy + 2, rx * 0.55, 0.45);
      source(cr, iris.line);
      cairo_fill(cr);
    } else if (e.pupil == "ring") {
      stroke(cr, ellipse(ix, iy + 2, rx * 0.45, ry * 0.48), iris.line, 5);
    } else if (e.pupil == "slit") {
      fill(cr, ellipse(ix, iy + 2, rx * 0.16, ry * 0.62), iris.line);
    }
    Rgb w = hex("#FFFFFF");
    // Shines have fixed offsets and sizes, so unlike the pupil they do not scale with e.iris. The
    // sign of dir puts the main one towards the nose in both eyes.
    if (e.shine == "two" || e.shine == "three") {
      fill(cr, ellipse(ix - dir * 12, iy - 16, 11, 13), w);
      fill(cr, circle(ix + dir * 14, iy + 20, 5.5), w);
      if (e.shine == "three") fill(cr, circle(ix - dir * 16, iy + 14, 4), w);
    } else if (e.shine == "sparkle") {
      cairo_new_path(cr);
      star(cr, ix - dir * 12, iy - 14, 15, 0.28, 4);
      source(cr, w);
      cairo_fill(cr);
      fill(cr, circle(ix + dir * 14, iy + 20, 5), w);
    } else if (e.shine == "bar") {
      fill(cr, roundRect(ix - dir * 14 - 5, iy - 30, 10, 30, 5), w);
      fill(cr, circle(ix + dir * 12, iy + 18, 5), w);
    } else if (e.shine == "big") {
      fill(cr, ellipse(ix - dir * 10, iy - 12, 15, 17), w);
      fill(cr, circle(ix + dir * 14, iy + 18, 7), w);
    }
  });
  // upper lash along the top edge, thickening toward the outer corner
  std::vector<P> top(o.begin(), o.begin() + 5);
  if (dir < 0) top.assign(o.begin() + 3, o.end()), std::reverse(top.begin(), top.end());
  std::vector<P> lashPts;
  // Both lists run from the inner to the outer corner. The left eye reads its reversed outline
  // from 7 down to 3, the same five points as 0 to 4 on the right.
  for (auto& p : (dir > 0 ? std::vector<P>(o.begin(), o.begin() + 5) : std::vector<P>{o[7], o[6], o[5], o[4], o[3]}))
    lashPts.push_back({p.x, p.y - 1});
  line(cr, lashPts, kLash, e.lash == "thin" ? 6 : 10);
  // The last lash point is the outer corner. The wing grows from it, with its tip 18 outwards and
  // 14 up.
  P outer = lashPts.back();
  if (e.lash == "wing" || e.lash == "lashes" || e.lash == "thick")
    fill(cr, blob({S(outer.x - dir * 22, outer.y + 2), S(outer.x + dir * 18, outer.y - 14), S(outer.x - dir * 4, outer.y - 6)}), kLash);
  if (e.lash == "lashes")
    for (int i = 0; i < 3; ++i) {
      // The first lash stands on lid point 2, the other two on point 3, shifted by 10 and 20 so
      // that they do not share a root.
      P b = lashPts[size_t(2 + (i > 0 ? 1 : 0))];
      line(cr, {{b.x + dir * i * 10, b.y + 2}, {b.x + dir * (i * 12 + 8), b.y - 20}}, kLash, 4);
    }
  if (e.lash == "thick") line(cr, lashPts, kLash, 14);
  // lower lash: a short soft line at the outer bottom
  P b1 = dir > 0 ? o[5] : o[2], b2 = dir > 0 ? o[6] : o[1];
  // On the reversed left outline the lower points 5 and 6 are found at 2 and 1. The line stops
  // halfway between them, so the inner part of the lower lid stays bare.
  line(cr, {{b1.x, b1.y + 2}, {(b1.x + b2.x) / 2, b2.y + 3}}, mix(kLash, hex("#FFFFFF"), 0.35), 3.5);
  if (e.shape == "sleepy") line(cr, {{lashPts[0].x, lashPts[0].y - 16}, {lashPts[2].x, lashPts[2].y - 20}, {lashPts[4].x, lashPts[4].y - 14}}, iris.line, 3);
}

// The same eye with its lid shut, for the blink: the upper lash line drops to a soft downward curve
// between the eye's own corners and keeps its wing and lashes, so each eye blinks in its own style.
void shutEye(cairo_t* cr, const EyeLook& e, double cx, double cy, int dir) {
  std::vector<P> o = eyeOutline(e, 0, 0);
  for (auto& p : o) p = {cx + p.x * dir, cy + p.y, p.sharp};
  // Unlike in openEye the outline is not reversed here, so 0 and 4 are the inner and outer corners
  // on both sides.
  const P inner = o[0], outer = o[4];
  const double drop = e.shape == "narrow" ? 10 : 16;
  // The larger y is the lower corner, so the lid sags below both corners whatever the lift. A
  // round eye has them at cy + 4 and cy - 6, and its lid bottoms out at cy + 4 + 16 = cy + 20.
  const double midX = (inner.x + outer.x) / 2, midY = std::max(inner.y, outer.y) + drop;
  std::vector<P> lid = {{inner.x, inner.y}, {(inner.x + midX) / 2, midY - 3}, {midX, midY}, {(midX + outer.x) / 2, midY - 4},
                        {outer.x, outer.y}};
  line(cr, lid, kLash, e.lash == "thin" ? 6 : e.lash == "thick" ? 12 : 9);
  if (e.lash == "wing" || e.lash == "lashes" || e.lash == "thick")
    fill(cr, blob({S(outer.x - dir * 20, outer.y + 4), S(outer.x + dir * 18, outer.y - 10), S(outer.x - dir * 2, outer.y - 2)}), kLash);
  // lashes hang from the shut lid
  const int n = e.lash == "lashes" ? 4 : e.lash == "thin" ? 2 : 3;
  for (int i = 0; i < n; ++i) {
    // i < n keeps (i * 3) / n at 2 or less, so lashes use the three middle lid points and never a
    // corner: three lashes take 1, 2, 3 and four take 1, 1, 2, 3.
    const P& b = lid[size_t(1 + (i * 3) / n)];
    // Separates lashes that share a point: four of them shift by -16, -8, 0 and 8, mirrored by
    // dir.
    double x = b.x + dir * (i - n / 2.0) * 8;
    line(cr, {{x, b.y + 2}, {x + dir * 6, b.y + 16}}, kLash, 4);
  }
}

void drawShutEyes(cairo_t* cr, const EyeLook& e) {
  for (int dir : {1, -1}) shutEye(cr, e, kCx + dir * kEyeX, kEyeY, dir);
}

// dir matters only for the lashes of the sagging lid, which it shifts away from the nose.
void closedArc(cairo_t* cr, double cx, double cy, int dir, bool happy) {
  if (happy) line(cr, {{cx - 40, cy + 12}, {cx, cy - 20}, {cx + 40, cy + 12}}, kLash, 9);
  else {
    line(cr, {{cx - 42, cy - 4}, {cx, cy + 16}, {cx + 42, cy - 4}}, kLash, 9);
    for (int i = -1; i <= 1; ++i) line(cr, {{cx + i * 22 + dir * 6, cy + 12}, {cx + i * 26 + dir * 8, cy + 28}}, kLash, 4);
  }
}

void drawEyes(cairo_t* cr, const EyeLook& e, const Colors& k) {
  const Pal& iris = k.a;
  for (int dir : {1, -1}) {
    double cx = kCx + dir * kEyeX, cy = kEyeY;
    const std::string& s = e.special;
    // A wink opens only the eye on the viewer's right; the other one fails this test and gets the
    // happy arc below.
    if (s.empty() || (s == "wink" && dir > 0)) {
      openEye(cr, e, iris, cx, cy, dir);
    } else if (s == "happy" || s == "wink") {
      closedArc(cr, cx, cy, dir, true);
    } else if (s == "sleep") {
      closedArc(cr, cx, cy, dir, false);
    } else if (s == "stars") {
      cairo_new_path(cr);
      star(cr, cx, cy, 46, 0.5);
      paint(cr, [&](cairo_t* x) { star(x, cx, cy, 46, 0.5); }, iris, {5, 8, 6, 0, true});
      fill(cr, circle(cx - 10, cy - 10, 7), hex("#FFFFFF"));
    } else if (s == "hearts") {
      paint(cr, [&](cairo_t* x) { heart(x, cx, cy, 40); }, iris, {5, 8, 6, 0, true});
      fill(cr, circle(cx - 14, cy - 10, 7), hex("#FFFFFF"));
    } else if (s == "spiral") {
      cairo_new_path(cr);
      // Three turns, since a runs to 6 pi. The radius grows from 4 to about 4 + 18.8 * 2.2 = 45,
      // close to the 46 of the star eyes.
      for (double a = 0; a < 6 * M_PI; a += 0.1) {
        double r = 4 + a * 2.2;
        double x = cx + dir * std::cos(a) * r, yy = cy + std::sin(a) * r;
        // a starts at exactly 0, so this holds on the first pass only and opens the path there.
        if (a == 0) cairo_move_to(cr, x, yy);
        else cairo_line_to(cr, x, yy);
      }
      source(cr, iris.line);
      // This is a direct cairo stroke, so the boost that Gen::render raises for small thumbnails
      // is applied by hand.
      cairo_set_line_width(cr, 6 * lineBoost());
      cairo_stroke(cr);
    } else if (s == "squint") {
      line(cr, {{cx - dir * 36, cy - 26}, {cx + dir * 30, cy}, {cx - dir * 36, cy + 26}}, kLash, 9);
    } else if (s == "glint") {
      paint(cr, [&](cairo_t* x) { star(x, cx, cy, 44, 0.22, 4); }, iris, {5, 6, 0, 0, true});
    } else if (s == "dots") {
      fill(cr, ellipse(cx, cy + 6, 14, 20), kLash);
      fill(cr, circle(cx - 4, cy, 4), hex("#FFFFFF"));
    }
  }
}

struct Brow {
  // drawBrows assigns every field with a fallback of its own, so a default changed here has no
  // effect unless it changes there too.
  double tilt = 0, thick = 11, len = 1, arch = 8, lift = 0;
  bool dot = false;
};

void drawBrows(cairo_t* cr, const json& j, const Colors& k) {
  Brow b;
  b.tilt = j.value("tilt", 0.0);
  b.thick = j.value("thick", 11.0);
  b.len = j.value("len", 1.0);
  b.arch = j.value("arch", 8.0);
  b.lift = j.value("lift", 0.0);
  b.dot = j.value("dot", false);
  for (int dir : {1, -1}) {
    // len moves only the outer end: 1 spans 30 to 122 from the centre line, 0.5 spans 30 to 76. A
    // positive lift raises the whole brow.
    double x0 = kCx + dir * 30, x1 = kCx + dir * (30 + 92 * b.len), yy = 270 - b.lift;
    if (b.dot) {
      // A dot brow takes only lift and the colours; the other settings are ignored.
      paint(cr, ellipse(kCx + dir * 70, yy - 6, 20, 11), k.a, {3, 0, 0, 0, false});
      continue;
    }
    // A positive tilt lowers the inner end fully and raises the outer end by 0.4 of it: tilt 10
    // puts them at yy + 10 and yy - 4 + 4 = yy. The outer end is a single sharp point, so the brow
    // tapers towards it.
    std::vector<P> top = {{x0, yy + b.tilt - b.thick / 2}, {(x0 + x1) / 2, yy - b.arch - b.thick / 2}, S(x1, yy - b.tilt * 0.4 + 4)};
    // Runs back from the middle to the inner end, so top followed by bot walks round the outline
    // once without crossing itself.
    std::vector<P> bot = {{(x0 + x1) / 2, yy - b.arch + b.thick / 2}, S(x0, yy + b.tilt + b.thick / 2)};
    std::vector<P> pts = top;
    pts.insert(pts.end(), bot.begin(), bot.end());
    if (dir < 0) std::reverse(pts.begin(), pts.end());
    Pal p = k.a;
    paint(cr, blob(pts), p, {2.5, 3, 0, 0, true});
  }
}

void drawMouth(cairo_t* cr, const json& j, const Colors& k) {
  std::string s = j.value("shape", "smile");
  // Every shape is drawn from this anchor. A name that matches no branch draws nothing.
  double x = kCx, yy = 462;
  Rgb ln = hex("#A8475A");
  const Pal& lip = k.a;
  if (s == "smile") line(cr, {{x - 26, yy - 6}, {x, yy + 8}, {x + 26, yy - 6}}, ln, 5);
  else if (s == "small") line(cr, {{x - 13, yy - 2}, {x, yy + 5}, {x + 13, yy - 2}}, ln, 4.5);
  else if (s == "flat") line(cr, {{x - 16, yy}, {x + 16, yy}}, ln, 4.5);
  else if (s == "frown") line(cr, {{x - 18, yy + 6}, {x, yy - 4}, {x + 18, yy + 6}}, ln, 4.5);
  else if (s == "smirk") line(cr, {{x - 18, yy + 2}, {x + 8, yy + 4}, {x + 22, yy - 8}}, ln, 5);
  else if (s == "cat") {
    line(cr, {{x - 28, yy - 6}, {x - 14, yy + 6}, {x, yy - 4}, {x + 14, yy + 6}, {x + 28, yy - 6}}, ln, 4.5);
  } else if (s == "wavy") {
    line(cr, {{x - 26, yy}, {x - 13, yy - 6}, {x, yy + 2}, {x + 13, yy - 6}, {x + 26, yy}}, ln, 4.5);
  } else if (s == "open" || s == "laugh" || s == "tongue" || s == "fang" || s == "teeth") {
    double w = s == "laugh" ? 40 : 28, h = s == "laugh" ? 46 : 30;
    Shape m = blob({S(x - w, yy - 6), {x, yy - 2}, S(x + w, yy - 6), {x + w * 0.6, yy + h * 0.8}, {x, yy + h}, {x - w * 0.6, yy + h * 0.8}});
    fill(cr, m, kMouthIn);
    clipped(cr, m, [&] {
      // The tongue's centre lies below the mouth, so the clip leaves only its upper arc. With h =
      // 30 that arc starts at yy + 36 - 16.5 = yy + 19.5, and the mouth ends at yy + 30.
      fill(cr, ellipse(x, yy + h + 6, w * 0.7, h * 0.55), kTongue);
      if (s == "teeth") fill(cr, roundRect(x - w, yy - 10, 2 * w, 14, 4), hex("#FFFFFF"));
    });
    stroke(cr, m, ln, 4.5);
    if (s == "fang") fill(cr, blob({S(x + 10, yy - 4), S(x + 22, yy - 5), S(x + 16, yy + 10)}), hex("#FFFFFF"));
    if (s == "tongue") {
      // Painted outside the clip so that it can hang over the lower lip: it reaches yy + 48, past
      // the mouth's bottom at yy + 30.
      Shape t = blob({{x + 2, yy + 16}, {x + 20, yy + 20}, {x + 22, yy + 40}, {x + 10, yy + 48}, {x - 2, yy + 36}});
      paint(cr, t, derive(kTongue), {3.5, 4, 0, 0, true});
    }
  } else if (s == "o") {
    Shape m = ellipse(x, yy + 4, 14, 18);
    fill(cr, m, kMouthIn);
    stroke(cr, m, ln, 4.5);
  } else if (s == "gasp") {
    Shape m = ellipse(x, yy + 6, 22, 26);
    fill(cr, m, kMouthIn);
    clipped(cr, m, [&] { fill(cr, ellipse(x, yy + 30, 16, 12), kTongue); });
    stroke(cr, m, ln, 4.5);
  } else if (s == "pout") {
    line(cr, {{x - 12, yy - 4}, {x - 2, yy + 2}, {x - 10, yy + 8}}, ln, 4.5);
  } else if (s == "kiss") {
    paint(cr, [&](cairo_t* c) { heart(c, x, yy + 2, 15); }, lip, {3.5, 3, 3, 0, true});
  } else if (s == "lips" || s == "lipsmile") {
    // A lipsmile raises the corners from yy + 2 to yy - 4. Both lips must use the same corners and
    // the same middle point, or a gap opens between them.
    bool sm = s == "lipsmile";
    Shape up = blob({S(x - 30, yy + (sm ? -4 : 2)), {x - 14, yy - 10}, S(x, yy - 4), {x + 14, yy - 10}, S(x + 30, yy + (sm ? -4 : 2)), {x, yy + 4}});
    Shape lo = blob({S(x - 30, yy + (sm ? -4 : 2)), {x, yy + 4}, S(x + 30, yy + (sm ? -4 : 2)), {x + 16, yy + 18}, {x - 16, yy + 18}});
    // The lower lip goes first so that the upper lip's outline covers the seam.
    paint(cr, lo, lip, {3.5, 5, 0, 0, true});
    paint(cr, up, lip, {3.5, 0, 0, 0, true});
    fill(cr, ellipse(x - 8, yy + 10, 7, 3), lip.hi);
  } else if (s == "grin") {
    Shape m = blob({S(x - 34, yy - 8), {x, yy - 4}, S(x + 34, yy - 8), {x + 18, yy + 20}, {x - 18, yy + 20}});
    fill(cr, m, hex("#FFFFFF"));
    stroke(cr, m, ln, 4.5);
    line(cr, {{x - 30, yy + 2}, {x, yy + 6}, {x + 30, yy + 2}}, ln, 3);
  }
}

} // namespace

void addFace(Gen& g, const Recipes& r) {
  for (auto& it : r.eye.value("items", json::array())) {
    EyeLook e = readEye(it);
    addItem(g, "eye", it, [e](cairo_t* cr, const Colors& k) { drawEyes(cr, e, k); });
    if (!e.special.empty()) continue;  // closed and stylised eyes never blink
    // One shut picture per eye: the iris colour of a variant does not show with the lid down.
    Layer shut;
    shut.folder = "coordi_list/eye_closed";
    // at() throws when the item has no n. The name becomes the file name, so each blinking eye
    // needs its own n or one picture overwrites another.
    shut.name = "Codi_Eye_Closed_Image_" + std::to_string(it.at("n").get<int>());
    // The closure copies e because Gen::render calls it later, when this loop variable is gone.
    shut.draw = [e](cairo_t* cr) { drawShutEyes(cr, e); };
    g.add(std::move(shut));
  }
  for (auto& it : r.eyebrow.value("items", json::array())) {
    // value() returns a temporary array that ends with the loop, so the closure needs its own copy
    // of the item.
    json j = it;
    addItem(g, "eyebrow", it, [j](cairo_t* cr, const Colors& k) { drawBrows(cr, j, k); }, nullptr, 260);
  }
  for (auto& it : r.mouth.value("items", json::array())) {
    json j = it;
    addItem(g, "mouth", it, [j](cairo_t* cr, const Colors& k) { drawMouth(cr, j, k); }, nullptr, 110);
  }
}

} // namespace art
