// Backgrounds: the plain default tile that takes the twelve tints, pattern tiles, the petal
// overlay Bg11 and the large pictures (1080 x 1920, one file each so they load on demand).
#include "Recipe.hpp"

#include <random>
#include <set>

namespace art {

namespace {

// Recipe items become drawing jobs here: addBackgrounds gives each colour entry a thumbnail and,
// except for repeated tints, a layer, and stores callbacks that call tile or drawScene when run.
// Tiles are laid out in a 200 unit cell and scaled, while scenes use fixed 1080 x 1920 coordinates
// and are painted back to front, so statement order decides what hides what. Thumbnails call the
// same functions under a scaled matrix. Random placement comes from a seed, so a picture and its
// thumbnail match.
constexpr int kTile = 200, kPicW = 1080, kPicH = 1920;

// Backgrounds are softer than clothes: lighter outlines keep the character in front.
Style soft(double w = 5) { return {w, 14, 10, 8, true}; }
// Only the outline tone changes, pulled 0.4 of the way to the base; soft() sets widths and depths
// but no colour, so shapes that should sit back need both.
Pal softPal(const std::string& c) {
  Pal p = derive(c);
  p.line = mix(p.line, p.base, 0.4);
  return p;
}

// The stops carry no alpha, so the gradient is opaque. cairo_rectangle adds to the current path,
// so the path must be empty on entry or leftovers get filled too.
void grad(cairo_t* cr, double y0, double y1, Rgb a, Rgb b, double w = kPicW) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
  cairo_rectangle(cr, 0, y0, w, y1 - y0);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  // cairo_set_source holds its own reference, so this releases only the one taken at creation.
  cairo_pattern_destroy(g);
}

// ----- tiles -----

void tile(cairo_t* cr, const std::string& kind, const Colors& k, double size = kTile) {
  // Everything below is laid out for a 200 px cell and scaled: a size of 68 gives s = 0.34.
  double s = size / kTile;
  cairo_save(cr);
  cairo_scale(cr, s, s);
  // Colour roles in a tile: b is the ground, a the marks, and c the second accent that flowers and
  // confetti use.
  Rgb bg = k.b.base, fg = k.a.base;
  if (kind == "default") {
    // near white with light marks: a multiply tint colours it evenly
    fill(cr, roundRect(0, 0, kTile, kTile, 0), hex("#FFFFFF"));
    // Under a multiply tint this grey stays a little darker than the white around it: EE is
    // 238/255, so red comes out at about 0.93 of the tint's red.
    Rgb m = hex("#EEEAEA");
    for (auto [x, yy] : std::vector<std::pair<double, double>>{{50, 50}, {150, 150}}) {
      // heart() adds to the current path, so the path is cleared first and filled by hand
      // afterwards.
      cairo_new_path(cr);
      heart(cr, x, yy, 16);
      source(cr, m);
      cairo_fill(cr);
    }
    // The dots take the other diagonal from the hearts, so the two alternate like a chequerboard
    // when the tile repeats.
    for (auto [x, yy] : std::vector<std::pair<double, double>>{{150, 50}, {50, 150}}) fill(cr, circle(x, yy, 7), m);
    // The early return needs its own restore to balance the save at the top.
    cairo_restore(cr);
    return;
  }
  fill(cr, roundRect(0, 0, kTile, kTile, 0), bg);
  cairo_new_path(cr);
  source(cr, fg);
  // Draws each mark nine times, shifted by one tile in every direction, so a part cut off at one
  // edge reappears at the opposite one. The confetti bar under (150, 150) runs from y 190 to 208;
  // its copy one tile up covers -10 to 8 and supplies the missing 8 px at the top.
  auto wrap = [&](const std::function<void(double, double)>& f, std::vector<std::pair<double, double>> at) {
    for (auto [x, yy] : at)
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) f(x + dx * kTile, yy + dy * kTile);
  };
  // The two centres lie half a tile apart both ways, so the diagonal spacing stays even across the
  // seam: 50, 150, then 250 in the next tile.
  std::vector<std::pair<double, double>> two = {{50, 50}, {150, 150}};
  if (kind == "dots") wrap([&](double x, double yy) { fill(cr, circle(x, yy, 20), fg); }, two);
  else if (kind == "smalldots") wrap([&](double x, double yy) { fill(cr, circle(x, yy, 9), fg); }, {{25, 25}, {75, 75}, {125, 25}, {175, 75}, {25, 125}, {75, 175}, {125, 125}, {175, 175}});
  else if (kind == "stripes") {
    // The step of 50 divides the 200 px tile exactly, so the 26 px gap after the last stripe leads
    // evenly into the next tile.
    for (int i = 0; i < 4; ++i) fill(cr, roundRect(i * 50, 0, 24, kTile, 0), fg);
  } else if (kind == "diagonal") {
    cairo_new_path(cr);
    // Each band moves 200 px sideways over the tile's height, so the bottom of band i meets the
    // top of band i + 4 in the tile below. Starting at -4 fills the lower left corner: that band
    // enters at x 0 to 25 on the bottom edge.
    for (int i = -4; i < 4; ++i) {
      cairo_move_to(cr, i * 50, 0);
      cairo_line_to(cr, i * 50 + 25, 0);
      cairo_line_to(cr, i * 50 + 225, kTile);
      cairo_line_to(cr, i * 50 + 200, kTile);
      cairo_close_path(cr);
    }
    source(cr, fg);
    cairo_fill(cr);
  } else if (kind == "gingham") {
    Rgb c = fg;
    // Half opacity makes the check: where a column and a row cross, coverage is 1 - 0.5 * 0.5 =
    // 0.75, which gives the darker squares.
    c.a = 0.5;
    for (int i = 0; i < 4; ++i) fill(cr, roundRect(i * 50, 0, 25, kTile, 0), c), fill(cr, roundRect(0, i * 50, kTile, 25, 0), c);
  } else if (kind == "stars") wrap([&](double x, double yy) { paint(cr, [&](cairo_t* c) { star(c, x, yy, 26); }, k.a, {3, 0, 0, 0, false}); }, two);
  else if (kind == "hearts") wrap([&](double x, double yy) { paint(cr, [&](cairo_t* c) { heart(c, x, yy, 22); }, k.a, {3, 0, 0, 0, false}); }, two);
  else if (kind == "flowers")
    wrap([&](double x, double yy) {
      for (int q = 0; q < 5; ++q) {
        // Five petals 72 degrees apart; their centres are about 16 px from each other and each has
        // radius 12, so they overlap into a ring that the centre dot then covers.
        double a = q * 2 * M_PI / 5;
        fill(cr, circle(x + std::cos(a) * 14, yy + std::sin(a) * 14, 12), fg);
      }
      fill(cr, circle(x, yy, 9), k.c.base);
    }, two);
  else if (kind == "clouds")
    wrap([&](double x, double yy) {
      fill(cr, unite({circle(x - 22, yy + 4, 18), circle(x, yy - 8, 24), circle(x + 24, yy + 4, 18), roundRect(x - 40, yy, 80, 22, 11)}), fg);
    }, two);
  else if (kind == "argyle") pattern(cr, roundRect(0, 0, kTile, kTile, 0), "argyle", fg, 2.5, 0, 0, kTile, kTile);
  else if (kind == "plaid") pattern(cr, roundRect(0, 0, kTile, kTile, 0), "plaid", fg, 100.0 / 44 * 0.5 * 2, 0, 0, kTile, kTile);
  else if (kind == "waves") {
    for (int i = 0; i < 4; ++i) {
      std::vector<P> w;
      // The zigzag repeats every 50 px, so heights at x = 0 and x = 200 agree and the seam closes.
      // Running 25 px past both edges keeps the line ends out of the tile. At x = -25 the
      // remainder is -1, which still counts as odd.
      for (int x = -25; x <= 225; x += 25) w.push_back({double(x), i * 50 + 25 + ((x / 25) % 2 ? 10.0 : -10.0)});
      line(cr, w, fg, 9);
    }
  } else if (kind == "confetti")
    wrap([&](double x, double yy) {
      fill(cr, roundRect(x - 10, yy - 4, 20, 8, 4), fg);
      fill(cr, circle(x + 40, yy + 30, 6), k.c.base);
      fill(cr, roundRect(x - 30, yy + 40, 8, 18, 4), k.c.base);
    }, two);
  else if (kind == "strawberries")
    wrap([&](double x, double yy) {
      paint(cr, blob({{x, yy + 26}, {x - 22, yy - 2}, {x - 14, yy - 16}, {x + 14, yy - 16}, {x + 22, yy - 2}}), k.a, {3, 3, 0, 0, true});
      fill(cr, blob({S(x - 14, yy - 16), S(x, yy - 28), S(x + 14, yy - 16), S(x, yy - 10)}), hex("#5DBB73"));
      for (int q = 0; q < 3; ++q) fill(cr, circle(x - 6 + q * 6, yy + (q % 2) * 8, 2), hex("#FFF3B0"));
    }, two);
  else if (kind == "paws")
    wrap([&](double x, double yy) {
      fill(cr, ellipse(x, yy + 8, 16, 13), fg);
      // The middle toe sits 5 px higher than its neighbours, which gives the row an arch.
      for (int q = -1; q <= 1; ++q) fill(cr, circle(x + q * 14, yy - 14 - (q == 0 ? 5 : 0), 7), fg);
    }, two);
  else if (kind == "petals")
    wrap([&](double x, double yy) { fill(cr, blob({S(x, yy - 20), {x + 14, yy}, S(x, yy + 20), {x - 14, yy}}), fg); }, two);
  cairo_restore(cr);
}

