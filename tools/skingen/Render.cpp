/*
 * Renders sprite definitions from SVG text to ARGB images, checks the pixels, and writes them out
 * as PNGs with JSON metadata, as a labelled contact sheet and as a mocked-up screen. Images come
 * from render(), and the two checks read them and return a message that is empty when nothing is
 * wrong. The writers take sprites and images as parallel vectors, so images[i] must be the picture
 * of sprites[i]. Nothing is kept between calls. A rejected SVG throws ContentError, while an
 * unwritable file throws std::runtime_error. Both preview pictures stretch bordered sprites
 * through the same 9-slice routine.
 */
#include "Render.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>

#include <librsvg/rsvg.h>
#include <nlohmann/json.hpp>

namespace skingen {
namespace fs = std::filesystem;

namespace {

// Deleter for unique_ptr, so a GError is freed while the exception built from its message is being
// thrown.
struct GErrorFree {
  void operator()(GError* e) const { g_error_free(e); }
};

// Reads one ARGB32 pixel, with colour premultiplied by alpha, straight from memory. Rows are
// stride bytes apart, which can be more than width * 4. The caller keeps x and y inside the image,
// and drawing must have been flushed, as render() does.
uint32_t pixel(cairo_surface_t* s, int x, int y) {
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
}

// Compares the four channels one by one, since a difference of the whole words would mix them.
// With tolerance 3, bytes 0x30 and 0x33 match but 0x30 and 0x34 do not.
bool near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    int ca = static_cast<int>((a >> shift) & 0xFF);
    int cb = static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(ca - cb) > tolerance) return false;
  }
  return true;
}

int alpha(uint32_t p) { return static_cast<int>(p >> 24); }

// Whole values become JSON integers, so 50.0 is written as 50 and not 50.0, while 0.5 stays a
// fraction.
nlohmann::ordered_json number(double v) {
  if (v == std::floor(v)) return static_cast<long long>(v);
  return v;
}

// Draws src 9-sliced into the rectangle (dx, dy, dw, dh): corners kept, edges and middle stretched.
void drawSliced(cairo_t* cr, cairo_surface_t* src, const SpriteDef& def, double dx, double dy,
                double dw, double dh) {
  // The border order is left, top, right, bottom. The source and the target are each cut at four
  // positions per axis: a sprite 100 wide with borders of 20, drawn 300 wide, is cut at 0, 20, 80,
  // 100 and placed at 0, 20, 280, 300. The corners keep their size and the 60 wide middle is
  // scaled to 260.
  const auto& b = def.border;
  const double xs[4] = {0, double(b[0]), double(def.w - b[2]), double(def.w)};
  const double ys[4] = {0, double(b[1]), double(def.h - b[3]), double(def.h)};
  const double xd[4] = {dx, dx + b[0], dx + dw - b[2], dx + dw};
  const double yd[4] = {dy, dy + b[1], dy + dh - b[3], dy + dh};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const double sw = xs[i + 1] - xs[i], sh = ys[j + 1] - ys[j];
      const double tw = xd[i + 1] - xd[i], th = yd[j + 1] - yd[j];
      // A border of 0 gives an empty strip, and a target no larger than its two borders leaves no
      // middle. Skipping these also keeps the scale below from dividing by zero.
      if (sw <= 0 || sh <= 0 || tw <= 0 || th <= 0) continue;
      // The slice is its own sub-surface, so filtering during the stretch cannot pick up pixels
      // from the slice next to it.
      cairo_surface_t* part = cairo_surface_create_for_rectangle(src, xs[i], ys[j], sw, sh);
      cairo_save(cr);
      cairo_rectangle(cr, xd[i], yd[j], tw, th);
      cairo_clip(cr);
      // The move comes before the scale because the target position is in unscaled units.
      cairo_translate(cr, xd[i], yd[j]);
      cairo_scale(cr, tw / sw, th / sh);
      cairo_set_source_surface(cr, part, 0, 0);
      // Repeats the slice's edge pixels outwards. Without this, filtering would blend the edges
      // with transparency and leave faint seams between slices.
      cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
      cairo_paint(cr);
      cairo_restore(cr);
      cairo_surface_destroy(part);
    }
  }
}

