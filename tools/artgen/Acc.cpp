// Accessories: A neck, B bags, C wrists and hands, D ears and bows, E waist, F face and head,
// G wings, tails and held things. Wings and tails are cut where the body stands in front of them.
#include "Recipe.hpp"

namespace art {

namespace {

// Offsets of the ear lobe from the figure's centre line and top edge of the frame's coordinates.
// Both sides use the same kEarX with the sign flipped, so the right lobe sits at kCx + 188 and the
// left one at kCx - 188.
constexpr double kEarX = 188, kEarY = 410;
// Two shared styles: kAcc is used mainly for large pieces and kSmall for beads, bows and trims.
// The values are positional, so a new field in the middle of Style would silently shift their
// meaning here and in the inline styles further down.
const Style kAcc{4.5, 7, 5, 5, true};
const Style kSmall{3.5, 3, 3, 0, true};

// Gives a single colour, which is what line, fill and stroke take. Where paint needs a whole
// palette, the callers wrap it as derive(gold()).
Rgb gold() { return hex("#F2C45A"); }

// A thing held in one hand: drawn with its handle at `handle` (its own drawing's grip point),
// moved so that point lands in the hand, then the fingers closing over the handle so the hand
// holds it instead of hiding behind it.
void held(cairo_t* cr, int side, P handle, const std::function<void()>& draw) {
  // The shift is grip minus handle, so whatever is drawn at the handle point ends up exactly on
  // the grip. With a grip at (kCx + 197, 967) and a handle at (kCx + 156, 968), the drawing moves
  // 41 right and 1 up.
  const P g = body::grip(side);
  cairo_save(cr);
  cairo_translate(cr, g.x - handle.x, g.y - handle.y);
  draw();
  cairo_restore(cr);
  // Drawn after cairo_restore because the fist belongs at the body's own coordinates; inside the
  // saved state it would be moved along with the thing. Thumbnails show the thing without a hand.
  if (!thumbPass()) body::drawFist(cr, side);
}

// A band round the arm at height y, across the arm's axis, `grow` wider than the arm each side.
Shape aroundArm(double yy, int side, double grow, double h, double r) {
  // armAt writes the arm's half width at this height into hw. The rectangle is centred on the
  // origin of the arm's frame, so place puts its middle on the arm's axis and tilts it with the
  // arm. With hw 20 and grow 5 it runs from -25 to 25, 50 wide.
  double hw;
  body::armAt(yy, &hw);
  return body::armFrame(yy, side).place(roundRect(-hw - grow, -h / 2, 2 * (hw + grow), h, r));
}

// The soft shadow a brim casts on the fringe and forehead under it: without it the hair under a
// hat reads as loose tufts. Drawn first, so the brim covers its top edge.
void brimShadow(cairo_t* cr, const Pal& p, double yMid, double ySide) {
  // A thumbnail shows the hat with no hair under it to be shaded, so the shadow is left out there.
  if (thumbPass()) return;
  Rgb c = p.line;
  c.a = 0.28;
  // yMid and ySide are roughly the heights of the brim's lower edge at the centre and at the
  // sides. The shape starts 12 above them, to be hidden by the brim, and ends 26 and 22 below. For
  // the beret (150, 168) it covers 138 to 176 in the middle and 156 to 190 at the sides.
  fill(cr, blob({S(kCx - 200, ySide - 12), {kCx, yMid - 12}, S(kCx + 200, ySide - 12), {kCx + 194, ySide + 22},
                 {kCx, yMid + 26}, {kCx - 194, ySide + 22}}),
       c);
}

void chain(cairo_t* cr, const std::vector<P>& pts, Rgb c, double w) {
  // The darker line goes first and is 3 wider, so the second line leaves a rim of 1.5 on each side
  // as an outline. Swapping the two would bury the chain's own colour.
  line(cr, pts, mix(c, hex("#5A3A2A"), 0.45), w + 3);
  line(cr, pts, c, w);
}

// Earrings hang from a lobe of their own (the ear under short hair is the same shape), so a drop
// never dangles from thin air below a side lock.
void earPair(cairo_t* cr, const std::function<void(double x, double y)>& f) {
  // The callback runs once per side with the absolute position of that ear, and nothing is
  // mirrored for it. An earring that is not symmetric would therefore face the same way on both
  // ears.
  for (int s : {1, -1}) {
    const double x = kCx + s * kEarX;
    if (!thumbPass()) paint(cr, ellipse(x, kEarY - 14, 13, 18), kSkin, {4, 3, 0, 0, true});
    // The hook point is y 404, 8 below the lobe's centre at 396 and 10 above its lower edge at
    // 414, so studs and drops start on the lobe. It stays the same in thumbnails, where the lobe
    // itself is skipped.
    f(x, kEarY - 6);
  }
}

void glasses(cairo_t* cr, const std::string& shape, const Colors& k, bool tinted) {
  for (int s : {1, -1}) {
    double x = kCx + s * 80, yy = 352;
    // The lens is kept as a callable because it is traced three times: once for the glass and
    // twice for the frame. Its lambdas copy x and yy, which differ per side. Only the cat shape
    // uses s, so that its raised corner points outwards on both sides; the other shapes are
    // symmetric.
    Shape lens;
    if (shape == "heart") lens = [=](cairo_t* c) { heart(c, x, yy, 52); };
    else if (shape == "star") lens = [=](cairo_t* c) { star(c, x, yy, 62, 0.55); };
    else if (shape == "cat") lens = blob({S(x - s * 56, yy - 30), S(x + s * 66, yy - 46), {x + s * 50, yy + 30}, {x - s * 40, yy + 34}});
    else lens = ellipse(x, yy, 56, 50);
    // Clear glasses use nearly transparent white so that the eyes stay visible, while shades take
    // their own colour at 82% opacity. The glass is filled before the frame so the strokes cover
    // its edge; the 13 and 8 widths leave an outline of 2.5 on either side of the frame.
    Rgb glass = tinted ? k.b.base : hex("#FFFFFF");
    glass.a = tinted ? 0.82 : 0.22;
    fill(cr, lens, glass);
    stroke(cr, lens, k.a.line, 13);
    stroke(cr, lens, k.a.base, 8);
    // The offset is not multiplied by s, so both lenses shine at their upper left, as under one
    // light.
    fill(cr, ellipse(x - 18, yy - 18, 12, 8), Rgb{1, 1, 1, 0.7});
    line(cr, {{x + s * 56, yy - 10}, {x + s * 110, yy - 18}}, k.a.base, 7);
  }
  // Drawn once, after both lenses. Its ends at 26 from the centre just overlap the round lenses,
  // whose inner edges lie at 80 - 56 = 24.
  line(cr, {{kCx - 26, 346}, {kCx, 336}, {kCx + 26, 346}}, k.a.base, 7);
}

void ears(cairo_t* cr, const std::string& kind, const Colors& k) {
  // Multiplying each horizontal offset by s mirrors the ear, so positive offsets point away from
  // the head on both sides. A kind other than cat, bunny or bear falls through to the horns.
  for (int s : {1, -1}) {
    double x = kCx + s * 120, yy = 40;
    Shape e, in;
    if (kind == "cat") {
      e = blob({S(x - s * 56, yy + 40), S(x + s * 10, yy - 74), S(x + s * 62, yy + 30)});
      in = blob({S(x - s * 34, yy + 30), S(x + s * 8, yy - 40), S(x + s * 40, yy + 24)});
    } else if (kind == "bunny") {
      e = ellipse(x - s * 10, yy - 80, 34, 96);
      in = ellipse(x - s * 10, yy - 76, 16, 70);
    } else if (kind == "bear") {
      e = circle(x + s * 26, yy - 6, 46);
      in = circle(x + s * 26, yy - 4, 24);
    } else { // devil horns
      e = blob({S(x - s * 30, yy + 40), {x + s * 10, yy - 20}, S(x + s * 26, yy - 70), {x + s * 34, yy + 10}, S(x + s * 30, yy + 40)});
    }
    paint(cr, e, k.a, kAcc);
    // Horns leave the inner shape unset, and calling an empty shape would fail, hence the test.
    if (in) fill(cr, in, k.b.base);
  }
  // The band comes after both ears so that it runs across them and looks like what they are fixed
  // to. Horns have no band.
  if (kind != "horns") line(cr, {{kCx - 190, 120}, {kCx - 110, 44}, {kCx, 22}, {kCx + 110, 44}, {kCx + 190, 120}}, k.a.base, 12);
}

void wings(cairo_t* cr, const std::string& kind, const Colors& k) {
  // drawn whole, then the body (and a margin for clothes) is cut away so they pass behind it
  cairo_push_group(cr);
  // Everything up to the pop is drawn into a temporary group, so the cut below removes only wing
  // paint and leaves alone what is already on the canvas.
  for (int s : {1, -1}) {
    // The outlines are written for the side to the right of kCx and reflected for the other one.
    // The fairy ellipses do not pass through here; they apply s themselves.
    auto side = [&](std::vector<P> pts) {
      if (s < 0) return mirrored(pts);
      return pts;
    };
    if (kind == "angel") {
      for (int i = 0; i < 3; ++i) {
        // Three feathers, each lower and shorter than the one before: they start at y 600, 680 and
        // 760 with lengths 400, 320 and 240. Their tips lie at kCx + 460, 380 and 300, and each
        // later feather overlaps the one above it.
        double yy = 600 + i * 80, len = 400 - i * 80;
        paint(cr, blob(side({S(kCx + 60, yy), {kCx + 60 + len * 0.55, yy - 170 + i * 40}, S(kCx + 60 + len, yy - 150 + i * 50), {kCx + 60 + len * 0.75, yy + 40}, S(kCx + 60, yy + 90)})), k.a, kAcc);
      }
    } else if (kind == "bat") {
      paint(cr, blob(side({S(kCx + 60, 620), S(kCx + 400, 480), {kCx + 360, 610}, S(kCx + 390, 740), {kCx + 300, 720}, S(kCx + 280, 840), {kCx + 190, 790}, S(kCx + 80, 840)})), k.a, kAcc);
    } else { // fairy
      Rgb c = k.a.base;
      c.a = 0.75;
      // Works on a copy of the palette, so only the fill turns translucent and the outline keeps
      // its full strength.
      Pal p = k.a;
      p.base = c;
      paint(cr, ellipse(kCx + s * 240, 560, 190, 110), p, {4.5, 0, 0, 0, true});
      paint(cr, ellipse(kCx + s * 200, 770, 130, 75), p, {4.5, 0, 0, 0, true});
      fill(cr, ellipse(kCx + s * 270, 545, 80, 36), Rgb{1, 1, 1, 0.45});
    }
  }
  // DEST_OUT erases the group wherever the source is opaque, so only the alpha of the fill matters
  // and not its black. The operator must be set before the pop: popping restores the state saved
  // by the push, and the final paint then composites normally.
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  fill(cr, body::silhouette(26, !thumbPass()), hex("#000000"));
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
}

void tail(cairo_t* cr, const std::string& kind, const Colors& k) {
  cairo_push_group(cr);
  if (kind == "cat") {
    // The same path is stroked at 40 and then at 30, which leaves an outline of 5 on each side.
    // Both point lists must be changed together. The tip is painted last to cover the round end.
    line(cr, {{kCx + 40, 930}, {kCx + 200, 1000}, {kCx + 250, 880}, {kCx + 220, 780}}, k.a.line, 40);
    line(cr, {{kCx + 40, 930}, {kCx + 200, 1000}, {kCx + 250, 880}, {kCx + 220, 780}}, k.a.base, 30);
    paint(cr, circle(kCx + 220, 782, 16), k.b, kSmall);
  } else {
    paint(cr, blob({S(kCx + 40, 900), {kCx + 200, 860}, {kCx + 300, 720}, S(kCx + 330, 600), {kCx + 340, 760}, {kCx + 260, 960}, {kCx + 120, 1010}}), k.a, kAcc);
    fill(cr, blob({S(kCx + 300, 680), S(kCx + 330, 600), {kCx + 336, 700}}), k.b.base);
  }
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  // The same cut as for the wings, with a margin of 24 instead of 26. It hides the root of the
  // tail, which is drawn close to the centre line, so the tail seems to come from behind the body.
  fill(cr, body::silhouette(24, !thumbPass()), hex("#000000"));
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
}

// One long chain picks the drawing by kind alone; the item's category is not consulted, and the
// section headings only group the branches. Within a branch, later calls cover earlier ones, so
// the order of the calls is the layering.
void drawAcc(cairo_t* cr, const std::string& kind, const Colors& k) {
  // Held things are drawn round a handle at (hx, gy) or (lhx, gy) and moved into the hand.
  const double hx = kCx + 156, lhx = kCx - 156, gy = 968;
  // These are drawing positions, not the real hands: held computes the shift from them to the
  // grip. Moving one of these points without moving the drawings would make the things slip in the
  // hand.
  const P rh{hx, gy}, lh{lhx, gy};
  // ---- A: neck ----
  if (kind == "pendant" || kind == "starpendant") {
    chain(cr, {{kCx - 56, 596}, {kCx - 30, 660}, {kCx, 676}, {kCx + 30, 660}, {kCx + 56, 596}}, gold(), 3.5);
    if (kind == "pendant") paint(cr, [](cairo_t* c) { heart(c, kCx, 694, 20); }, k.a, kSmall);
    else paint(cr, [](cairo_t* c) { star(c, kCx, 700, 26); }, k.a, kSmall);
  } else if (kind == "pearls") {
    // Fifteen pearls from 0.1 to 0.9 of a half turn. As y grows downwards, the positive sine makes
    // the string hang: the first pearl is near (kCx + 61, 617) and the middle one, i = 7, at (kCx,
    // 656).
    for (int i = 0; i <= 14; ++i) {
      double a = M_PI * (0.1 + 0.8 * i / 14.0);
      paint(cr, circle(kCx + std::cos(a) * 64, 600 + std::sin(a) * 56, 8), k.a, {3, 2, 2, 0, true});
    }
  } else if (kind == "choker") {
    paint(cr, roundRect(kCx - 38, 548, 76, 16, 8), k.a, kSmall);
    paint(cr, [](cairo_t* c) { heart(c, kCx, 574, 11); }, k.b, kSmall);
  } else if (kind == "scarf") {
    paint(cr, blob({{kCx - 90, 590}, {kCx, 560}, {kCx + 90, 590}, {kCx + 96, 630}, {kCx, 650}, {kCx - 96, 630}}), k.a, kAcc);
    paint(cr, blob({S(kCx + 30, 620), S(kCx + 80, 620), S(kCx + 90, 780), S(kCx + 40, 790)}), k.a, kAcc);
    // The fringe hangs from the scarf's lower edge. The steps of 10 give five threads, at offsets
    // 44, 54, 64, 74 and 84.
    for (double xx = kCx + 44; xx <= kCx + 86; xx += 10) line(cr, {{xx, 790}, {xx + 2, 812}}, k.a.base, 5);
    pattern(cr, blob({S(kCx + 30, 620), S(kCx + 80, 620), S(kCx + 90, 780), S(kCx + 40, 790)}), "stripes", k.b.base, 0.8);
  } else if (kind == "bowtie") {
    Shape l = blob({S(kCx, 612), {kCx - 40, 590}, S(kCx - 44, 640)}), r = blob({S(kCx, 612), S(kCx + 44, 640), {kCx + 40, 590}});
    paint(cr, l, k.a, kSmall);
    paint(cr, r, k.a, kSmall);
    paint(cr, roundRect(kCx - 10, 602, 20, 22, 6), k.a, kSmall);
  } else if (kind == "neckribbon") {
    paint(cr, roundRect(kCx - 40, 582, 80, 14, 7), k.a, kSmall);
    // The comma joins both paints into the one statement of the loop, so each side gets a loop and
    // a tail. The knot follows the loop in order to cover the point where they meet.
    for (int s : {1, -1})
      paint(cr, blob({S(kCx, 600), {kCx + s * 44, 576}, S(kCx + s * 48, 624)}), k.a, kSmall),
          paint(cr, blob({S(kCx + s * 2, 604), S(kCx + s * 30, 676), S(kCx + s * 14, 680)}), k.a, kSmall);
    paint(cr, circle(kCx, 600, 11), k.a, kSmall);
  } else if (kind == "lei") {
    // Thirteen flowers on a hanging arc, with the middle one at (kCx, 680). Odd and even flowers
    // take different palettes, so both ends and the middle match. The golden centre is filled
    // after its five petals, or they would cover it.
    for (int i = 0; i <= 12; ++i) {
      double a = M_PI * (0.05 + 0.9 * i / 12.0);
      Pal p = i % 2 ? k.a : k.b;
      for (int q = 0; q < 5; ++q) {
        double aa = q * 2 * M_PI / 5;
        paint(cr, circle(kCx + std::cos(a) * 80 + std::cos(aa) * 8, 600 + std::sin(a) * 80 + std::sin(aa) * 8, 8), p, {2.5, 0, 0, 0, true});
      }
      fill(cr, circle(kCx + std::cos(a) * 80, 600 + std::sin(a) * 80, 4), gold());
    }
  } else if (kind == "bandana") {
    paint(cr, blob({S(kCx - 70, 590), S(kCx + 70, 590), S(kCx, 690)}), k.a, kAcc);
    pattern(cr, blob({S(kCx - 70, 590), S(kCx + 70, 590), S(kCx, 690)}), "dots", k.b.base, 0.6);
  }
  // ---- B: bags ----
  else if (kind == "shoulderbag" || kind == "pochette") {
    // across the body to the left hip, the bag between the hip and the hanging arm
    line(cr, {{kCx + 70, 606}, {kCx, 760}, {kCx - 96, 905}}, k.a.line, 14);
    line(cr, {{kCx + 70, 606}, {kCx, 760}, {kCx - 96, 905}}, k.a.base, 8);
    Shape b = kind == "pochette" ? Shape([](cairo_t* c) { star(c, kCx - 104, 940, 54, 0.55); })
                                 : roundRect(kCx - 164, 890, 120, 96, 22);
    // Painted after the strap, whose end at y 905 disappears behind the bag; the rectangular one
    // starts at 890.
    paint(cr, b, k.a, kAcc);
    if (kind != "pochette") {
      paint(cr, blob({S(kCx - 164, 900), S(kCx - 44, 900), {kCx - 104, 948}}), k.b, kSmall);
      paint(cr, circle(kCx - 104, 944, 8), derive(gold()), kSmall);
    }
  } else if (kind == "tote") {
    held(cr, 1, rh, [&] {
      // The strap peaks at y 955, just above the handle point at 968, so the fist closes over it.
      // Its lower ends at 1012 are hidden by the bag, whose top edge is at 1006.
      line(cr, {{hx - 30, 1012}, {hx, 955}, {hx + 30, 1012}}, k.a.line, 10);
      line(cr, {{hx - 30, 1012}, {hx, 955}, {hx + 30, 1012}}, k.a.base, 6);
      Shape b = blob({S(hx - 60, 1006), S(hx + 60, 1006), S(hx + 74, 1160), S(hx - 74, 1160)});
      paint(cr, b, k.a, kAcc);
      paint(cr, [&](cairo_t* c) { heart(c, hx, 1080, 24); }, k.b, kSmall);
    });
  } else if (kind == "heartbag") {
    held(cr, 1, rh, [&] {
      line(cr, {{hx, 960}, {hx + 2, 1020}}, k.a.line, 6);
      paint(cr, [&](cairo_t* c) { heart(c, hx + 2, 1070, 52); }, k.a, kAcc);
      paint(cr, circle(hx + 2, 1050, 8), derive(gold()), kSmall);
    });
  } else if (kind == "backpack") {
    // Seen from the front, a backpack is only its two straps, each with a buckle centred on it.
    for (int s : {1, -1}) {
      line(cr, {{kCx + s * 74, 612}, {kCx + s * 86, 760}, {kCx + s * 92, 880}}, k.a.line, 26);
      line(cr, {{kCx + s * 74, 612}, {kCx + s * 86, 760}, {kCx + s * 92, 880}}, k.a.base, 19);
      paint(cr, roundRect(kCx + s * 86 - 12, 760, 24, 18, 5), k.b, kSmall);
    }
  } else if (kind == "clutch") {
    // tucked in the hand, its flap to the front
    held(cr, -1, lh, [&] {
      paint(cr, roundRect(lhx - 62, 940, 110, 64, 14), k.a, kAcc);
      paint(cr, blob({S(lhx - 62, 946), S(lhx + 48, 946), {lhx - 7, 980}}), k.b, kSmall);
    });
  } else if (kind == "bunnybag") {
    line(cr, {{kCx + 70, 606}, {kCx - 96, 905}}, k.a.line, 10);
    line(cr, {{kCx + 70, 606}, {kCx - 96, 905}}, k.b.base, 6);
    // The ears reach down to y 904 and the head starts at 870, so painting the head afterwards
    // hides their lower ends.
    for (int s : {1, -1}) paint(cr, ellipse(kCx - 104 + s * 26, 860, 16, 44), k.a, kSmall);
    paint(cr, circle(kCx - 104, 930, 60), k.a, kAcc);
    fill(cr, circle(kCx - 124, 924, 6), kInk.base);
    fill(cr, circle(kCx - 84, 924, 6), kInk.base);
    fill(cr, ellipse(kCx - 104, 944, 10, 6), hex("#FF9AAE"));
  } else if (kind == "basket") {
    // The handle point is y 940 instead of the usual 968, near the top of the arched handle, so
    // the whole basket hangs 28 lower than it would with rh.
    held(cr, 1, {hx, 940}, [&] {
      Shape b = blob({S(hx - 66, 1000), S(hx + 66, 1000), {hx + 56, 1090}, {hx - 56, 1090}});
      // A full ellipse is stroked, and the basket painted after it hides the lower part, leaving
      // an arch. The flowers come last so that they sit over the rim.
      stroke(cr, ellipse(hx, 990, 54, 60), k.a.line, 12);
      stroke(cr, ellipse(hx, 990, 54, 60), k.a.base, 7);
      paint(cr, b, k.a, kAcc);
      pattern(cr, b, "check", k.a.shade, 0.5);
      for (int i = -1; i <= 1; ++i) paint(cr, circle(hx + i * 30, 998, 16), i == 0 ? k.b : k.c, kSmall);
    });
  }
  // ---- C: wrists and hands ----
  else if (kind == "bangles") {
    for (int s : {1, -1})
      for (int i = 0; i < 2; ++i) {
        // The half width is read again for each bangle because the arm changes with height: the
        // two sit at y 908 and 892. armAt takes no side, so one width serves both arms, and
        // armFrame supplies the position and tilt.
        double hw, yy = 908 - i * 16;
        body::armAt(yy, &hw);
        Shape b = body::armFrame(yy, s).place(ellipse(0, 0, hw + 6, 7));
        stroke(cr, b, k.a.line, 9);
        stroke(cr, b, i ? k.b.base : k.a.base, 5);
      }
  } else if (kind == "watch") {
    const body::Frame f = body::armFrame(902, -1);
    paint(cr, aroundArm(902, -1, 5, 18, 6), k.a, kSmall);
    paint(cr, f.place(circle(0, 0, 16)), k.b, kSmall);
    // The hands go through the arm's frame, so they turn with the watch. Their ends, 10 and about
    // 7 from the centre, stay inside the face of radius 16.
    line(cr, {f.at(0, 0), f.at(0, -10)}, kInk.base, 2.5);
    line(cr, {f.at(0, 0), f.at(-7, 2)}, kInk.base, 2.5);
  } else if (kind == "scrunchie" || kind == "pearlbracelet" || kind == "charm") {
    for (int s : {1, -1}) {
      // The charm bracelet is worn on one wrist only; the scrunchie and the pearls go on both.
      if (kind == "charm" && s < 0) continue;
      double hw;
      body::armAt(904, &hw);
      const body::Frame f = body::armFrame(904, s);
      if (kind == "scrunchie")
        for (int i = -3; i <= 3; ++i) {
          // Seven puffs spread from -(hw + 4) to hw + 4. In C++ a negative odd i gives -1 for i %
          // 2, so the odd puffs on one side shift by -3 and those on the other by +3, while the
          // even ones stay on the axis.
          P c = f.at(i * (hw + 4) / 3.0, (i % 2) * 3);
          paint(cr, circle(c.x, c.y, 10), k.a, {3, 0, 0, 0, true});
        }
      else if (kind == "pearlbracelet")
        for (int i = -3; i <= 3; ++i) {
          // Dividing by 3.2 rather than 3 pulls the end pearls slightly inwards. The second
          // coordinate falls from 2 in the middle to -2.5 at the ends, which bends the row round
          // the wrist.
          P c = f.at(i * (hw + 2) / 3.2, 2 - std::abs(i) * 1.5);
          paint(cr, circle(c.x, c.y, 6.5), k.a, {2.5, 0, 2, 0, true});
        }
      else {
        chain(cr, f.pts({{-hw - 2, -6}, {0, 4}, {hw + 2, -6}}), gold(), 3);
        // Only the positions are taken through the arm's frame. The heart and star are drawn at
        // those points without its rotation, so they hang upright even where the arm is tilted.
        P h = f.at(-6, 22), st = f.at(10, 20);
        paint(cr, [&](cairo_t* c) { heart(c, h.x, h.y, 9); }, k.a, kSmall);
        paint(cr, [&](cairo_t* c) { star(c, st.x, st.y, 10); }, k.b, kSmall);
      }
    }
  } else if (kind == "gloves" || kind == "mittens") {
    for (int s : {1, -1}) {
      const body::Frame f = body::handFrame(s);
      const bool mitten = kind == "mittens";
      // The outline is given in the hand's own coordinates and moved by the frame, so one outline
      // serves both hands. The mitten flag must match in handLocal and creasesLocal, or the finger
      // lines would not fit the shape.
      Shape g = blob(f.pts(body::handLocal(4, mitten)));
      paint(cr, g, k.a, kSmall);
      if (!mitten) pattern(cr, g, "dots", k.b.base, 0.5);
      for (auto& l : body::creasesLocal(mitten)) line(cr, f.pts(l), k.a.line, 3);
      // the cuff over the top of the glove closes the wrist
      std::vector<P> cuff = body::armPart(880, 926, 5);
      // armPart takes no side, so its points are used as they are for the positive side and
      // mirrored for the other. The mitten's band at 906 lies within this cuff, which covers 880
      // to 926.
      paint(cr, blob(s > 0 ? cuff : mirrored(cuff)), k.a, kSmall);
      if (mitten) fill(cr, aroundArm(906, s, 3, 16, 6), k.b.base);
    }
  } else if (kind == "armwarmers") {
    for (int s : {1, -1}) {
      std::vector<P> w = body::armPart(820, 930, 7, 3);
      Shape g = blob(s > 0 ? w : mirrored(w));
      paint(cr, g, k.a, kAcc);
      pattern(cr, g, "knit", k.a.shade, 0.8);
    }
  }
  // ---- D: ears and bows ----
  else if (kind == "studs") {
    earPair(cr, [&](double x, double yy) { paint(cr, circle(x, yy, 9), k.a, kSmall); });
  } else if (kind == "hoops") {
    earPair(cr, [&](double x, double yy) {
      // The centre is 18 below the hook and the radius 20, so the top of the ring lies 2 above the
      // hook and seems to pass through the lobe.
      stroke(cr, circle(x, yy + 18, 20), k.a.line, 9);
      stroke(cr, circle(x, yy + 18, 20), k.a.base, 5);
    });
  } else if (kind == "hearts" || kind == "stardrops" || kind == "cherries" || kind == "tassels") {
    earPair(cr, [&](double x, double yy) {
      // These four kinds share the stud and the short chain, and only the drop below differs. The
      // drop comes last so that it covers the chain's lower end.
      paint(cr, circle(x, yy, 6), derive(gold()), {2.5, 0, 0, 0, true});
      chain(cr, {{x, yy + 4}, {x, yy + 18}}, gold(), 3);
      if (kind == "hearts") paint(cr, [&](cairo_t* c) { heart(c, x, yy + 32, 16); }, k.a, kSmall);
      else if (kind == "stardrops") paint(cr, [&](cairo_t* c) { star(c, x, yy + 34, 18); }, k.a, kSmall);
      else if (kind == "cherries") {
        line(cr, {{x, yy + 10}, {x - 10, yy + 40}}, derive("forest").base, 3);
        line(cr, {{x, yy + 10}, {x + 10, yy + 42}}, derive("forest").base, 3);
        paint(cr, circle(x - 10, yy + 46, 10), k.a, kSmall);
        paint(cr, circle(x + 10, yy + 48, 10), k.a, kSmall);
      } else paint(cr, blob({S(x, yy + 24), {x + 12, yy + 50}, S(x + 8, yy + 80), S(x - 8, yy + 80), {x - 12, yy + 50}}), k.a, kSmall);
    });
  } else if (kind == "bigbow") {
    for (int s : {1, -1}) paint(cr, blob({S(kCx + s * 10, 40), {kCx + s * 150, -60}, {kCx + s * 170, 60}}), k.a, kAcc);
    paint(cr, circle(kCx, 38, 26), k.a, kAcc);
  } else if (kind == "flower") {
    for (int i = 0; i < 5; ++i) {
      // Subtracting a quarter turn puts the first of the five petals straight up. The flower sits
      // on one side of the head only.
      double a = i * 2 * M_PI / 5 - M_PI / 2;
      paint(cr, circle(kCx + 206 + std::cos(a) * 26, 170 + std::sin(a) * 26, 22), k.a, kSmall);
    }
    paint(cr, circle(kCx + 206, 170, 14), derive(gold()), kSmall);
  } else if (kind == "sidebows") {
    for (int s : {1, -1}) {
      double x = kCx + s * 214, yy = 190;
      paint(cr, blob({S(x, yy), {x + 50, yy - 40}, {x + 52, yy + 30}}), k.a, kSmall);
      paint(cr, blob({S(x, yy), {x - 52, yy + 30}, {x - 50, yy - 40}}), k.a, kSmall);
      paint(cr, circle(x, yy, 12), k.a, kSmall);
    }
  }
  // ---- E: waist ----
  else if (kind == "belt" || kind == "starbelt") {
    // The width is measured at y 840, the middle of the band from 828 to 852, plus 14 on each side
    // to clear the clothes. The other waist pieces likewise measure the torso at or near their own
    // height; a piece moved up or down needs its measuring height moved too.
    double hw = body::torsoHalf(840) + 14;
    paint(cr, roundRect(kCx - hw, 828, 2 * hw, 24, 8), k.a, kSmall);
    if (kind == "belt") {
      stroke(cr, roundRect(kCx - 16, 824, 32, 32, 6), gold(), 5);
    } else paint(cr, [](cairo_t* c) { star(c, kCx, 840, 26); }, derive(gold()), kSmall);
  } else if (kind == "chainbelt" || kind == "heartchain") {
    double hw = body::torsoHalf(880) + 18;
    chain(cr, {{kCx - hw, 860}, {kCx, 900}, {kCx + hw, 860}}, kind == "chainbelt" ? gold() : k.a.base, 5);
    if (kind == "heartchain")
      for (int i = -2; i <= 2; ++i) paint(cr, [&](cairo_t* c) { heart(c, kCx + i * 34, 894 - std::abs(i) * 8, 10); }, k.b, kSmall);
  } else if (kind == "sash") {
    double hw = body::torsoHalf(840) + 16;
    paint(cr, roundRect(kCx - hw, 820, 2 * hw, 40, 10), k.a, kSmall);
    for (int s : {1, -1}) paint(cr, blob({S(kCx - 40 + s * 6, 846), S(kCx - 40 + s * 40, 960), S(kCx - 40 + s * 14, 970)}), k.a, kSmall);
    for (int s : {1, -1}) paint(cr, blob({S(kCx - 40, 840), {kCx - 40 + s * 50, 810}, {kCx - 40 + s * 52, 870}}), k.a, kSmall);
    paint(cr, circle(kCx - 40, 840, 13), k.a, kSmall);
  } else if (kind == "fannypack") {
    double hw = body::torsoHalf(860) + 16;
    paint(cr, roundRect(kCx - hw, 850, 2 * hw, 16, 6), k.b, kSmall);
    paint(cr, roundRect(kCx - 60, 836, 120, 70, 26), k.a, kAcc);
    line(cr, {{kCx - 48, 856}, {kCx + 48, 856}}, k.a.line, 3);
  } else if (kind == "corset") {
    // Top and bottom are measured separately so that the corset narrows and widens with the torso.
    double t = body::torsoHalf(800) + 16, b = body::torsoHalf(880) + 16;
    Shape c = blob({S(kCx - t, 770), S(kCx + t, 770), S(kCx + b, 880), S(kCx - b, 880)});
    paint(cr, c, k.a, kAcc);
    // Five slanted laces, starting at y 784, 802, 820, 838 and 856. The last ends at 866, inside
    // the lower edge at 880.
    for (double yy = 784; yy < 870; yy += 18) line(cr, {{kCx - 12, yy}, {kCx + 12, yy + 10}}, k.b.base, 3);
  }
  // ---- F: face and head ----
  else if (kind == "roundglasses") glasses(cr, "round", k, false);
  else if (kind == "heartshades") glasses(cr, "heart", k, true);
  else if (kind == "starshades") glasses(cr, "star", k, true);
  else if (kind == "catshades") glasses(cr, "cat", k, true);
  else if (kind == "mask") {
    Shape m = blob({S(kCx - 150, 410), {kCx, 396}, S(kCx + 150, 410), {kCx + 130, 500}, {kCx, 528}, {kCx - 130, 500}});
    paint(cr, m, k.a, kAcc);
    for (double yy : {436.0, 462.0}) line(cr, {{kCx - 80, yy}, {kCx + 80, yy}}, k.a.shade, 4);
    for (int s : {1, -1}) line(cr, {{kCx + s * 150, 412}, {kCx + s * 190, 390}}, k.a.base, 5);
  } else if (kind == "stickers") {
    // on the cheeks, inside the side locks of long hair
    for (int s : {1, -1}) paint(cr, [&](cairo_t* c) { heart(c, kCx + s * 100, 436, 16); }, k.a, kSmall);
    paint(cr, [](cairo_t* c) { star(c, kCx + 118, 400, 12); }, k.b, kSmall);
  } else if (kind == "facestars") {
    for (auto [x, yy, r] : std::vector<std::tuple<double, double, double>>{{-112, 424, 14}, {-94, 452, 9}, {112, 422, 12}}) {
      double sx = kCx + x, sy = yy, sr = r;  // lambdas capture plain variables, not bindings
      paint(cr, [&](cairo_t* c) { star(c, sx, sy, sr); }, k.a, kSmall);
    }
  } else if (kind == "catears" || kind == "bunnyears" || kind == "bearears" || kind == "horns") {
    ears(cr, kind == "catears" ? "cat" : kind == "bunnyears" ? "bunny" : kind == "bearears" ? "bear" : "horns", k);
  } else if (kind == "tiara") {
    // Set into the hair: the band curves round the crown and drops behind the fringe, so only
    // the points rise above whatever hair it is worn with.
    Shape t = blob({S(kCx - 132, 84), S(kCx - 120, 44), S(kCx - 94, -18), S(kCx - 70, 2), S(kCx - 44, -38),
                    S(kCx - 22, -10), S(kCx, -74), S(kCx + 22, -10), S(kCx + 44, -38), S(kCx + 70, 2), S(kCx + 94, -18),
                    S(kCx + 120, 44), S(kCx + 132, 84), {kCx, 50}});
    paint(cr, t, derive(gold()), kAcc);
    paint(cr, [](cairo_t* c) { heart(c, kCx, -22, 15); }, k.a, kSmall);
    for (int s : {1, -1}) paint(cr, circle(kCx + s * 44, -4, 8), k.a, kSmall);
  } else if (kind == "flowercrown") {
    for (int i = 0; i < 9; ++i) {
      // a wreath along the top of the hair, where no fringe or side lock covers it
      double a = M_PI * (1.12 + 0.76 * i / 8.0);
      // The angles run from 1.12 to 1.88 half turns, where the sine is negative, so the wreath
      // arches upwards: its ends are near y 57 and the middle flower, i = 4, is at (kCx, 0).
      double x = kCx + std::cos(a) * 215, yy = 90 + std::sin(a) * 90;
      Pal p = i % 2 ? k.a : k.b;
      for (int q = 0; q < 5; ++q) {
        double aa = q * 2 * M_PI / 5;
        paint(cr, circle(x + std::cos(aa) * 14, yy + std::sin(aa) * 14, 13), p, {3, 0, 0, 0, true});
      }
      fill(cr, circle(x, yy, 8), gold());
    }
  } else if (kind == "beret") {
    // A full tam over the whole crown (buns and ties included), pulled down to the hairline.
    brimShadow(cr, k.a, 150, 168);
    Shape b = blob({S(kCx - 236, 168), {kCx - 252, 80}, {kCx - 196, -16}, {kCx - 40, -62}, {kCx + 130, -46},
                    {kCx + 236, 24}, {kCx + 258, 118}, S(kCx + 240, 166), {kCx + 80, 146}, {kCx - 90, 150}});
    // The outline has to be high and wide enough for every hair. The GeneratedArt test fails if
    // hair shows more than 2 pixels above the top edge of a beret, bucket hat, cap or witch hat,
    // apart from the 8 columns at each side of the picture.
    paint(cr, b, k.a, {5, 18, 12, 9, true});
    Shape band = blob({S(kCx - 234, 150), {kCx - 90, 132}, {kCx + 80, 128}, S(kCx + 240, 148), S(kCx + 240, 166),
                       {kCx + 80, 148}, {kCx - 90, 152}, S(kCx - 236, 170)});
    paint(cr, band, {k.a.shade, k.a.shade, k.a.base, k.a.line}, {4, 0, 0, 0, true});
    line(cr, {{kCx + 10, -58}, {kCx + 18, -82}}, k.a.line, 9);
  } else if (kind == "buckethat" || kind == "cap") {
    if (kind == "buckethat") {
      brimShadow(cr, k.a, 196, 212);
      Shape crown = blob({S(kCx - 218, 166), {kCx - 200, 40}, {kCx - 128, -38}, {kCx, -54}, {kCx + 128, -38},
                          {kCx + 200, 40}, S(kCx + 218, 166)});
      // the brim goes all the way round: its far side rises behind the crown and hides the hair beside it
      Shape brim = blob({S(kCx - 280, 222), {kCx - 268, 140}, {kCx - 226, 76}, {kCx, 70}, {kCx + 226, 76}, {kCx + 268, 140},
                         S(kCx + 280, 222), {kCx, 206}});
      paint(cr, crown, k.a, {5, 14, 10, 8, true});
      paint(cr, brim, k.a, {5, 10, 0, 0, true});
      // The ribbon lies where crown and brim overlap, so it has to come after both; painted before
      // the brim it would be covered.
      paint(cr, blob({S(kCx - 208, 124), {kCx, 110}, S(kCx + 208, 124), S(kCx + 212, 150), {kCx, 138}, S(kCx - 212, 150)}), k.b,
            kSmall);
    } else {
      brimShadow(cr, k.a, 200, 214);
      Shape crown = blob({S(kCx - 206, 168), {kCx - 196, 30}, {kCx - 110, -40}, {kCx, -54}, {kCx + 110, -40},
                          {kCx + 196, 30}, S(kCx + 206, 168)});
      paint(cr, crown, k.a, {5, 14, 10, 8, true});
      paint(cr, blob({S(kCx - 206, 158), S(kCx + 206, 158), {kCx + 130, 220}, {kCx - 130, 220}}), k.b, {5, 8, 0, 0, true});
      paint(cr, circle(kCx, -48, 14), k.b, kSmall);
    }
  } else if (kind == "witchhat") {
    // Worn pushed back: it draws under the fringe, so the cone is as wide as the crown and comes
    // down behind the hair, and the brim spreads past the hair on both sides.
    Shape cone = blob({S(kCx - 186, 70), {kCx - 136, -40}, {kCx - 50, -140}, S(kCx + 160, -184), {kCx + 44, -118},
                       {kCx + 120, -40}, S(kCx + 186, 70)});
    paint(cr, cone, k.a, {5, 16, 10, 7, true});
    paint(cr, blob({S(kCx - 142, -30), {kCx, -44}, S(kCx + 136, -30), S(kCx + 150, 2), {kCx, -12}, S(kCx - 156, 2)}), k.b,
          kSmall);
    // The brim is painted last because it must cover the foot of the cone at y 70. Hat items drawn
    // under the front hair must keep at least half of their opaque pixels in view with each hair,
    // which the GeneratedArt test measures.
    paint(cr, blob({S(kCx - 310, 84), {kCx - 220, 18}, {kCx, -2}, {kCx + 220, 18}, S(kCx + 310, 84), {kCx + 210, 74},
                    {kCx, 80}, {kCx - 210, 74}}),
          k.a, {5, 10, 0, 0, true});
  } else if (kind == "eyepatch") {
    // Wider than the eye with its lashes, the strap running on round the head under the hair.
    for (const std::vector<P>& strap : {std::vector<P>{{kCx - 150, 326}, {kCx - 210, 306}},
                                        std::vector<P>{{kCx - 20, 318}, {kCx + 100, 284}, {kCx + 210, 266}}}) {
      line(cr, strap, k.a.line, 11);
      line(cr, strap, k.a.base, 6);
    }
    // Painted after the straps so that it hides their inner ends. It is centred on kCx - 82, which
    // puts it over one eye only.
    paint(cr, blob({{kCx - 82, 276}, {kCx - 18, 292}, {kCx - 8, 352}, {kCx - 30, 408}, {kCx - 82, 424}, {kCx - 136, 408},
                    {kCx - 158, 352}, {kCx - 146, 292}}),
          k.a, kAcc);
    paint(cr, [](cairo_t* c) { heart(c, kCx - 82, 352, 24); }, k.b, kSmall);
  } else if (kind == "halo") {
    stroke(cr, ellipse(kCx, -30, 120, 30), k.a.line, 18);
    stroke(cr, ellipse(kCx, -30, 120, 30), k.a.base, 12);
  }
  // ---- G: wings, tails, held things ----
  else if (kind == "angelwings" || kind == "batwings" || kind == "fairywings") {
    wings(cr, kind == "angelwings" ? "angel" : kind == "batwings" ? "bat" : "fairy", k);
  } else if (kind == "cattail" || kind == "foxtail") {
    tail(cr, kind == "cattail" ? "cat" : "fox", k);
  } else if (kind == "balloon") {
    held(cr, 1, rh, [&] {
      line(cr, {{hx, 970}, {hx + 40, 800}, {hx + 70, 640}}, k.a.line, 3);
      paint(cr, [&](cairo_t* c) { heart(c, hx + 70, 580, 70); }, k.a, {5, 12, 10, 0, true});
    });
  } else if (kind == "wand") {
    held(cr, 1, rh, [&] {
      // The stick passes about 9 to the side of the handle point at y 968, close enough for the
      // fist to cover it. The star is painted over its upper end.
      line(cr, {{hx - 2, 1000}, {hx + 74, 780}}, k.b.line, 14);
      line(cr, {{hx - 2, 1000}, {hx + 74, 780}}, k.b.base, 8);
      paint(cr, [&](cairo_t* c) { star(c, hx + 80, 756, 50); }, k.a, kAcc);
    });
  } else if (kind == "umbrella") {
    // a parasol resting on the shoulder, its canopy out to the side above the hair
    held(cr, 1, rh, [&] {
      line(cr, {{hx, 1010}, {hx + 150, 420}}, k.a.line, 10);
      Shape top = blob({S(hx - 40, 470), {hx + 10, 330}, {hx + 150, 270}, {hx + 300, 320}, S(hx + 360, 430), {hx + 280, 420}, {hx + 200, 445}, {hx + 120, 445}, {hx + 40, 465}});
      // The canopy covers the top of the shaft, which ends at y 420. The ribs follow the dots so
      // that the pattern does not cross them, and the hook continues from the shaft's lower end.
      paint(cr, top, k.a, {5, 14, 10, 8, true});
      pattern(cr, top, "dots", k.b.base, 1.2);
      for (double x : {hx + 70.0, hx + 150.0, hx + 240.0}) line(cr, {{hx + 150, 280}, {x, 450}}, k.a.shade, 4);
      line(cr, {{hx, 1010}, {hx - 6, 1030}, {hx - 26, 1030}}, k.a.line, 8);
    });
  } else if (kind == "teddy") {
    // dangling by one ear from the left hand: the right one is for the parasol, the wand and the balloon
    held(cr, -1, lh, [&] {
      double x = lhx - 36, yy = 1062;
      // The ear at s = 1 is centred on (lhx + 4, 972) with a radius of 22, so it covers the handle
      // point (lhx, 968). Changing x or yy moves the ear out of the hand; the GeneratedArt test
      // looks for paint at the grip.
      for (int s : {1, -1}) paint(cr, circle(x + s * 40, yy - 90, 22), k.a, kSmall);
      paint(cr, ellipse(x, yy + 20, 58, 66), k.a, kAcc);
      paint(cr, circle(x, yy - 54, 56), k.a, kAcc);
      fill(cr, ellipse(x, yy - 38, 22, 16), k.b.base);
      fill(cr, circle(x - 18, yy - 62, 6), kInk.base);
      fill(cr, circle(x + 18, yy - 62, 6), kInk.base);
      fill(cr, circle(x, yy - 44, 6), kInk.base);
      bow(cr, x, yy - 8, 18, k.c);
    });
  } else if (kind == "bouquet") {
    held(cr, -1, lh, [&] {
      Shape wrap = blob({S(lhx + 50, 900), S(lhx - 70, 880), S(lhx - 16, 1050)});
      // Two rows of three: i % 3 picks the column and i / 3 the row, 34 higher. As a row has an
      // odd number of flowers, alternating by i also alternates between the rows. The wrap is
      // painted afterwards, over the lower flowers.
      for (int i = 0; i < 6; ++i) paint(cr, circle(lhx + 30 - (i % 3) * 36, 880 - (i / 3) * 34, 24), i % 2 ? k.a : k.c, kSmall);
      paint(cr, wrap, k.b, kAcc);
    });
  } else {
    // A misspelt kind in the recipes stops the drawing with an error instead of producing an empty
    // picture.
    throw std::runtime_error("unknown accessory kind " + kind);
  }
}

} // namespace

void addAccessories(Gen& g, const json& r) {
  for (auto& [code, list] : r.items()) {
    // rfind with position 0 can match only at the start, so this is a prefix test. Groups with
    // other names are skipped without an error.
    if (code.rfind("acc", 0) != 0) continue;
    for (auto& it : list) {
      std::string kind = it.at("kind");
      // kind is captured by value because it is a local of this iteration; a reference would
      // dangle if the callback were run later. A recipe without a kind already fails at the lookup
      // above.
      addItem(g, code, it, [kind](cairo_t* cr, const Colors& k) { drawAcc(cr, kind, k); });
    }
  }
}

} // namespace art