// ----- the overlay and the pictures -----

void petals(cairo_t* cr, int seed) {
  // A local generator with a given seed repeats the same layout on each call. Nothing fills the
  // canvas here, so the space between petals is left untouched for an overlay.
  std::mt19937 rng{unsigned(seed)};
  std::uniform_real_distribution<double> u(0, 1);
  Pal p = softPal("#FFB7C8");
  for (int i = 0; i < 60; ++i) {
    double x = u(rng) * kPicW, yy = u(rng) * kPicH, r = 14 + u(rng) * 16, a = u(rng) * M_PI;
    // Each petal is drawn around the origin in its own moved and turned frame; without the save
    // and restore the transforms would pile up over the 60 rounds.
    cairo_save(cr);
    cairo_translate(cr, x, yy);
    cairo_rotate(cr, a);
    paint(cr, blob({S(0, -r), {r * 0.7, 0}, {0, r}, {-r * 0.7, 0}}), p, {3, 3, 2, 0, true});
    cairo_restore(cr);
  }
}

// The colours and flags that scenes share for one time of day. ground colours the land; night
// picks stars and lit windows; sunset picks the low sun and warm clouds, and is also set for dusk.
struct Sky {
  Rgb top, bottom, ground;
  bool night = false, sunset = false;
};

// Any name not listed, "day" included, falls through to the daytime sky instead of failing.
Sky skyFor(const std::string& time) {
  if (time == "sunset") return {hex("#FF9E8A"), hex("#FFE3A8"), hex("#E8B38A"), false, true};
  if (time == "night") return {hex("#2E3170"), hex("#7B67B5"), hex("#4A4A7A"), true, false};
  if (time == "dusk") return {hex("#8C7BD6"), hex("#FFC2C8"), hex("#B89AC8"), false, true};
  return {hex("#8FCBFF"), hex("#E8F7FF"), hex("#BFE3A6"), false, false};
}