// A pale two-tone ground that makes a sprite's transparent parts visible on the contact sheet.
void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_set_source_rgb(cr, 0.97, 0.96, 0.95);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.90, 0.89, 0.88);
  const double cell = 10;
  // Odd rows start one square to the right. Squares that run past the right or bottom side are
  // trimmed by the clip.
  for (int row = 0; row * cell < h; ++row)
    for (int col = row % 2; col * cell < w; col += 2) cairo_rectangle(cr, x + col * cell, y + row * cell, cell, cell);
  cairo_fill(cr);
  cairo_restore(cr);
}

// One border above zero on a single side is enough to have the sprite drawn in slices.
bool sliced(const SpriteDef& s) { return s.border != std::array<int, 4>{0, 0, 0, 0}; }

}  // namespace

// Draws the definition's SVG into a new image of exactly w by h pixels. The sprite's template,
// group and name go into each error so that the message points to the source.
Surface render(const SpriteDef& def) {
  const std::string where = "content/ui/" + def.templatePath + ": sprite " + def.group + "/" + def.name;
  GError* raw = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(def.svg.data()),
                                                 def.svg.size(), &raw);
  if (!handle) {
    std::unique_ptr<GError, GErrorFree> err(raw);
    throw ContentError(where + ": SVG rejected: " + (err ? err->message : "unknown error"));
  }
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, def.w, def.h));
  cairo_t* cr = cairo_create(surface.get());
  RsvgRectangle viewport{0, 0, double(def.w), double(def.h)};
  const gboolean ok = rsvg_handle_render_document(handle, cr, &viewport, &raw);
  // The context and the handle are released by hand before the result is looked at, so the throw
  // below cannot leak them.
  cairo_destroy(cr);
  g_object_unref(handle);
  if (!ok) {
    std::unique_ptr<GError, GErrorFree> err(raw);
    throw ContentError(where + ": SVG could not be drawn: " + (err ? err->message : "unknown error"));
  }
  // Finishes pending drawing, since pixel() later reads the image memory without going through
  // cairo.
  cairo_surface_flush(surface.get());
  return surface;
}

// Checks that the part stretched by drawSliced() is uniform along the stretch, as variation there
// would be smeared. Returns the first mismatch, or an empty string when there is none or the
// sprite opts out.
std::string sliceProblem(const SpriteDef& def, cairo_surface_t* image) {
  if (!def.checkSlices) return {};
  const auto& b = def.border;
  // Allows each channel to be off by 3 of 255, so small rounding differences in rendering do not
  // count.
  const int tolerance = 3;
  // In each row, the first column after the left border is the reference for the rest of the
  // middle. At width 100 with borders of 20, column 20 is compared with columns 21 to 79. An axis
  // with no border on either side is not checked, and the contact sheet does not stretch it
  // either.
  if (b[0] > 0 || b[2] > 0) {
    for (int y = 0; y < def.h; ++y)
      for (int x = b[0] + 1; x < def.w - b[2]; ++x)
        if (!near(pixel(image, x, y), pixel(image, b[0], y), tolerance))
          return "columns " + std::to_string(b[0]) + " to " + std::to_string(def.w - b[2] - 1) +
                 " stretch but differ at x " + std::to_string(x) + ", y " + std::to_string(y) +
                 " (widen the left/right border or remove the horizontal variation)";
  }
  // The same check turned by a quarter: each column is compared with its own first row below the
  // top border.
  if (b[1] > 0 || b[3] > 0) {
    for (int x = 0; x < def.w; ++x)
      for (int y = b[1] + 1; y < def.h - b[3]; ++y)
        if (!near(pixel(image, x, y), pixel(image, x, b[1]), tolerance))
          return "rows " + std::to_string(b[1]) + " to " + std::to_string(def.h - b[3] - 1) +
                 " stretch but differ at x " + std::to_string(x) + ", y " + std::to_string(y) +
                 " (widen the top/bottom border or remove the vertical variation)";
  }
  return {};
}

