// Tops, pants and skirts, one-pieces and shoes, cut from the body's measurements so that every
// hem, sleeve and shaft meets the body on the shared anchor lines.
#include "Recipe.hpp"

#include <algorithm>
#include <set>

namespace art {

// Draws a ribbon bow with its knot centred on (x, yy); `s` scales the loops, tails and knot
// together. The paint order matters: tails first, loops over their tops, and the knot last to hide
// the point where all four pieces meet.
void bow(cairo_t* cr, double x, double yy, double s, const Pal& p) {
  Shape l = blob({S(x, yy), {x - s * 1.1, yy - s * 0.7}, {x - s * 1.2, yy + s * 0.6}});
  Shape r = blob({S(x, yy), {x + s * 1.2, yy + s * 0.6}, {x + s * 1.1, yy - s * 0.7}});
  Shape tl = blob({S(x - 2, yy + 2), S(x - s * 0.7, yy + s * 1.3), S(x - s * 0.35, yy + s * 1.2)});
  Shape tr = blob({S(x + 2, yy + 2), S(x + s * 0.35, yy + s * 1.2), S(x + s * 0.7, yy + s * 1.3)});
  Style st{4, s * 0.18, s * 0.12, 0, true};
  paint(cr, tl, p, st);
  paint(cr, tr, p, st);
  paint(cr, l, p, st);
  paint(cr, r, p, st);
  paint(cr, ellipse(x, yy, s * 0.3, s * 0.32), p, {4, 0, 0, 0, true});
}

namespace {

using body::torsoHalf;

// A recipe item's upper garment, resolved to numbers. `hemY` and `sleeveY` are heights on the
// figure, `ease` is the gap between skin and cloth, and the flares widen the lower ends.
// `patternRole` names the palette entry the pattern is drawn in, and `details` is the set of
// extras topDetails looks up.
struct Cut {
  std::string neck = "crew", sleeve = "short", hem = "hip";
  double ease = 10, flare = 8, hemY = 935, sleeveY = 720, sleeveFlare = 0;
  std::string pattern, patternRole = "b";
  std::set<std::string> details;
  bool open = false;
};

// Turns a named hem into a height. Any other string is parsed as a number, so "900" gives 900,
// while an unknown word makes std::stod throw instead of falling back to a default.
double hemOf(const std::string& h) {
  if (h == "crop") return 790;
  if (h == "waist") return 880;
  if (h == "hip") return 935;
  if (h == "tunic") return 1010;
  return std::stod(h);
}

// Starts from the defaults in Cut and overrides what the recipe gives. The hem has to be a JSON
// string even when it holds a number, because value() throws on a type mismatch.
Cut readCut(const json& j) {
  Cut c;
  c.neck = j.value("neck", c.neck);
  c.sleeve = j.value("sleeve", c.sleeve);
  c.hem = j.value("hem", c.hem);
  c.hemY = hemOf(c.hem);
  c.ease = j.value("ease", c.ease);
  c.flare = j.value("flare", c.flare);
  c.pattern = j.value("pattern", "");
  c.patternRole = j.value("patternColor", "b");
  c.open = j.value("open", false);
  for (auto& d : j.value("details", json::array())) c.details.insert(d.get<std::string>());
  // Each sleeve name maps to the height where it ends and how much its lower end widens.
  static const std::map<std::string, std::pair<double, double>> sleeves = {
      {"none", {0, 0}},    {"strap", {0, 0}},   {"cap", {676, 4}},    {"short", {722, 4}},
      {"puff", {712, 22}}, {"elbow", {812, 6}}, {"long", {930, 3}},   {"bell", {895, 24}},
      {"wide", {884, 54}}}; // bell and wide sleeves end above the wrist, where bracelets sit
  auto it = sleeves.find(c.sleeve);
  // A name that isn't in the table keeps the default end at 720 with no flare, and hasSleeve still
  // counts it as a sleeve.
  if (it != sleeves.end()) c.sleeveY = it->second.first, c.sleeveFlare = it->second.second;
  return c;
}

// Every name but "none" and "strap" counts as sleeved. The zero heights those two get in readCut
// are never used as sleeve ends, since callers test this first.
bool hasSleeve(const Cut& c) { return c.sleeve != "none" && c.sleeve != "strap"; }

// Right half of the torso piece, from the neckline's centre down to the hem's centre.
std::vector<P> torsoRight(const Cut& c) {
  // The list has to begin and end on the centre line, because torsoPiece mirrors it into a closed
  // outline. Points run down the right side: neckline, shoulder or armhole, flank, hem.
  std::vector<P> r;
  double e = c.ease;
  const std::string& n = c.neck;
  // An off-shoulder top has no neck or shoulder points. It starts with a nearly straight edge just
  // below the shoulder, wide enough to reach the sleeves.
  if (n == "off") {
    r.push_back(S(kCx, 672));
    r.push_back(S(kCx + torsoHalf(665) + e + 4, 662));
  } else {
    if (n == "v") r.push_back(S(kCx, 700)), r.push_back({kCx + 26, 650});
    else if (n == "scoop") r.push_back({kCx, 668}), r.push_back({kCx + 44, 648});
    else if (n == "square") r.push_back(S(kCx, 664)), r.push_back(S(kCx + 50, 664));
    else if (n == "boat") r.push_back({kCx, 618}), r.push_back({kCx + 56, 612});
    else if (n == "turtle") r.push_back({kCx, 540});
    else r.push_back({kCx, 614}), r.push_back({kCx + 32, 608});
    // Half width and height of the point where the neckline meets the shoulder. A boat neck opens
    // widest at 86, and a turtleneck hugs the neck at 44 and starts higher, at 540.
    double side = n == "boat" ? 86 : n == "turtle" ? 44 : n == "square" ? 54 : 50;
    double sideY = n == "boat" ? 610 : n == "turtle" ? 540 : 596;
    r.push_back(S(kCx + side, sideY));
    if (n == "turtle") r.push_back({kCx + 48, 588});
    // Three ways over the shoulder: sleeveless tops get a broad strap and an armhole, sleeved ones
    // run out to the shoulder so the sleeve can overlap them, and strap tops get a strip only 14
    // wide.
    if (hasSleeve(c) || c.sleeve == "none") {
      if (c.sleeve == "none" && !hasSleeve(c)) {
        // tank: a strap over the shoulder, then the armhole
        r.push_back(S(kCx + std::max(side, 52.0) + 26, sideY + 6));
        r.push_back({kCx + 80, 650});
      } else {
        r.push_back({kCx + torsoHalf(618) + e * 0.5, 614 - e * 0.3});
      }
    } else { // strap
      r.push_back(S(kCx + side + 14, sideY + 2));
      r.push_back({kCx + 74, 660});
    }
  }
  // Follows the skin at fixed heights, leaving out rows less than 10 above the hem so they don't
  // crowd the hem corner. Flare fades in below 840: with a hem at 935 and flare 8, the row at 880
  // gets 8 * 40 / 95, about 3.4. The divisor can't be zero, since a row below 840 is only reached
  // when the hem is lower still.
  for (double yy : {700.0, 760.0, 830.0, 880.0, 935.0, 990.0, 1040.0})
    if (yy < c.hemY - 10) r.push_back({kCx + torsoHalf(yy) + e + (yy > 840 ? c.flare * (yy - 840) / (c.hemY - 840) : 0), yy});
  // The hem corner takes the full flare. For hems below 990 the body width is held at its value
  // for 990, so a long top hangs from the hips. The centre point after it sits 6 lower, which
  // gives the hem a slight curve.
  r.push_back(S(kCx + torsoHalf(std::min(c.hemY, 990.0)) + e + c.flare, c.hemY));
  r.push_back({kCx, c.hemY + 6});
  return r;
}

// Returns the right sleeve and its mirror image, or nothing for sleeveless cuts. Off-shoulder
// sleeves start at 660 instead of 626 and without the rounded top, to line up with the lowered
// neckline.
std::vector<Shape> sleeves(const Cut& c, double ease) {
  if (!hasSleeve(c)) return {};
  double top = c.neck == "off" ? 660 : 626;
  auto r = body::armPart(top, c.sleeveY, ease, c.sleeveFlare, c.neck != "off");
  return {blob(r), blob(mirrored(r))};
}

Shape torsoPiece(const Cut& c) { return blob(symmetric(torsoRight(c))); }

// Spaces `n` buttons evenly with one on each end of the range. From 650 to 895 with four, they
// land about 81.7 apart. The max() keeps a single button from dividing by zero and puts it at
// `y0`.
void buttons(cairo_t* cr, double x, double y0, double y1, const Colors& k, int n = 4) {
  for (int i = 0; i < n; ++i) {
    double yy = y0 + (y1 - y0) * i / std::max(1, n - 1);
    paint(cr, circle(x, yy, 7), k.c, {2.5, 2, 0, 0, true});
  }
}

// Adds the extras on top of the finished garment. They are tested in a fixed order, so overlaps
// stack the same way whatever order the recipe lists them in. `piece` is the torso without
// sleeves.
void topDetails(cairo_t* cr, const Cut& c, const Colors& k, const Shape& piece) {
  const auto& d = c.details;
  Rgb ln = k.a.line;
  if (d.count("band")) {
    // The band is drawn as a plain strip across the whole frame, from 24 above the hem to 16 below
    // it. Clipping to the torso piece gives it the garment's side edges and curved hem and keeps
    // it off the sleeves.
    clipped(cr, piece, [&] {
      fill(cr, roundRect(0, c.hemY - 24, kFrameW, 40, 0), k.b.base);
      line(cr, {{kCx - 200, c.hemY - 24}, {kCx + 200, c.hemY - 24}}, ln, 3);
    });
  }
  if (d.count("lace")) {
    // Scallops of radius 11 set 22 apart just touch each other, starting from the left end of the
    // hem.
    for (double xx = kCx - torsoHalf(c.hemY) - c.ease - c.flare; xx < kCx + torsoHalf(c.hemY) + c.ease + c.flare; xx += 22)
      paint(cr, circle(xx + 11, c.hemY + 4, 11), k.b, {3, 0, 0, 0, true});
  }
  // A V neckline reaches down to 700, so its buttons start at 720 instead of 650.
  if (d.count("buttons")) buttons(cr, kCx, c.neck == "v" ? 720 : 650, c.hemY - 40, k);
  if (d.count("zip")) {
    line(cr, {{kCx, c.neck == "turtle" ? 545.0 : 612.0}, {kCx, c.hemY}}, ln, 4);
    paint(cr, roundRect(kCx - 6, 650, 12, 22, 4), k.c, {2.5, 0, 0, 0, true});
  }
  if (d.count("pocket")) {
    Shape p = roundRect(kCx + 28, 690, 44, 44, 6);
    paint(cr, p, k.a, {3.5, 4, 4, 0, true});
    line(cr, {{kCx + 28, 700}, {kCx + 72, 700}}, ln, 3);
  }
  if (d.count("kangaroo")) {
    Shape p = blob({S(kCx - 60, 835), S(kCx + 60, 835), S(kCx + 80, 905), S(kCx - 80, 905)});
    paint(cr, p, k.a, {3.5, 6, 0, 0, true});
  }
  if (d.count("heart")) paint(cr, [&](cairo_t* x) { heart(x, kCx, 735, 34); }, k.b, {4, 6, 5, 0, true});
  if (d.count("star")) paint(cr, [&](cairo_t* x) { star(x, kCx, 738, 40); }, k.b, {4, 6, 5, 0, true});
  if (d.count("logo")) {
    paint(cr, roundRect(kCx - 46, 700, 92, 54, 14), k.b, {4, 5, 0, 0, true});
    paint(cr, circle(kCx - 16, 727, 12), k.c, {3, 0, 0, 0, true});
    paint(cr, circle(kCx + 16, 727, 12), k.c, {3, 0, 0, 0, true});
  }
  if (d.count("bow")) bow(cr, kCx, 628, 26, k.b);
  if (d.count("tie")) {
    paint(cr, blob({S(kCx - 12, 612), S(kCx + 12, 612), S(kCx + 8, 630), S(kCx - 8, 630)}), k.b, {3, 0, 0, 0, true});
    paint(cr, blob({S(kCx - 8, 628), S(kCx + 8, 628), S(kCx + 18, 770), S(kCx, 792), S(kCx - 18, 770)}), k.b, {3.5, 6, 0, 0, true});
  }
  // If a recipe lists both, "sailor" wins: it takes the second colour and draws the wide collar,
  // while a plain collar uses the third.
  if (d.count("collar") || d.count("sailor")) {
    Pal cp = d.count("sailor") ? k.b : k.c;
    if (d.count("sailor")) {
      Shape s = blob({S(kCx, 700), S(kCx - 48, 596), {kCx - 90, 606}, S(kCx - 118, 640), S(kCx - 60, 676)});
      Shape s2 = blob(mirrored({S(kCx, 700), S(kCx - 48, 596), {kCx - 90, 606}, S(kCx - 118, 640), S(kCx - 60, 676)}));
      paint(cr, s, cp, {4, 5, 0, 0, true});
      paint(cr, s2, cp, {4, 5, 0, 0, true});
      line(cr, {{kCx - 104, 640}, {kCx - 56, 666}, {kCx - 8, 690}}, k.a.base, 5);
      line(cr, {{kCx + 104, 640}, {kCx + 56, 666}, {kCx + 8, 690}}, k.a.base, 5);
      // Painted last so that the knot covers the point at (kCx, 700) where the two collar halves
      // meet.
      bow(cr, kCx, 694, 22, k.a);
    } else {
      for (int s : {1, -1}) {
        std::vector<P> flap = {S(kCx + s * 2, 616), S(kCx + s * 50, 590), {kCx + s * 62, 612}, S(kCx + s * 40, 652)};
        // Multiplying by `s` mirrors the flap but also turns its outline the other way round.
        // Reversing the list for the left side restores the direction, so both flaps run the same
        // way.
        paint(cr, blob(s > 0 ? flap : std::vector<P>(flap.rbegin(), flap.rend())), cp, {4, 4, 0, 0, true});
      }
    }
  }
  if (d.count("frill")) {
    // Seven overlapping circles, 17 apart. Each step from the centre rises by 2, from 618 in the
    // middle to 612 at the ends, so the frill curves up with the neckline.
    for (int i = -3; i <= 3; ++i) paint(cr, circle(kCx + i * 17, 618 + std::abs(i) * -2, 11), k.b, {3, 0, 0, 0, true});
  }
  if (d.count("strings")) {
    line(cr, {{kCx - 18, 620}, {kCx - 22, 700}}, k.c.base, 4);
    line(cr, {{kCx + 18, 620}, {kCx + 22, 700}}, k.c.base, 4);
  }
  if (d.count("cuffs") && hasSleeve(c))
    for (int s : {1, -1}) {
      // across the arm, like the sleeve's own hem
      double hw, yy = c.sleeveY - 10;
      body::armAt(yy, &hw);
      // The cuff is sized from the arm's half width 10 above the sleeve end, plus 12 and the
      // sleeve's flare, so a bell sleeve with flare 24 gets hw + 36. The rectangle is built around
      // the limb's origin, and armFrame tilts it along the arm and mirrors it for the left.
      double w = hw + 12 + c.sleeveFlare;
      paint(cr, body::armFrame(yy, s).place(roundRect(-w, -12, 2 * w, 24, 8)), k.b, {3.5, 0, 0, 0, true});
    }
}

// Paints the body of a top from back to front: garment, folds, turtleneck band, then details.
// One-pieces reuse it for their bodice.
void drawTopFront(cairo_t* cr, const Cut& c, const Colors& k) {
  Shape piece = torsoPiece(c);
  std::vector<Shape> sl = sleeves(c, c.ease);
  std::vector<Shape> all = sl;
  all.push_back(piece);
  // Torso and sleeves are merged before painting, so a single outline runs round the garment and
  // none crosses the shoulder where the pieces overlap.
  Shape garment = unite(all);
  Style st{5, 16, 8, 7, true};
  if (c.open) {
    // open front: the shirt underneath (second colour) between the two panels
    Cut inner = c;
    // The inner shirt copies the outer cut, so it keeps the same hem and shoulder type, but it
    // lies closer to the body. Only its torso is painted, since the outer sleeves cover the arms.
    inner.neck = "crew", inner.ease = 6, inner.flare = 2;
    paint(cr, torsoPiece(inner), k.b, st);
    // Two areas covering everything left and right of the opening. The gap widens downwards, from
    // 30 each side of the centre at the top of the frame to 46 at 1200, so it is 38 at 600.
    Shape panels = [&](cairo_t* x) {
      cairo_save(x);
      cairo_new_path(x);
      cairo_move_to(x, 0, 0);
      cairo_line_to(x, kCx - 30, 0);
      cairo_line_to(x, kCx - 46, 1200);
      cairo_line_to(x, 0, 1200);
      cairo_close_path(x);
      cairo_move_to(x, kFrameW, 0);
      cairo_line_to(x, kFrameW, 1200);
      cairo_line_to(x, kCx + 46, 1200);
      cairo_line_to(x, kCx + 30, 0);
      cairo_close_path(x);
      cairo_restore(x);
    };
    // Garment and pattern are rendered into a group first and then painted through the panel clip
    // as one picture, so the opening cuts both along the same edge.
    cairo_push_group(cr);
    paint(cr, garment, k.a, st);
    pattern(cr, garment, c.pattern, role(k, c.patternRole));
    cairo_pop_group_to_source(cr);
    cairo_save(cr);
    cairo_new_path(cr);
    // `panels` has to come first, because it begins with cairo_new_path and would wipe any sleeve
    // outlines already added.
    panels(cr);
    for (auto& s : sl) s(cr);
    // The sleeves overlap the panels in this path. An even-odd rule would count the overlap twice
    // and leave it out of the clip, so the winding rule is set explicitly.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr);
    cairo_paint(cr);
    // Drops the clip, so the edge lines, lapels and details that follow can cross the opening.
    cairo_restore(cr);
    for (int s : {1, -1}) {
      line(cr, {{kCx + s * 30, 600}, {kCx + s * 38, 760}, {kCx + s * 46, c.hemY}}, k.a.line, 4.5);
      std::vector<P> lapel = {S(kCx + s * 30, 600), S(kCx + s * 62, 598), S(kCx + s * 52, 660), S(kCx + s * 36, 740)};
      paint(cr, blob(s > 0 ? lapel : std::vector<P>(lapel.rbegin(), lapel.rend())), k.a, {4, 0, 6, 0, true});
    }
  } else {
    paint(cr, garment, k.a, st);
    pattern(cr, garment, c.pattern, role(k, c.patternRole));
  }
  // folds where the sleeve meets the body and at the waist
  for (int s : {1, -1}) {
    if (hasSleeve(c)) line(cr, {{kCx + s * 92, 650}, {kCx + s * 88, 690}}, k.a.shade, 4);
    line(cr, {{kCx + s * 40, c.hemY - 60}, {kCx + s * 30, c.hemY - 20}}, k.a.shade, 4);
  }
  if (c.neck == "turtle") {
    // The band is as wide as the turtleneck opening, 44 each side, and starts 4 above the neckline
    // at 540, so it covers the garment's own top edge.
    Shape band = roundRect(kCx - 44, 536, 88, 72, 20);
    paint(cr, band, k.a, {5, 8, 0, 0, true});
    for (int i = -2; i <= 2; ++i) line(cr, {{kCx + i * 15, 546}, {kCx + i * 15, 598}}, k.a.shade, 3);
  }
  topDetails(cr, c, k, piece);
}

// A hood, cape or collar that shows behind the body.
void drawTopBack(cairo_t* cr, const std::string& kind, const Colors& k) {
  Style st{5, 14, 8, 6, true};
  if (kind == "hood") {
    Shape h = blob({{kCx, 420}, {kCx + 120, 450}, {kCx + 142, 560}, S(kCx + 126, 640), S(kCx - 126, 640), {kCx - 142, 560}, {kCx - 120, 450}});
    paint(cr, h, k.a, st);
    clipped(cr, h, [&] { fill(cr, ellipse(kCx, 580, 100, 70), k.a.shade); });
  } else if (kind == "cape") {
    Shape h = blob({S(kCx - 70, 590), S(kCx + 70, 590), {kCx + 160, 700}, S(kCx + 220, 1120), {kCx, 1150}, S(kCx - 220, 1120), {kCx - 160, 700}});
    // The cape uses the second colour unless that is close to white, in which case it takes the
    // main one. Only red and green are tested, so a pale yellow counts as white too.
    paint(cr, h, k.b.base.r > 0.9 && k.b.base.g > 0.9 ? k.a : k.b, st);
  } else if (kind == "collar") {
    Shape h = blob({{kCx, 540}, {kCx + 70, 560}, S(kCx + 84, 620), S(kCx - 84, 620), {kCx - 70, 560}});
    paint(cr, h, k.a, st);
  } else if (kind == "tails") { // coat tails below the hem
    Shape h = blob({S(kCx - 110, 880), S(kCx + 110, 880), {kCx + 128, 1010}, S(kCx + 120, 1090), S(kCx - 120, 1090), {kCx - 128, 1010}});
    paint(cr, h, k.a, st);
  }
}

// ----- pants and skirts -----

struct Legs {
  std::string kind = "shorts";
  double hemY = 1060, ease = 10, flare = 4, hemHalf = 150;
  std::string pattern, patternRole = "b";
  std::set<std::string> details;
};

Legs readLegs(const json& j) {
  Legs l;
  l.kind = j.value("kind", l.kind);
  static const std::map<std::string, double> hems = {
      {"shorts", 1060}, {"capri", 1330}, {"long", 1492}, {"wide", 1500}, {"jogger", 1470},
      {"mini", 1040},  {"knee", 1200},  {"midi", 1330}, {"maxi", 1450}, {"tutu", 1080}, {"pencil", 1180}};
  // The kind sets the hem and an explicit "hemY" then replaces it. An unknown kind keeps 1060 and
  // is drawn as trousers, because isSkirt doesn't recognise it.
  auto it = hems.find(l.kind);
  if (it != hems.end()) l.hemY = it->second;
  l.hemY = j.value("hemY", l.hemY);
  l.ease = j.value("ease", l.ease);
  // Joggers get a negative flare, which pulls the lower end of the leg in.
  l.flare = j.value("flare", l.kind == "wide" ? 34.0 : l.kind == "jogger" ? -6.0 : l.flare);
  // Has to follow the hem, since most skirts widen with their length: 140 at 1040, and about 159
  // for a knee skirt at 1200. Pencil and tutu have fixed widths instead.
  l.hemHalf = j.value("hemHalf", l.kind == "pencil" ? 108.0 : l.kind == "tutu" ? 200.0 : 140.0 + (l.hemY - 1040) * 0.12);
  l.pattern = j.value("pattern", "");
  l.patternRole = j.value("patternColor", "b");
  for (auto& d : j.value("details", json::array())) l.details.insert(d.get<std::string>());
  return l;
}

bool isSkirt(const Legs& l) {
  return l.kind == "mini" || l.kind == "knee" || l.kind == "midi" || l.kind == "maxi" || l.kind == "tutu" ||
         l.kind == "pencil";
}

// Builds a skirt from its waist and hem widths. The plain version is a right half mirrored, with
// the hem dipping 10 at the centre. The scalloped one lists the whole outline, because its hem has
// to run from one side to the other.
Shape skirtShape(double top, double topHalf, double hemY, double hemHalf, bool scallop) {
  std::vector<P> r = {{kCx, top}, S(kCx + topHalf, top), {kCx + topHalf + 12, top + 50}};
  r.push_back(S(kCx + hemHalf, hemY));
  if (scallop) {
    std::vector<P> hem;
    int n = 8;
    // Walks the hem from right to left, alternating a bulge 16 lower with a sharp notch on the hem
    // line. With `hemHalf` 160 the first bulge is at kCx + 140 and the first notch at kCx + 120.
    // The loop makes seven bulges, and the point after it completes the eighth.
    for (int i = 1; i < n; ++i) {
      double x = kCx + hemHalf - 2 * hemHalf * i / n;
      hem.push_back({x + hemHalf / n, hemY + 16});
      hem.push_back(S(x, hemY));
    }
    for (auto& p : hem) r.push_back(p);
    r.push_back({kCx - hemHalf + hemHalf / n, hemY + 16});
    r.push_back(S(kCx - hemHalf, hemY));
    r.push_back({kCx - topHalf - 12, top + 50});
    r.push_back(S(kCx - topHalf, top));
    return blob(r);
  }
  r.push_back({kCx, hemY + 10});
  return blob(symmetric(r));
}

// Draws trousers or a skirt hanging from `top`. Separate garments use the default waist at 826,
// while one-pieces pass their own height.
void drawLegs(cairo_t* cr, const Legs& l, const Colors& k, double top = 826) {
  Style st{5, 16, 6, 7, true};
  Rgb ln = k.a.line;
  double topHalf = torsoHalf(top) + l.ease;
  Shape garment;
  if (isSkirt(l)) {
    garment = skirtShape(top, topHalf, l.hemY, l.hemHalf, l.kind == "tutu" || l.details.count("scallop"));
    if (l.kind == "tutu") {
      // The tutu's underskirt is painted first and reaches 18 lower and 16 further out at the hem,
      // so its scalloped rim shows below the main layer.
      Shape under = skirtShape(top + 40, topHalf + 10, l.hemY + 18, l.hemHalf + 16, true);
      paint(cr, under, k.c, st);
    }
    if (l.details.count("tiers")) {
      // The second tier starts 45% of the way down, at half the skirt's widening. On a mini from
      // 826 to 1040 that is about 922. It is painted after the upper layer so that its top edge
      // lies over it.
      double tierTop = top + (l.hemY - top) * 0.45;
      double tierHalf = topHalf + 12 + (l.hemHalf - topHalf - 12) * 0.5;
      Shape lower = skirtShape(tierTop, tierHalf, l.hemY + 24, l.hemHalf + 22, true);
      paint(cr, garment, k.a, st);
      pattern(cr, garment, l.pattern, role(k, l.patternRole));
      paint(cr, lower, k.a, st);
      pattern(cr, lower, l.pattern, role(k, l.patternRole));
    } else {
      paint(cr, garment, k.a, st);
      pattern(cr, garment, l.pattern, role(k, l.patternRole));
    }
    if (l.details.count("pleats") || l.kind == "tutu") {
      int n = 7;
      // Each line joins the same fraction of the waist width to that fraction of the hem width, so
      // the pleats fan out with the skirt. Seven divisions give six lines.
      for (int i = 1; i < n; ++i) {
        double t = double(i) / n;
        line(cr, {{kCx - topHalf + 2 * topHalf * t, top + 40}, {kCx - l.hemHalf + 2 * l.hemHalf * t, l.hemY - 4}}, k.a.shade, 4);
      }
    } else {
      for (int s : {1, -1}) line(cr, {{kCx + s * 60, top + 90}, {kCx + s * 80, l.hemY - 30}}, k.a.shade, 4);
    }
  } else {
    double legEase = l.ease;
    std::vector<P> pelvis = symmetric({{kCx, top},
                                       S(kCx + topHalf, top),
                                       {kCx + torsoHalf(870) + l.ease, 870},
                                       {kCx + torsoHalf(905) + l.ease, 905},
                                       {kCx + torsoHalf(950) + l.ease, 950},
                                       {kCx, 1000}});
    // The legs begin at 905, well above the pelvis piece's lowest point at 1000. This overlap lets
    // the union close without a gap at the crotch.
    std::vector<P> legR = body::legPart(905, l.hemY, legEase, l.flare, true);
    garment = unite({blob(pelvis), blob(legR), blob(mirrored(legR))});
    paint(cr, garment, k.a, st);
    pattern(cr, garment, l.pattern, role(k, l.patternRole));
    line(cr, {{kCx, top + 40}, {kCx, 985}}, ln, 3.5);
    for (int s : {1, -1}) {
      double hw;
      P kp = body::legAt(1215, &hw);
      // Leg measurements are given for the right side; 2 * kCx - x reflects them, so a centre at
      // kCx + 40 becomes kCx - 40.
      double x = s > 0 ? kp.x : 2 * kCx - kp.x;
      if (l.hemY > 1260) line(cr, {{x - 10 * s, 1200}, {x + 6 * s, 1230}}, k.a.shade, 4);
      if (l.details.count("ripped") && l.hemY > 1260) {
        // The tear isn't a hole in the cloth: skin colour is painted over the trousers, and three
        // threads at 1172, 1180 and 1188 cross it. The hem test keeps it off legs that end above
        // the knee.
        paint(cr, ellipse(x, 1180, hw * 0.55, 16), kSkin, {3, 0, 0, 0, true});
        for (int i = -1; i <= 1; ++i) line(cr, {{x - hw * 0.5, 1180 + i * 8.0}, {x + hw * 0.5, 1180 + i * 8.0}}, k.b.base, 3);
      }
      if (l.details.count("cuffs")) {
        double h2;
        P e = body::legAt(l.hemY - 14, &h2);
        double ex = s > 0 ? e.x : 2 * kCx - e.x;
        paint(cr, roundRect(ex - h2 - legEase - l.flare - 3, l.hemY - 30, 2 * (h2 + legEase + l.flare + 3), 30, 8), k.a, {4, 5, 0, 0, true});
      }
      if (l.details.count("sidestripe")) {
        std::vector<P> strip;
        // Samples the leg every 60 and stays 6 inside the eased outer edge, so the stripe bends
        // with the leg. Flare isn't included in that offset.
        for (double yy = 880; yy < l.hemY - 4; yy += 60) {
          double h3;
          P c = body::legAt(yy, &h3);
          strip.push_back({(s > 0 ? c.x : 2 * kCx - c.x) + s * (h3 + legEase - 6), yy});
        }
        line(cr, strip, k.b.base, 9);
      }
    }
  }
  // waistband
  Shape band = roundRect(kCx - topHalf - 2, top - 4, 2 * topHalf + 4, 30, 10);
  if (!l.details.count("noband")) {
    paint(cr, band, l.details.count("belt") ? k.c : k.a, {4.5, 5, 0, 0, true});
    if (l.details.count("belt")) paint(cr, roundRect(kCx - 16, top - 6, 32, 34, 6), derive("#F2C45A"), {3.5, 0, 0, 0, true});
    else line(cr, {{kCx - 10, top + 12}, {kCx + 10, top + 12}}, ln, 3);
  }
  if (l.details.count("bow")) bow(cr, kCx + 40, top + 12, 22, k.b);
  if (l.details.count("pockets") && !isSkirt(l))
    for (int s : {1, -1}) line(cr, {{kCx + s * 40, top + 28}, {kCx + s * 60, top + 74}, {kCx + s * (topHalf + 2), top + 86}}, ln, 3.5);
  if (l.details.count("buttons")) buttons(cr, kCx + 30, top + 60, l.hemY - 50, k, 4);
}

// ----- shoes -----

void drawShoes(cairo_t* cr, const json& j, const Colors& k) {
  std::string kind = j.value("kind", "sneaker");
  // A height above zero gives the shoe a shaft up to that height, and zero means a low shoe. The
  // recipe's "top" overrides the kind's default.
  double shaftTop = j.value("top", kind == "boot" ? 1360.0 : kind == "knee" ? 1225.0 : kind == "rain" ? 1300.0 : 0.0);
  Style st{5, 10, 6, 6, true};
  for (int s : {1, -1}) {
    auto side = [&](std::vector<P> pts) { return s > 0 ? pts : mirrored(pts); };
    std::vector<P> foot = body::footRight(kind == "slipper" ? 16 : 5);
    Shape shoe;
    if (shaftTop > 0) {
      // Slimmer than any trouser leg, so tall boots worn under skinny pants leave no bumps.
      std::vector<P> shaft = body::legPart(shaftTop, 1490, 3, 1);
      shoe = unite({blob(side(shaft)), blob(side(foot))});
    } else if (kind == "sandal") {
      shoe = blob(side(body::footRight(3)));
    } else {
      // low shoe: the foot with the upper cut at the instep
      std::vector<P> f = foot;
      // Relies on footRight returning its two upper points first. They are moved to the opening's
      // height and made sharp, which gives the shoe a crisp top edge; changing that order would
      // bend the wrong part of the foot.
      f[0].y = kind == "sneaker" ? 1468 : 1500;
      f[1].y = kind == "sneaker" ? 1470 : 1500;
      f[0].sharp = f[1].sharp = true;
      shoe = blob(side(f));
    }
    if (kind == "sandal") {
      if (thumbPass()) paint(cr, blob(side(body::footRight())), kSkin, {4, 0, 0, 0, true}); // the foot the straps hold
      // sole and straps over the bare foot
      Shape sole = blob(side({S(kCx + 14, 1548), S(kCx + 68, 1540), {kCx + 62, 1562}, {kCx + 20, 1562}}));
      paint(cr, sole, k.b, st);
      for (double yy : {1492.0, 1522.0})
        paint(cr, roundRect(s > 0 ? kCx + 16 : kCx - 64, yy, 48, 12, 6), k.a, {3.5, 0, 0, 0, true});
      paint(cr, roundRect(s > 0 ? kCx + 20 : kCx - 60, 1462, 40, 10, 5), k.a, {3.5, 0, 0, 0, true});
      continue;
    }
    paint(cr, shoe, k.a, st);
    double fx = kCx + s * 40;
    if (kind == "sneaker") {
      paint(cr, blob(side({S(kCx + 14, 1532), S(kCx + 70, 1528), {kCx + 66, 1562}, {kCx + 18, 1562}})), k.b, {4, 0, 0, 0, true});
      for (double yy : {1482.0, 1496.0, 1510.0}) line(cr, {{fx - 12, yy}, {fx + 12, yy + 3}}, k.b.base, 4);
    } else if (kind == "maryjane" || kind == "flat") {
      if (kind == "maryjane") paint(cr, roundRect(fx - 24, 1496, 48, 12, 6), k.a, {3.5, 0, 0, 0, true});
      paint(cr, blob(side({S(kCx + 14, 1548), S(kCx + 68, 1544), {kCx + 62, 1562}, {kCx + 20, 1562}})), k.a, {3.5, 0, 0, 0, true});
      if (kind == "flat") bow(cr, fx, 1510, 12, k.b);
    } else if (kind == "heel") {
      // The heel is 14 wide and centred 16 from the foot's middle towards the body's centre line,
      // which puts it 24 from the centre on both sides.
      paint(cr, roundRect(fx - 7 - s * 16, 1546, 14, 22, 3), k.a, {3.5, 0, 0, 0, true});
      fill(cr, ellipse(fx, 1520, 16, 8), k.a.hi);
    } else if (kind == "boot" || kind == "knee" || kind == "rain") {
      paint(cr, blob(side({S(kCx + 12, 1546), S(kCx + 70, 1540), {kCx + 66, 1566}, {kCx + 16, 1566}})), k.b, {4, 0, 0, 0, true});
      // The gloss stripe sits left of the middle on both boots instead of being mirrored, in
      // keeping with light from the top left.
      if (kind == "rain") fill(cr, roundRect(fx - 20 - s * 6, shaftTop + 30, 8, 90, 4), k.a.hi);
      double hw;
      P c = body::legAt(shaftTop + 14, &hw);
      double cx = s > 0 ? c.x : 2 * kCx - c.x;
      // The cuff takes the leg's width just below the shaft's top and adds 4 each side, enough to
      // cover the edge of the shaft, which is cut with an ease of only 3.
      paint(cr, roundRect(cx - hw - 4, shaftTop - 2, 2 * hw + 8, 24, 8), j.value("cuffRole", "a") == "b" ? k.b : k.a, {4, 4, 0, 0, true});
      if (j.value("laces", false))
        for (double yy = shaftTop + 40; yy < 1480; yy += 22) line(cr, {{cx - 10, yy}, {cx + 10, yy + 6}}, k.b.base, 4);
    } else if (kind == "slipper") {
      fill(cr, ellipse(fx, 1486, 26, 12), k.b.base);
      for (int e : {-1, 1}) paint(cr, circle(fx + e * 16, 1470, 10), k.a, {3.5, 0, 0, 0, true});
      fill(cr, circle(fx - 8, 1508, 3.5), k.a.line);
      fill(cr, circle(fx + 8, 1508, 3.5), k.a.line);
    } else if (kind == "loafer") {
      paint(cr, roundRect(fx - 20, 1494, 40, 14, 5), k.b, {3.5, 0, 0, 0, true});
      paint(cr, blob(side({S(kCx + 14, 1548), S(kCx + 68, 1544), {kCx + 62, 1562}, {kCx + 20, 1562}})), k.b, {3.5, 0, 0, 0, true});
    }
  }
}

// ----- one-pieces -----

void drawOnepiece(cairo_t* cr, const json& j, const Colors& k) {
  // The same recipe object feeds both halves. The bodice is read as an ordinary top, and the lower
  // part is built below as a small recipe for readLegs.
  Cut c = readCut(j);
  std::string lower = j.value("lower", "knee");
  if (j.value("bib", false)) {
    // the overalls come with a little tee of the second colour underneath
    Cut tee;
    // This cut bypasses readCut, so the sleeve's end and flare must be set by hand. Being painted
    // before the trousers, the tee ends up tucked into them at 880.
    tee.neck = "crew", tee.sleeve = "short", tee.hemY = 880, tee.ease = 8, tee.flare = 2;
    tee.sleeveY = 712, tee.sleeveFlare = 4;
    std::vector<Shape> all = sleeves(tee, tee.ease);
    all.push_back(torsoPiece(tee));
    paint(cr, unite(all), k.b, {5, 14, 8, 6, true});
  }
  if (lower == "legs" || lower == "shortlegs") {
    Legs l = readLegs({{"kind", lower == "legs" ? "long" : "shorts"}, {"ease", c.ease}, {"details", json::array({"noband"})},
                       {"pattern", c.pattern}, {"patternColor", c.patternRole}});
    drawLegs(cr, l, k, 800);
  } else {
    // The skirt has its own "skirtDetails" key, since "details" belongs to the bodice. The hem
    // comes from the kind alone, because no "hemY" is passed on.
    Legs l = readLegs({{"kind", lower}, {"details", j.value("skirtDetails", json::array())}, {"pattern", c.pattern},
                       {"patternColor", c.patternRole}, {"ease", c.ease}});
    if (j.contains("hemHalf")) l.hemHalf = j["hemHalf"];
    drawLegs(cr, l, k, 840);
  }
  // Replaces whatever hem the recipe gave, now that the lower part is painted. The bodice goes on
  // top and ends at 870, just below the skirt's waistband, which starts at 836 and ends at 866.
  c.hemY = 870;
  c.flare = 4;
  if (j.value("bib", false)) {
    // overalls: a bib and two straps
    Shape bib = roundRect(kCx - 60, 700, 120, 150, 14);
    paint(cr, bib, k.a, {5, 10, 6, 5, true});
    pattern(cr, bib, c.pattern, role(k, c.patternRole));
    for (int s : {1, -1}) {
      // Each strap is drawn twice along the same path, 24 wide in the outline colour and then 15
      // wide in the base colour. That leaves an outline of 4.5 on either side.
      line(cr, {{kCx + s * 52, 710}, {kCx + s * 62, 650}, {kCx + s * 70, 604}}, k.a.line, 24);
      line(cr, {{kCx + s * 52, 710}, {kCx + s * 62, 650}, {kCx + s * 70, 604}}, k.a.base, 15);
      paint(cr, circle(kCx + s * 50, 716, 8), k.c, {3, 0, 0, 0, true});
    }
    paint(cr, roundRect(kCx - 30, 740, 60, 46, 6), k.a, {3.5, 4, 0, 0, true});
    // Overalls stop here: the tee and bib stand in for the bodice, so neither the top's details
    // nor a sash or apron is drawn.
    return;
  }
  drawTopFront(cr, c, k);
  // the waist seam of the dress
  if (j.value("sash", false)) {
    // The sash runs from 828 to 858, across the waist, and follows the body's width at 840 plus
    // the ease and 2 more each side.
    Shape sash = roundRect(kCx - torsoHalf(840) - c.ease - 2, 828, 2 * (torsoHalf(840) + c.ease + 2), 30, 8);
    paint(cr, sash, k.b, {4.5, 5, 0, 0, true});
    if (c.details.count("sashbow") || true) bow(cr, kCx + 50, 842, 20, k.b);
  }
  // The key's presence is enough: its value is never read, so even "apron": false draws one.
  if (j.contains("apron")) {
    Shape apron = blob(symmetric({{kCx, 850}, S(kCx + 70, 850), {kCx + 86, 1000}, S(kCx + 90, 1120), {kCx, 1130}}));
    paint(cr, apron, k.b, {4.5, 8, 0, 0, true});
    // Nine circles, 21 apart from kCx - 84 to kCx + 84, trim the apron's lower edge.
    for (double xx = kCx - 84; xx < kCx + 90; xx += 21) paint(cr, circle(xx, 1126, 10), k.b, {3, 0, 0, 0, true});
  }
  if (j.contains("ears")) { // a mascot hood's ears are drawn as accessories of the hood (back layer)
  }
}

} // namespace

// Registers a draw callback for each item in the recipes; a missing "items" list counts as empty.
// The callbacks capture their data by value, because the loop variables are gone once an iteration
// ends.
void addClothes(Gen& g, const Recipes& r) {
  for (auto& it : r.top.value("items", json::array())) {
    // Tops and pants are parsed here, once, so a bad value such as an unknown hem name throws
    // while items are being added. One-pieces and shoes keep their JSON and read it each time they
    // are drawn.
    Cut c = readCut(it);
    std::string back = it.value("back", "");
    addItem(
        g, "top", it, [c](cairo_t* cr, const Colors& k) { drawTopFront(cr, c, k); },
        back.empty() ? ItemDraw{} : ItemDraw{[back](cairo_t* cr, const Colors& k) { drawTopBack(cr, back, k); }});
  }
  for (auto& it : r.pants.value("items", json::array())) {
    Legs l = readLegs(it);
    addItem(g, "pants", it, [l](cairo_t* cr, const Colors& k) { drawLegs(cr, l, k); });
  }
  for (auto& it : r.onepiece.value("items", json::array())) {
    json j = it;
    addItem(g, "onepiece", it, [j](cairo_t* cr, const Colors& k) { drawOnepiece(cr, j, k); });
  }
  for (auto& it : r.shoes.value("items", json::array())) {
    json j = it;
    addItem(g, "shoes", it, [j](cairo_t* cr, const Colors& k) { drawShoes(cr, j, k); });
  }
}

} // namespace art