void clouds(cairo_t* cr, int seed, Rgb c, int n = 4) {
  std::mt19937 rng{unsigned(seed)};
  std::uniform_real_distribution<double> u(0, 1);
  Pal p = derive(c);
  p.line = mix(p.line, c, 0.6);
  for (int i = 0; i < n; ++i) {
    double x = u(rng) * kPicW, yy = 150 + u(rng) * 500, s = 0.7 + u(rng) * 0.8;
    // The round-ended bar gives the cloud its flat foot: it ends 55 * s below yy, close to the
    // side circles, which end at 55 * s and 58 * s.
    paint(cr, unite({circle(x - 60 * s, yy + 10 * s, 45 * s), circle(x, yy - 20 * s, 65 * s), circle(x + 70 * s, yy + 10 * s, 48 * s),
                     roundRect(x - 105 * s, yy, 220 * s, 55 * s, 27 * s)}), p, {4, 10, 0, 0, true});
  }
}

void starsAndMoon(cairo_t* cr, int seed, bool moon = true) {
  std::mt19937 rng{unsigned(seed)};
  std::uniform_real_distribution<double> u(0, 1);
  for (int i = 0; i < 70; ++i) {
    // Staying above y = 1100 keeps the stars in the upper part of the picture, where most scenes
    // leave sky showing.
    double x = u(rng) * kPicW, yy = u(rng) * 1100, r = 3 + u(rng) * 9;
    cairo_new_path(cr);
    // Every fourth mark is a four-pointed star, the rest are dots. With r from 3 to 12, stars
    // reach 4.8 to 19.2 px and dots 1.5 to 6 px.
    if (i % 4 == 0) star(cr, x, yy, r * 1.6, 0.4, 4);
    else cairo_arc(cr, x, yy, r * 0.5, 0, 2 * M_PI);
    source(cr, Rgb{1, 0.97, 0.8, 0.9});
    cairo_fill(cr);
  }
  if (moon) {
    Shape m = circle(820, 300, 90);
    // The crescent is cut out in a group of its own, because CLEAR on the main canvas would punch
    // a hole through the sky as well.
    cairo_push_group(cr);
    paint(cr, m, softPal("#FFF1B8"), {5, 0, 0, 0, true});
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // With CLEAR the colour has no effect, only the shape counts. The bite is 50 px off the moon's
    // centre, up and to the right, leaving a crescent 90 + 50 - 80 = 60 px thick at its widest.
    fill(cr, circle(860, 270, 80), hex("#000000"));
    // Popping the group also brings back the state from before the push, so the CLEAR operator
    // does not leak into later drawing.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
  }
}

// Covers the whole canvas, so it has to come before anything else in a scene. Clouds follow the
// sun and may pass in front of it.
void skyScene(cairo_t* cr, const Sky& s, int seed) {
  grad(cr, 0, kPicH, s.top, s.bottom);
  if (s.night) starsAndMoon(cr, seed);
  else {
    if (s.sunset) paint(cr, circle(540, 1050, 170), softPal("#FFD27A"), {0, 0, 0, 0, false});
    else paint(cr, circle(860, 260, 90), softPal("#FFE27A"), {5, 0, 0, 0, true});
    clouds(cr, seed, s.sunset ? hex("#FFE9E0") : hex("#FFFFFF"));
  }
}

// The outline starts at the bottom left, crosses seven jittered points about 187 px apart and ends
// at the bottom right. Sides and base lie 20 px outside the picture, so only the ridge shows an
// outline.
void hills(cairo_t* cr, double yy, Rgb c, int seed, double amp = 60) {
  std::vector<P> pts = {S(-20, kPicH + 20)};
  for (int i = 0; i <= 6; ++i) pts.push_back({-20 + i * 1120.0 / 6, yy + jitter(seed, i) * amp});
  pts.push_back(S(kPicW + 20, kPicH + 20));
  paint(cr, blob(pts), derive(c), soft());
}

// yy is a point on the trunk, not its foot: the trunk ends 120 * s lower, so yy = 1300 with s =
// 1.3 stands at 1456. The crown comes second to hide the trunk's top.
void tree(cairo_t* cr, double x, double yy, double s, const std::string& leaf) {
  paint(cr, roundRect(x - 18 * s, yy - 40 * s, 36 * s, 160 * s, 12 * s), softPal("#A7745A"), soft());
  paint(cr, unite({circle(x, yy - 120 * s, 90 * s), circle(x - 70 * s, yy - 60 * s, 70 * s), circle(x + 70 * s, yy - 60 * s, 70 * s)}), softPal(leaf), soft());
}

// cols must not be empty, since the colour index is taken modulo its size. The ground goes on
// after this call, to cover the 40 px each house reaches below base.
void buildings(cairo_t* cr, double base, const std::vector<std::string>& cols, bool lit, int seed) {
  double x = -30;
  int i = 0;
  while (x < kPicW) {
    // Offsetting the index by 20 gives heights a different jitter series from widths, so wide
    // houses are not automatically tall ones.
    double w = 170 + jitter(seed, i) * 40, h = 380 + jitter(seed, i + 20) * 160;
    Shape b = roundRect(x, base - h, w, h + 40, 10);
    paint(cr, b, softPal(cols[size_t(i) % cols.size()]), soft());
    // Windows start 40 px under the roof and stop short of the ground. The column limit keeps at
    // least 16 px of wall on the right: a 170 px house gets columns at 30 and 90.
    for (double wy = base - h + 40; wy < base - 80; wy += 80)
      for (double wx = x + 30; wx < x + w - 50; wx += 60)
        fill(cr, roundRect(wx, wy, 34, 44, 6), lit ? hex("#FFE9A0") : hex("#E8F4FF"));
    // Neighbours overlap by 6 px so that no sky shows between them.
    x += w - 6;
    ++i;
  }
}