// Finds sprites that came out empty or were cut off by their frame. The empty test comes first and
// also applies to sprites marked "bleed", which skip only the edge test.
std::string coverageProblem(const SpriteDef& def, cairo_surface_t* image) {
  bool any = false;
  for (int y = 0; y < def.h && !any; ++y)
    for (int x = 0; x < def.w && !any; ++x) any = alpha(pixel(image, x, y)) > 0;
  if (!any) return "nothing was drawn";
  if (def.bleed) return {};
  // Compared with alpha from 0 to 255: an edge pixel of 48 still passes and 49 is reported.
  const int limit = 48;  // a faint shadow fringe is fine, a cut-off shape is not
  for (int x = 0; x < def.w; ++x)
    for (int y : {0, def.h - 1})
      if (alpha(pixel(image, x, y)) > limit)
        return "drawn up to the edge at x " + std::to_string(x) + ", y " + std::to_string(y) +
               " (cut off? mark it \"bleed\" if meant)";
  for (int y = 0; y < def.h; ++y)
    for (int x : {0, def.w - 1})
      if (alpha(pixel(image, x, y)) > limit)
        return "drawn up to the edge at x " + std::to_string(x) + ", y " + std::to_string(y) +
               " (cut off? mark it \"bleed\" if meant)";
  return {};
}

// Writes <group>/<name>.png for each sprite and one _sprites.json per group below sprites/ui.
void writeSprites(const fs::path& outRoot, const std::vector<SpriteDef>& sprites,
                  const std::vector<Surface>& images) {
  const fs::path uiRoot = outRoot / "sprites" / "ui";
  // Sprites renamed or removed from the manifest must not linger from an earlier run.
  if (fs::is_directory(uiRoot)) {
    // Only PNG files and _sprites.json directly inside the group folders are deleted. Other files,
    // deeper folders and emptied group folders stay.
    for (const auto& dir : fs::directory_iterator(uiRoot)) {
      if (!dir.is_directory()) continue;
      for (const auto& f : fs::directory_iterator(dir.path())) {
        const auto name = f.path().filename().string();
        if (f.is_regular_file() && (f.path().extension() == ".png" || name == "_sprites.json"))
          fs::remove(f.path());
      }
    }
  }
  // Collects the metadata by group, so a group's sprites need not be next to each other in the
  // input. Groups are sorted by name, and the ordered JSON keeps sprites in input order within
  // each.
  std::map<std::string, nlohmann::ordered_json> groups;
  for (size_t i = 0; i < sprites.size(); ++i) {
    const SpriteDef& s = sprites[i];
    const fs::path dir = uiRoot / s.group;
    fs::create_directories(dir);
    const fs::path file = dir / (s.name + ".png");
    if (cairo_surface_write_to_png(images[i].get(), file.c_str()) != CAIRO_STATUS_SUCCESS)
      throw std::runtime_error("cannot write " + file.string());
    nlohmann::ordered_json meta;
    meta["w"] = s.w;
    meta["h"] = s.h;
    meta["pivot"] = {number(s.pivot[0]), number(s.pivot[1])};
    meta["ppu"] = 100;
    meta["border"] = {s.border[0], s.border[1], s.border[2], s.border[3]};
    groups[s.group][s.name] = meta;
  }
  for (const auto& [group, sheet] : groups) {
    const fs::path file = uiRoot / group / "_sprites.json";
    std::ofstream out(file, std::ios::binary);
    out << sheet.dump(2) << "\n";
    if (!out) throw std::runtime_error("cannot write " + file.string());
  }
}