// Shared shell for the indoor scenes: wall above y = 1300, floor below, and a window at x 140 to
// 560, y 260 to 740. Furniture is drawn after this call and has to be placed around that window.
void room(cairo_t* cr, const std::string& wall, const std::string& floor, const std::string& time, int seed) {
  fill(cr, roundRect(0, 0, kPicW, kPicH, 0), hex(wall));
  pattern(cr, roundRect(0, 0, kPicW, 1300, 0), "dots", mix(hex(wall), hex("#FFFFFF"), 0.5), 2.2, 0, 0, kPicW, 1300);
  paint(cr, roundRect(-20, 1300, kPicW + 40, 700, 0), softPal(floor), soft());
  for (double yy = 1380; yy < kPicH; yy += 110) line(cr, {{0, yy}, {double(kPicW), yy}}, derive(floor).shade, 4);
  // window
  Shape win = roundRect(140, 260, 420, 480, 30);
  paint(cr, win, softPal("#FFFFFF"), soft(6));
  // The sky is drawn at full picture size and the window shows just a slice of it. Clouds and
  // stars can appear, but the sun and moon positions fall outside the opening.
  clipped(cr, roundRect(165, 285, 370, 430, 18), [&] { skyScene(cr, skyFor(time), seed); });
  // The bars cross at the centre of the opening, (350, 500), and come last to lie over the sky.
  line(cr, {{350, 285}, {350, 715}}, hex("#FFFFFF"), 14);
  line(cr, {{165, 500}, {535, 500}}, hex("#FFFFFF"), 14);
}

void bedroom(cairo_t* cr, const std::string& time, const std::string& wall, int seed) {
  room(cr, wall, "#E7C29A", time, seed);
  paint(cr, roundRect(640, 760, 340, 280, 24), softPal("#FFFFFF"), soft());            // shelf
  for (int i = 0; i < 4; ++i) paint(cr, roundRect(670 + i * 70, 800, 50, 100, 8), softPal(i % 2 ? "#FF9EB8" : "#9FD3FF"), soft(4));
  paint(cr, circle(760, 970, 40), softPal("#A8E6CF"), soft(4));
  paint(cr, roundRect(40, 1180, 600, 300, 50), softPal("#FFC9D4"), soft());            // bed
  paint(cr, roundRect(70, 1120, 220, 110, 40), softPal("#FFFFFF"), soft());
  // The region and bounds repeat the bed's rectangle, so the three must be moved together.
  pattern(cr, roundRect(40, 1180, 600, 300, 50), "hearts", hex("#FFFFFF"), 1.6, 40, 1180, 640, 1480);
  paint(cr, ellipse(760, 1700, 260, 80), softPal("#CDB8F0"), soft());                  // rug
}

void cafe(cairo_t* cr, const std::string& time, int seed) {
  room(cr, "#F7E6CF", "#B98A6A", time, seed);
  paint(cr, roundRect(620, 240, 360, 300, 20), softPal("#4E5A50"), soft());            // menu board
  // Each line ends 30 px earlier than the one above, 940 down to 850, to look like uneven writing.
  for (int i = 0; i < 4; ++i) line(cr, {{660, 300.0 + i * 60}, {940 - i * 30.0, 300.0 + i * 60}}, hex("#F5F5E8"), 8);
  for (int i = 0; i < 3; ++i) {
    double x = 200 + i * 320;
    line(cr, {{x, 0}, {x, 780}}, hex("#6E4636"), 4);
    // The shade peaks at 770, above the cord's end at 780, so painting it second hides the end.
    paint(cr, blob({S(x - 60, 860), {x, 770}, S(x + 60, 860)}), softPal("#F2C45A"), soft());
  }
  // Spans y 1200 to 1440 and so covers the join of wall and floor at 1300.
  paint(cr, roundRect(-20, 1200, kPicW + 40, 240, 20), softPal("#9A6447"), soft());   // counter
  for (int i = 0; i < 5; ++i) paint(cr, [&](cairo_t* c) { heart(c, 120 + i * 210, 1180, 30); }, softPal(i % 2 ? "#FFC1A1" : "#FF9EB8"), soft(4));
}

void street(cairo_t* cr, const std::string& time, int seed) {
  Sky s = skyFor(time);
  skyScene(cr, s, seed);
  buildings(cr, 1350, {"#FFD6C9", "#C8E7F5", "#FFF1B8", "#D9CCF5"}, s.night, seed);
  // Starts 10 px above the houses' base line and hides their rounded feet.
  paint(cr, roundRect(-20, 1340, kPicW + 40, 620, 0), softPal(s.night ? "#8C8AA8" : "#D8D4DE"), soft());
  for (int i = 0; i < 6; ++i) fill(cr, roundRect(i * 200 + 20, 1620, 120, 20, 10), hex("#FFFFFF"));
  for (double x : {160.0, 900.0}) {
    line(cr, {{x, 1350}, {x, 900}}, hex("#5A5570"), 12);
    // The lamp head is drawn over the post's top at y = 900; it is yellow at night and white
    // otherwise.
    fill(cr, circle(x, 890, 34), s.night ? hex("#FFE27A") : hex("#FFFFFF"));
  }
}

void beach(cairo_t* cr, const std::string& time, int seed) {
  Sky s = skyFor(time);
  skyScene(cr, s, seed);
  Rgb sea = s.night ? hex("#3B4D8C") : s.sunset ? hex("#F0A0A0") : hex("#4FB6E8");
  // The sea begins at y = 1050, exactly the centre of the low sun, so at sunset and dusk half the
  // disc stands above the horizon.
  paint(cr, roundRect(-20, 1050, kPicW + 40, 400, 0), derive(sea), soft());
  for (int i = 0; i < 8; ++i) line(cr, {{60.0 + i * 130, 1120.0 + (i % 3) * 90}, {120.0 + i * 130, 1110.0 + (i % 3) * 90}}, hex("#FFFFFF"), 6);
  // The sand line near 1400 overlaps the sea, which runs to 1450, so no gap opens between them.
  hills(cr, 1400, s.night ? hex("#9C8FB0") : hex("#FFE3B0"), seed, 30);
  paint(cr, roundRect(800, 1100, 16, 400, 8), softPal("#FFFFFF"), soft(4));
  // Painted after the pole, whose top 50 px disappear under the canopy.
  paint(cr, blob({S(600, 1180), {800, 1000}, S(1020, 1180), {810, 1150}}), softPal(s.night ? "#8A5CC8" : "#FF8A73"), soft());
  paint(cr, [](cairo_t* c) { star(c, 200, 1650, 50); }, softPal("#FFB383"), soft(4));
}

void park(cairo_t* cr, const std::string& time, const std::string& leaf, int seed) {
  Sky s = skyFor(time);
  skyScene(cr, s, seed);
  // The far ridge is paler and uses another seed, so it does not repeat the outline of the near
  // one.
  hills(cr, 1150, mix(s.ground, hex("#FFFFFF"), 0.2), seed + 3, 80);
  hills(cr, 1350, s.ground, seed, 50);
  tree(cr, 160, 1300, 1.3, leaf);
  tree(cr, 930, 1250, 1.1, leaf);
  // The path is 220 px wide at the ridge and 720 px at the bottom, which gives depth; its lower
  // corners lie below the picture edge.
  paint(cr, blob({S(430, 1350), S(650, 1350), {900, kPicH + 10}, {180, kPicH + 10}}), softPal("#F3DDB8"), soft());
}

// Takes no seed because nothing here is random, and time only separates night from everything
// else.
void stage(cairo_t* cr, const std::string& curtain, const std::string& time) {
  fill(cr, roundRect(0, 0, kPicW, kPicH, 0), time == "night" ? hex("#2E2950") : hex("#4A3A6A"));
  for (int i = 0; i < 3; ++i) {
    Rgb c = hex("#FFF3B8");
    c.a = 0.35;
    // Each beam widens from 60 px at the top to 100 px at y = 1500; the floor, painted next from
    // 1400, covers the ends.
    fill(cr, blob({S(240 + i * 300, 0), S(300 + i * 300, 0), S(460 + i * 260 - 300, 1500), S(160 + i * 260 - 100, 1500)}), c);
  }
  paint(cr, roundRect(-20, 1400, kPicW + 40, 600, 0), softPal("#B9855A"), soft());
  for (int s : {1, -1}) {
    double x = s > 0 ? kPicW - 200 : 200;
    paint(cr, blob({S(x - 220, -20), S(x + 220, -20), {x + s * 40, 900}, S(x + s * 60, 1420), S(x - s * 140, 1420), {x - s * 120, 800}}), softPal(curtain), soft());
  }
  // Comes last so that it hides the tops of both side curtains.
  paint(cr, roundRect(-20, -20, kPicW + 40, 180, 0), softPal(curtain), soft());
}

void flowerField(cairo_t* cr, const std::string& time, const std::vector<std::string>& cols, int seed, bool big) {
  Sky s = skyFor(time);
  skyScene(cr, s, seed);
  hills(cr, 1200, s.ground, seed, 40);
  std::mt19937 rng{unsigned(seed)};
  std::uniform_real_distribution<double> u(0, 1);
  for (int i = 0; i < (big ? 24 : 60); ++i) {
    // Flowers lower in the picture look nearer: the factor grows from 0.6 at y = 1260 to about
    // 1.33 at 1920, so a large flower's r goes from about 26 to 59.
    double x = u(rng) * kPicW, yy = 1260 + u(rng) * 660, r = (big ? 44 : 18) * (0.6 + (yy - 1260) / 900);
    Pal p = softPal(cols[size_t(i) % cols.size()]);
    // The stem goes first so that petals and centre cover its upper end.
    if (big) line(cr, {{x, yy}, {x, yy + 200}}, hex("#5DBB73"), 10);
    for (int q = 0; q < (big ? 10 : 5); ++q) {
      double a = q * 2 * M_PI / (big ? 10 : 5);
      paint(cr, circle(x + std::cos(a) * r, yy + std::sin(a) * r, r * (big ? 0.5 : 0.7)), p, {3, 0, 0, 0, true});
    }
    fill(cr, circle(x, yy, r * 0.6), big ? hex("#8A5A48") : hex("#FFE27A"));
  }
}

void snow(cairo_t* cr, const std::string& time, int seed) {
  Sky s = skyFor(time);
  skyScene(cr, s, seed);
  for (int i = 0; i < 4; ++i) {
    // Houses are 260 px apart while each roof spans 280, so neighbouring roofs overlap by 20 px.
    double x = 40 + i * 260, base = 1300;
    paint(cr, roundRect(x, base - 260, 220, 300, 10), softPal(i % 2 ? "#FFC9D4" : "#C8E7F5"), soft());
    paint(cr, blob({S(x - 30, base - 250), S(x + 110, base - 400), S(x + 250, base - 250)}), softPal("#FFFFFF"), soft());
    fill(cr, roundRect(x + 70, base - 180, 80, 80, 10), s.night ? hex("#FFE9A0") : hex("#E8F4FF"));
  }
  // The snow goes over the house feet, which reach 40 px below base.
  hills(cr, 1300, hex("#FFFFFF"), seed, 30);
  std::mt19937 rng{unsigned(seed)};
  std::uniform_real_distribution<double> u(0, 1);
  // Flakes are painted last to fall in front of the houses and the ground.
  for (int i = 0; i < 120; ++i) fill(cr, circle(u(rng) * kPicW, u(rng) * kPicH, 4 + u(rng) * 8), Rgb{1, 1, 1, 0.9});
}