// Works in two passes: the first places every cell and so finds the sheet's height, the second
// draws. A heading starts whenever the group changes from one sprite to the next, so a group split
// up in the input gets more than one.
void writeContactSheet(const fs::path& file, const std::vector<SpriteDef>& sprites,
                       const std::vector<Surface>& images) {
  const double sheetW = 1600, margin = 30, gap = 22, label = 34, heading = 56;
  const double maxSide = 300;  // big pictures are shown scaled down so the sheet stays readable

  // One picture on the sheet. A sprite with a border gets two, its plain form and a stretched
  // sample. The index serves both sprites and images.
  struct Cell {
    size_t sprite;
    bool stretched;
    double w, h;  // drawn size
  };
  // Lay out first to know the height, then draw.
  struct Placed {
    // The position is the picture's top left corner on the sheet, with the caption below it.
    Cell cell;
    double x, y;
  };
  std::vector<std::pair<std::string, double>> headings;
  std::vector<Placed> placed;
  double y = margin;
  std::string group;
  double x = margin, rowH = 0;
  for (size_t i = 0; i < sprites.size(); ++i) {
    const SpriteDef& s = sprites[i];
    if (s.group != group) {
      // Steps past the previous group's last row, which the wrapping code has not yet added to y.
      // The first group has no such row.
      if (!group.empty()) y += rowH + gap;
      group = s.group;
      headings.push_back({group, y});
      y += heading;
      x = margin;
      rowH = 0;
    }
    std::vector<Cell> cells{{i, false, double(s.w), double(s.h)}};
    if (sliced(s)) {
      const bool horizontal = s.border[0] > 0 || s.border[2] > 0;
      const bool vertical = s.border[1] > 0 || s.border[3] > 0;
      // Stretches only along axes that have a border, by a factor or a fixed amount, whichever
      // gives more. A width of 100 becomes 280 (100 + 180), and 300 becomes 600 (300 * 2).
      cells.push_back({i, true, horizontal ? std::max(s.w * 2.0, s.w + 180.0) : double(s.w),
                       vertical ? std::max(s.h * 1.8, s.h + 120.0) : double(s.h)});
    }
    for (Cell& c : cells) {
      const double limit = c.stretched ? sheetW - 2 * margin : maxSide;
      // Shrinks by the longer side and never enlarges. A plain 600 by 400 picture gets 300 / 600 =
      // 0.5 and is shown at 300 by 200, while a stretched one may use the full 1540 between the
      // margins.
      const double scale = std::min(1.0, limit / std::max(c.w, c.h));
      c.w *= scale;
      c.h *= scale;
      // Narrow pictures still take up 150, leaving room for the caption.
      const double cw = std::max(c.w, 150.0);
      // The second test keeps a cell that is first in its row from wrapping, which would only add
      // an empty row.
      if (x + cw > sheetW - margin && x > margin) {
        x = margin;
        y += rowH + gap;
        rowH = 0;
      }
      placed.push_back({c, x, y});
      x += cw + gap;
      // The tallest cell sets the row's height, caption space included.
      rowH = std::max(rowH, c.h + label);
    }
  }
  // y is still the top of the last row, so that row's height has to be added.
  const double sheetH = y + rowH + margin;

  Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(sheetW), int(sheetH)));
  cairo_t* cr = cairo_create(sheet.get());
  cairo_set_source_rgb(cr, 1.0, 0.972, 0.937);
  cairo_paint(cr);
  cairo_select_font_face(cr, "Noto Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  for (const auto& [name, hy] : headings) {
    cairo_set_source_rgb(cr, 0.48, 0.31, 0.37);
    cairo_set_font_size(cr, 30);
    cairo_move_to(cr, margin, hy + 36);
    cairo_show_text(cr, name.c_str());
  }
  cairo_select_font_face(cr, "Noto Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  for (const Placed& p : placed) {
    const SpriteDef& s = sprites[p.cell.sprite];
    cairo_surface_t* img = images[p.cell.sprite].get();
    checkerboard(cr, p.x, p.y, p.cell.w, p.cell.h);
    // A scaled-down cell is drawn at full size and shrunk, so stretched slices keep their corners.
    const double full = p.cell.stretched ? std::max(p.cell.w / s.w, p.cell.h / s.h) : p.cell.w / s.w;
    const double scale = std::min(1.0, p.cell.stretched ? 1.0 : full);
    cairo_save(cr);
    cairo_translate(cr, p.x, p.y);
    if (p.cell.stretched) {
      drawSliced(cr, img, s, 0, 0, p.cell.w, p.cell.h);
    } else {
      // Recovers the scale chosen in the layout from the width: 300 / 600 gives 0.5 again. The
      // layout scaled both sides alike, so one factor serves for both.
      cairo_scale(cr, scale, scale);
      cairo_set_source_surface(cr, img, 0, 0);
      cairo_paint(cr);
    }
    cairo_restore(cr);
    const std::string text = p.cell.stretched ? "  (9-slice stretched)" : s.name + "  " +
                             std::to_string(s.w) + "x" + std::to_string(s.h);
    cairo_set_source_rgb(cr, 0.42, 0.30, 0.35);
    cairo_set_font_size(cr, 15);
    // The text's baseline is 21 below the picture, inside the 34 that the layout reserved for it.
    cairo_move_to(cr, p.x, p.y + p.cell.h + 21);
    cairo_show_text(cr, text.c_str());
  }
  cairo_destroy(cr);
  fs::create_directories(file.parent_path());
  if (cairo_surface_write_to_png(sheet.get(), file.c_str()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + file.string());
}