void funfair(cairo_t* cr, const std::string& time, int seed) {
  Sky s = skyFor(time);
  skyScene(cr, s, seed);
  double cx = 700, cy = 800, r = 380;
  stroke(cr, circle(cx, cy, r), hex("#FFFFFF"), 16);
  for (int i = 0; i < 12; ++i) {
    double a = i * M_PI / 6;
    line(cr, {{cx, cy}, {cx + std::cos(a) * r, cy + std::sin(a) * r}}, hex("#FFFFFF"), 6);
    // Cabins are placed around the rim but not rotated, so they hang upright at each angle. Twelve
    // divides by three, so the colour cycle closes without two equal neighbours.
    paint(cr, roundRect(cx + std::cos(a) * r - 36, cy + std::sin(a) * r - 20, 72, 60, 16), softPal(i % 3 == 0 ? "#FF9EB8" : i % 3 == 1 ? "#9FD3FF" : "#FFE27A"), soft(4));
  }
  line(cr, {{cx, cy}, {cx - 200, 1400}}, hex("#FFFFFF"), 14);
  line(cr, {{cx, cy}, {cx + 200, 1400}}, hex("#FFFFFF"), 14);
  // Painted after the wheel's legs, whose feet at y = 1400 sink into the ridge.
  hills(cr, 1380, s.night ? hex("#6A5A8A") : hex("#BFE3A6"), seed, 20);
  for (int i = 0; i < 3; ++i) paint(cr, [&](cairo_t* c) { heart(c, 140 + i * 110, 1100 - i * 90, 40); }, softPal(i % 2 ? "#FF9EB8" : "#CDB8F0"), soft(4));
}

void underwater(cairo_t* cr, const std::string& time, int seed) {
  grad(cr, 0, kPicH, time == "night" ? hex("#2B3A7A") : hex("#7FD6F0"), time == "night" ? hex("#16204A") : hex("#2D7FC0"));
  std::mt19937 rng{unsigned(seed)};
  std::uniform_real_distribution<double> u(0, 1);
  for (int i = 0; i < 30; ++i) stroke(cr, circle(u(rng) * kPicW, u(rng) * kPicH, 8 + u(rng) * 22), Rgb{1, 1, 1, 0.6}, 4);
  hills(cr, 1500, hex("#F3DDB8"), seed, 40);
  for (int i = 0; i < 6; ++i) {
    double x = 80 + i * 190;
    std::vector<P> w;
    // Built upwards from y = 1600 to 1250, swinging 20 px to either side; the foot lies in front
    // of the sand.
    for (int q = 0; q < 6; ++q) w.push_back({x + (q % 2 ? 20.0 : -20.0), 1600.0 - q * 70});
    line(cr, w, derive(i % 2 ? "#5DBB73" : "#FF8A73").base, 18);
  }
  for (int i = 0; i < 5; ++i) {
    // The fish continue the generator used for the bubbles, so changing the number of bubbles also
    // moves the fish.
    double x = 150 + u(rng) * 780, yy = 300 + u(rng) * 900;
    paint(cr, unite({ellipse(x, yy, 50, 30), blob({S(x + 40, yy), S(x + 80, yy - 30), S(x + 80, yy + 30)})}), softPal(i % 2 ? "#FFB383" : "#FFE27A"), soft(4));
    fill(cr, circle(x - 25, yy - 6, 6), kInk.base);
  }
}

void castle(cairo_t* cr, const std::string& time, int seed) {
  Sky s = skyFor(time);
  skyScene(cr, s, seed);
  hills(cr, 1250, s.ground, seed, 40);
  Pal wall = softPal(s.night ? "#B9A8E0" : "#FFF1F4");
  Pal roof = softPal("#F0668A");
  // Each tower is left edge, width and height above y = 1250. The middle one has its wall top at
  // 550 and its roof tip at 330, centred on x = 540, the same axis as the door.
  for (auto [x, w, h] : std::vector<std::tuple<double, double, double>>{{160, 160, 520}, {420, 240, 700}, {760, 160, 520}}) {
    paint(cr, roundRect(x, 1250 - h, w, h + 40, 6), wall, soft());
    paint(cr, blob({S(x - 30, 1250 - h), S(x + w / 2, 1250 - h - 220), S(x + w + 30, 1250 - h)}), roof, soft());
    fill(cr, roundRect(x + w / 2 - 26, 1250 - h + 90, 52, 80, 26), s.night ? hex("#FFE9A0") : hex("#9FD3FF"));
  }
  paint(cr, roundRect(480, 1080, 120, 200, 60), softPal("#C08A6A"), soft());
}

void space(cairo_t* cr, const std::string& time, int seed) {
  // Only "aurora" is told apart here; every other time gives the dark sky with moon and planets.
  grad(cr, 0, kPicH, time == "aurora" ? hex("#1E3A5A") : hex("#1D1A45"), time == "aurora" ? hex("#5A4A8A") : hex("#4A2E6E"));
  if (time == "aurora")
    for (int i = 0; i < 3; ++i) {
      Rgb c = hex(i == 1 ? "#8FE8C8" : "#B59CE8");
      c.a = 0.45;
      // The points run left to right along the ribbon's upper edge and back along the lower one.
      // At 0.45 opacity, overlapping ribbons blend.
      fill(cr, blob({{-40, 500.0 + i * 150}, {300, 300.0 + i * 120}, {700, 560.0 + i * 100}, {1120, 380.0 + i * 120}, {1120, 600.0 + i * 140}, {700, 760.0 + i * 100}, {300, 520.0 + i * 120}, {-40, 700.0 + i * 150}}), c);
    }
  starsAndMoon(cr, seed, time != "aurora");
  if (time != "aurora") {
    paint(cr, circle(250, 1300, 170), softPal("#FFB383"), soft());
    stroke(cr, ellipse(250, 1300, 280, 60), hex("#FFE27A"), 14);
    paint(cr, circle(850, 900, 70), softPal("#9FD3FF"), soft());
  } else {
    hills(cr, 1500, hex("#2C3E5A"), seed, 80);
  }
}

void classroom(cairo_t* cr, const std::string& time, int seed) {
  room(cr, "#F4F1E6", "#D6A46C", time, seed);
  // The board begins at x = 600, just right of the window frame that room() ends at 560.
  paint(cr, roundRect(600, 280, 440, 330, 14), softPal("#4F7A5E"), soft());
  line(cr, {{650, 360}, {760, 360}}, hex("#FFFFFF"), 7);
  paint(cr, [](cairo_t* c) { heart(c, 880, 420, 40); }, softPal("#FF9EB8"), soft(3));
  for (int i = 0; i < 3; ++i) {
    paint(cr, roundRect(80 + i * 340, 1300, 280, 40, 10), softPal("#E7C29A"), soft());
    paint(cr, roundRect(110 + i * 340, 1340, 20, 220, 6), softPal("#9A9AAA"), soft(4));
    paint(cr, roundRect(310 + i * 340, 1340, 20, 220, 6), softPal("#9A9AAA"), soft(4));
  }
  paint(cr, circle(360, 150, 70), softPal("#FFFFFF"), soft());
  line(cr, {{360, 150}, {360, 110}}, kInk.base, 6);
  line(cr, {{360, 150}, {390, 160}}, kInk.base, 6);
}

void boutique(cairo_t* cr, const std::string& wall, const std::string& time, int seed) {
  room(cr, wall, "#EFE3E8", time, seed);
  line(cr, {{600, 300}, {1040, 300}}, hex("#C9A05A"), 12);
  for (int i = 0; i < 5; ++i) {
    double x = 640 + i * 90;
    line(cr, {{x, 300}, {x, 340}}, hex("#8A8A9A"), 4);
    paint(cr, blob({S(x - 36, 340), S(x + 36, 340), {x + 44, 560}, {x - 44, 560}}), softPal(i % 3 == 0 ? "#FF9EB8" : i % 3 == 1 ? "#CDB8F0" : "#A8E6CF"), soft(4));
  }
  paint(cr, roundRect(620, 900, 420, 380, 20), softPal("#FFFFFF"), soft());
  for (int i = 0; i < 3; ++i) paint(cr, roundRect(650 + i * 130, 960, 100, 90, 14), softPal(i % 2 ? "#FFE27A" : "#FFC1A1"), soft(4));
  // The corner radius is half the width, so both ends become full half circles. It stands across
  // the join of wall and floor.
  paint(cr, roundRect(80, 900, 300, 520, 150), softPal("#E8F4FF"), soft(8)); // mirror
}

void greenhouse(cairo_t* cr, const std::string& time, int seed) {
  Sky s = skyFor(time);
  skyScene(cr, s, seed);
  // The bars go over the finished sky, as if it were seen through glass; their lower ends at 1400
  // are covered by the floor from 1380.
  for (int i = 0; i <= 6; ++i) line(cr, {{i * 180.0, 0}, {i * 180.0, 1400}}, hex("#FFFFFF"), 10);
  for (int i = 0; i <= 4; ++i) line(cr, {{0, i * 300.0}, {double(kPicW), i * 300.0}}, hex("#FFFFFF"), 10);
  paint(cr, roundRect(-20, 1380, kPicW + 40, 600, 0), softPal("#D9C7B0"), soft());
  for (int i = 0; i < 4; ++i) {
    double x = 130 + i * 270;
    paint(cr, blob({S(x - 70, 1380), S(x + 70, 1380), S(x + 50, 1520), S(x - 50, 1520)}), softPal("#E8906A"), soft());
    paint(cr, unite({circle(x, 1280, 80), circle(x - 60, 1330, 50), circle(x + 60, 1330, 50)}), softPal(i % 2 ? "#5DBB73" : "#A9C79A"), soft());
    for (int q = 0; q < 3; ++q) fill(cr, circle(x - 40 + q * 40, 1260 + (q % 2) * 30, 14), hex(i % 2 ? "#FF9EB8" : "#FFE27A"));
  }
}

// Declared early because drawScene calls it ahead of its definition.
void sceneBody(cairo_t* cr, const std::string& type, const std::string& time, int seed);

// The entry point for full pictures and thumbnails alike, so both receive the same evening light.
void drawScene(cairo_t* cr, const std::string& type, const std::string& time, int seed) {
  sceneBody(cr, type, time, seed);
  // Rooms take the light of the hour as a whole, so their variants read apart at a glance.
  static const std::set<std::string> indoor = {"bedroom", "bedroom2", "cafe", "classroom", "shop", "shop2"};
  // Multiplying darkens the finished room, window view included; any time other than day, sunset
  // or dusk gets the night tone. Clip and operator are undone by the restore. A new indoor type
  // must be added to the set to get this light.
  if (indoor.count(type) && time != "day") {
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, kPicW, kPicH);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
    source(cr, hex(time == "sunset" ? "#FFD0B0" : time == "dusk" ? "#CBB8F2" : "#9A96D8"));
    cairo_paint(cr);
    cairo_restore(cr);
  }
}

void sceneBody(cairo_t* cr, const std::string& type, const std::string& time, int seed) {
  // Maps a recipe's scene name to a painter and its fixed colours. An unknown name throws only
  // when the picture or thumbnail is drawn, since addBackgrounds stores the name without checking
  // it.
  if (type == "bedroom") bedroom(cr, time, "#FFE4EA", seed);
  else if (type == "bedroom2") bedroom(cr, time, "#E6DDF7", seed);
  else if (type == "cafe") cafe(cr, time, seed);
  else if (type == "street") street(cr, time, seed);
  else if (type == "beach") beach(cr, time, seed);
  else if (type == "park") park(cr, time, "#7CCB7E", seed);
  else if (type == "autumn") park(cr, time, "#F0A24A", seed);
  else if (type == "sakura") park(cr, time, "#FFB7C8", seed);
  else if (type == "stage") stage(cr, "#D9364E", time);
  else if (type == "stage2") stage(cr, "#5C6FE6", time);
  else if (type == "night") {
    // Uses the night sky whatever time is passed, so the time entries of this type make no
    // difference.
    skyScene(cr, skyFor("night"), seed);
    hills(cr, 1300, hex("#5A4E8A"), seed, 90);
  } else if (type == "classroom") classroom(cr, time, seed);
  else if (type == "shop") boutique(cr, "#FFEFF3", time, seed);
  else if (type == "shop2") boutique(cr, "#E9F6EE", time, seed);
  else if (type == "flowers") flowerField(cr, time, {"#FF9EB8", "#FFFFFF", "#CDB8F0", "#FFE27A"}, seed, false);
  else if (type == "sunflowers") flowerField(cr, time, {"#FFD23F"}, seed, true);
  else if (type == "snow") snow(cr, time, seed);
  else if (type == "funfair") funfair(cr, time, seed);
  else if (type == "sea") underwater(cr, time, seed);
  else if (type == "castle") castle(cr, time, seed);
  else if (type == "space") space(cr, time, seed);
  else if (type == "greenhouse") greenhouse(cr, time, seed);
  else throw std::runtime_error("unknown background scene " + type);
}