// Composes a sample screen from the finished sprites, to show how they look together. Positions
// are in a 1080 by 1920 space, and the scale on the context halves them to a 540 by 960 picture.
// Drawing order is stacking order, so moving a call changes what covers what.
void writeMockup(const fs::path& file, const std::vector<SpriteDef>& sprites, const std::vector<Surface>& images) {
  const double scale = 0.5;
  Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(1080 * scale), int(1920 * scale)));
  cairo_t* cr = cairo_create(sheet.get());
  cairo_scale(cr, scale, scale);
  cairo_set_source_rgb(cr, 1.0, 0.972, 0.937);
  cairo_paint(cr);
  // Looks a sprite up by "group/name". The vector's size stands for not found, as it can never be
  // a valid index.
  auto find = [&](const std::string& id) -> size_t {
    for (size_t i = 0; i < sprites.size(); ++i)
      if (sprites[i].group + "/" + sprites[i].name == id) return i;
    return sprites.size();
  };
  // Draws a sprite at (x, y); a size other than its own stretches it, 9-sliced when it has a border.
  auto put = [&](const std::string& id, double x, double y, double w = 0, double h = 0) {
    const size_t i = find(id);
    // An unknown id is skipped without an error, so a renamed sprite leaves a gap in the mockup
    // and does not stop the run.
    if (i == sprites.size()) return;
    const SpriteDef& s = sprites[i];
    // A size left out, or given as 0, means the sprite's own size on that axis.
    if (w <= 0) w = s.w;
    if (h <= 0) h = s.h;
    if (sliced(s)) {
      drawSliced(cr, images[i].get(), s, x, y, w, h);
      return;
    }
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Without a border each axis is scaled on its own, so a target of other proportions distorts
    // the sprite.
    cairo_scale(cr, w / s.w, h / s.h);
    cairo_set_source_surface(cr, images[i].get(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
  };
  // Labels are in the warm ink: white on the pastel faces would be too faint to read.
  auto text = [&](const std::string& t, double x, double y, double size, bool centre = false) {
    cairo_select_font_face(cr, "Noto Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, t.c_str(), &ext);
    cairo_set_source_rgb(cr, 0.48, 0.31, 0.37);
    // Centres the visible ink, not the pen position. For x 540, width 100 and bearing 2 the pen
    // starts at 488, and the ink runs from 490 to 590.
    cairo_move_to(cr, centre ? x - ext.width / 2 - ext.x_bearing : x, y);
    cairo_show_text(cr, t.c_str());
  };

  put("loading/backdrop", 0, 0, 1080, 1920);
  put("panels/bar_top", 0, 0, 1080, 200);
  const char* currencies[] = {"coin", "jewel", "colourpass"};
  const char* amounts[] = {"12.3K", "45", "7"};
  for (int k = 0; k < 3; ++k) {
    // Three equal groups starting at x 40, 380 and 720; the icon, amount and plus button are
    // offsets from there.
    const double x = 40 + k * 340;
    put("panels/balance", x + 30, 56, 290, 84);
    put(std::string("currency/") + currencies[k], x, 46);
    text(amounts[k], x + 120, 112, 38);
    put("buttons/round_plus", x + 250, 50, 96, 96);
  }
  const char* cats[] = {"hair", "eyebrow", "eye", "mouth", "top", "pants", "onepiece", "shoes", "accA"};
  // Only the first tab uses its "_on" sprite.
  for (int k = 0; k < 9; ++k)
    put(std::string("tabs/tab_") + cats[k] + (k == 0 ? "_on" : "_off"), 24, 220 + k * 150);
  // This y matches the fifth tab, "top": 220 + 4 * 150 = 820.
  put("badges/dot", 134, 820);
  put("panels/inset", 190, 226, 866, 1440);
  // Track and handle share their top, which shows the list scrolled to its start.
  put("sliders/scroll_track", 1020, 250, 24, 1390);
  put("sliders/scroll_handle", 1020, 250, 24, 420);
  for (int k = 0; k < 25; ++k) {
    // Five columns by five rows: k 6 is column 1, row 1, at x 372, y 426, and is the one drawn as
    // selected.
    const double x = 212 + (k % 5) * 160, y = 250 + (k / 5) * 176;
    put(k == 6 ? "frames/item_selected" : "frames/item_normal", x, y, 150, 150);
    // The column also picks the kind of tag. Column 0 has none, which is why tags are drawn only
    // from 1 upwards.
    const int way = k % 5;
    // The remainders by 3, 4 and 2 mix the marks so that cells show different combinations. The
    // lock falls on k 1, 4, 7 and so on.
    if (k % 3 == 1) {
      put("frames/item_veil", x, y, 150, 150);
      put("marks/lock", x + 40, y + 36);
    }
    if (k % 4 == 0) put("marks/new", x - 8, y - 10, 84, 45);
    if (k % 2 == 0) put("marks/colour", x + 100, y + 100, 48, 45);
    // Locked cells outside column 0 get a tag: k 1, 4, 7, 13, 16, 19 and 22, which covers all four
    // kinds. k 10 is locked but in column 0, so it has none.
    if (way >= 1 && k % 3 == 1) {
      const char* tags[] = {"", "tag_video", "tag_game", "tag_coin", "tag_jewel"};
      put("tags/tag_badge", x + 10, y + 112, 130, 52);
      put(std::string("tags/") + tags[way], x + 4, y + 104, 64, 64);
      if (way >= 2) text(way == 3 ? "300" : "5", x + 72, y + 150, 28);
    }
  }
  put("panels/bar_bottom", 0, 1700, 1080, 220);
  const char* buttons[] = {"round_home", "round_reset", "round_camera", "round_save", "round_shop", "round_sound_on"};
  for (int k = 0; k < 6; ++k) put(std::string("buttons/") + buttons[k], 60 + k * 166, 1762);

  // Covers everything drawn so far; the popup has to come after it to stay undimmed.
  put("panels/dim", 0, 0, 1080, 1920);
  put("panels/popup", 130, 640, 820, 640);
  put("panels/title", 250, 580, 580, 120);
  // Centred on x 540, the middle of the 1080 wide screen. The button labels below use their
  // button's middle instead: 190 + 330 / 2 = 355 and 560 + 330 / 2 = 725.
  text("Notice", 540, 652, 46, true);
  text("Are you sure you want to", 540, 820, 40, true);
  text("unlock the selected color?", 540, 876, 40, true);
  put("currency/colourpass_large", 444, 900);
  put("buttons/btn_cream", 190, 1120, 330, 120);
  put("buttons/btn_pink", 560, 1120, 330, 120);
  text("No", 355, 1190, 42, true);
  text("Yes", 725, 1190, 42, true);
  put("buttons/round_close", 860, 600, 110, 110);
  cairo_destroy(cr);
  fs::create_directories(file.parent_path());
  if (cairo_surface_write_to_png(sheet.get(), file.c_str()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + file.string());
}

}  // namespace skingen