// The frame is stroked outside the clip so that its full width shows. Both callers leave a changed
// matrix or operator behind, so this relies on clipped() to put the cairo state back.
void card(cairo_t* cr, const std::function<void()>& inner) {
  Shape c = roundRect(12, 12, kThumb - 24, kThumb - 24, 22);
  clipped(cr, c, inner);
  stroke(cr, c, hex("#C98E9E"), 2.5);
}

} // namespace

void addBackgrounds(Gen& g, const json& r) {
  const Names& nm = names("bg");
  // The plain default (tinted by the room) and the petal overlay of position 6.
  {
    Layer l;
    l.folder = "bg";
    l.name = "BgImageDefault";
    l.w = l.h = kTile;
    l.ox = l.oy = kTile / 2.0;
    l.trim = false;
    l.draw = [](cairo_t* cr) { tile(cr, "default", colors("white")); };
    g.add(std::move(l));
    Layer o;
    o.folder = "bg";
    o.name = "Bg11";
    o.w = kPicW, o.h = kPicH;
    o.ox = kPicW / 2.0, o.oy = kPicH / 2.0;
    o.trim = false;
    o.draw = [](cairo_t* cr) { petals(cr, 11); };
    g.add(std::move(o));
  }
  const json tints = r.value("tints", json::array());
  // A recipe without items adds just the two fixed layers above, while an item lacking "n" or
  // "colors" throws here. If an item names both a tile and a scene, the tile wins.
  for (auto& it : r.value("items", json::array())) {
    int n = it.at("n");
    std::string tileKind = it.value("tile", ""), scene = it.value("scene", "");
    const json& cols = it.at("colors");
    int v = 0;
    for (auto& column : cols) {
      // Variants count from 1 in recipe order, so reordering the colours changes which picture
      // each index refers to.
      ++v;
      // The entry's meaning depends on the item: a tint for the default tile, a colour set for
      // other tiles, a time of day for scenes.
      std::string s = column.get<std::string>();
      std::string index = idx(n, v);
      Job j;
      Thumb t;
      t.folder = nm.thumbs;
      t.name = nm.thumbPrefix + index;
      if (!tileKind.empty()) {
        bool tinted = tileKind == "default";
        Colors k = tinted ? colors("white") : colors(s);
        // White is the neutral value for the multiply step in the thumbnail, so tiles with their
        // own colours come through unchanged.
        Rgb tint = tinted ? hex(s) : hex("#FFFFFF");
        // every tint of the default shares one picture; the room multiplies the tint in
        if (!tinted || v == 1) {
          Layer l;
          l.folder = nm.folder;
          // The shared picture carries the item number alone, without a variant. Twelve tints
          // therefore give one layer and twelve thumbnails, and jobs after the first hold no
          // layer.
          l.name = nm.front + (tinted ? std::to_string(n) : index);
          l.w = l.h = kTile;
          l.ox = l.oy = kTile / 2.0;
          l.trim = false;
          l.draw = [tileKind, k](cairo_t* cr) { tile(cr, tileKind, k); };
          j.layers.push_back(std::move(l));
        }
        // Captures by value because the callback is stored and the loop's variables are gone by
        // the time it runs.
        t.custom = [tileKind, k, tint](cairo_t* cr) {
          card(cr, [&] {
            cairo_save(cr);
            // Four tiles of 68 px form a 2 x 2 block that starts at the card's inset of 12 and
            // shows how the pattern repeats. Marks spilling over a tile's edge land exactly on the
            // neighbour's own marks.
            cairo_translate(cr, 12, 12);
            tile(cr, tileKind, k, 68);
            cairo_translate(cr, 68, 0);
            tile(cr, tileKind, k, 68);
            cairo_translate(cr, -68, 68);
            tile(cr, tileKind, k, 68);
            cairo_translate(cr, 68, 0);
            tile(cr, tileKind, k, 68);
            cairo_restore(cr);
            // Set after the restore, which would otherwise undo it; the paint then tints all four
            // tiles at once within the card's clip.
            cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
            source(cr, tint);
            cairo_paint(cr);
          });
        };
      } else {
        Layer l;
        l.folder = nm.back;
        l.name = nm.backPrefix + index;
        l.w = kPicW, l.h = kPicH;
        l.ox = kPicW / 2.0, l.oy = kPicH / 2.0;
        l.trim = false;
        // The item number is the seed, so all times of day of one item share the same layout and
        // differ in light and colour.
        l.draw = [scene, s, n](cairo_t* cr) { drawScene(cr, scene, s, n); };
        j.layers.push_back(std::move(l));
        t.custom = [scene, s, n](cairo_t* cr) {
          card(cr, [&] {
            // The scene is drawn 15% wider than the thumbnail, so about 939 of its 1080 px stay
            // visible. The last translate puts y = 1056, a little below the picture's middle, at
            // the thumbnail's centre.
            double k = double(kThumb) / kPicW * 1.15;
            cairo_translate(cr, kThumb / 2.0, kThumb / 2.0);
            cairo_scale(cr, k, k);
            cairo_translate(cr, -kPicW / 2.0, -kPicH * 0.55);
            drawScene(cr, scene, s, n);
          });
        };
      }
      j.thumbs.push_back(std::move(t));
      g.add(std::move(j));
    }
  }
  (void)tints;
}

} // namespace art
