// contactsheet: the wardrobe at a glance. Draws twelve seeded random outfits on the body, using
// the catalogue, the layer orders of layers.json and the generated sprites, and one sheet of
// thumbnails per category.
//   contactsheet --catalogue DIR --sprites DIR --out DIR [--seed N]
//   contactsheet --sprites DIR --compose OUT.png folder/name ...   (layers in the given order)
#include "Sprites.hpp"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <random>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr double kOx = 400, kOy = 800; // the frame's origin on the 800 x 1600 canvas

json readJson(const fs::path& p) {
  std::ifstream in(p);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  return json::parse(in, nullptr, true, true);
}

// A picture waiting to be drawn. Lower orders are drawn first, so higher ones end up on top.
struct Placed {
  int order;
  std::string folder, name;
};

// The file must hold "items" and "folders": the const lookups here do not create a missing key. A
// field missing inside "folders" gives an empty string.
struct Category {
  json file;
  std::string code;
  const json& items() const { return file["items"]; }
  std::string folder(const char* field) const { return file["folders"].value(field, ""); }
};

// "101_2" gives 101. Text that does not start with a number, including an empty string, gives -1
// instead of an exception, so it falls outside the item ranges tested in outfit.
int itemNumber(const std::string& index) {
  try {
    return std::stoi(index.substr(0, index.find('_')));
  } catch (...) {
    return -1;
  }
}

std::string nameIndex(const std::string& name, size_t prefix) {
  return name.size() > prefix ? name.substr(prefix) : "";
}

// Holds the catalogue, the layer rules and the sprite cache for both kinds of sheet. The
// constructor loads the JSON once; the sheets then share the sprites already read.
class Sheet {
public:
  Sheet(fs::path cat, fs::path sprites) : catDir_(std::move(cat)), sprites_(std::move(sprites)) {
    layers_ = readJson(catDir_ / "layers.json");
    for (auto& e : fs::directory_iterator(catDir_)) {
      if (e.path().extension() != ".json" || e.path().filename() == "layers.json") continue;
      json j = readJson(e.path());
      // Other JSON files may lie in the folder; those without a code are not categories. If two
      // files carry the same code, the one read later replaces the first.
      if (!j.contains("code")) continue;
      cats_[j["code"]] = Category{j, j["code"]};
    }
  }

  // A layer listed without an order counts as 0. An unlisted one throws, because value() needs an
  // object.
  int order(const std::string& layer) { return layers_["layers"][layer].value("order", 0); }

  // A random entry of a category: the item and, when it has variants, one of them.
  const json* pick(const std::string& code, std::mt19937& rng, int* pos = nullptr, int* col = nullptr) {
    auto it = cats_.find(code);
    if (it == cats_.end() || it->second.items().empty()) return nullptr;
    const json& items = it->second.items();
    // The item is drawn first and its colour second, so an item with ten colours is no more likely
    // than one with a single colour. pos and col report positions in the lists, counted from 0,
    // not item numbers.
    int p = std::uniform_int_distribution<int>(0, int(items.size()) - 1)(rng);
    if (pos) *pos = p;
    const json& item = items[size_t(p)];
    if (item["color"].empty()) {
      if (col) *col = 0;
      return &item;
    }
    int c = std::uniform_int_distribution<int>(0, int(item["color"].size()) - 1)(rng);
    if (col) *col = c;
    return &item["color"][size_t(c)];
  }

  void wear(std::vector<Placed>& out, const std::string& code, const json& e, const std::string& front,
            const std::string& back, int orderOverride = 1 << 30) {
    const Category& c = cats_[code];
    // 1 << 30 stands for "no override", which leaves 0 and negative numbers usable as orders. The
    // override moves the front picture; the back one keeps its layer's order.
    out.push_back({orderOverride != (1 << 30) ? orderOverride : order(front), c.folder("Image"), e["Image"]});
    if (!back.empty() && !e.value("ImageBack", "").empty())
      out.push_back({order(back), c.folder("ImageBack"), e["ImageBack"]});
  }

  // Fills a w x h area from the current origin. The position in the bg list decides how: 0 is the
  // default tile with a tint, later ones are repeated tiles, and from pictureFrom on they are
  // single pictures. One tile position also gets an overlay.
  void drawBackground(cairo_t* cr, int pos, int col, const json& entry, double w, double h) {
    const Category& bg = cats_["bg"];
    const json& bgs = layers_["background"];
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    if (pos >= bgs.value("pictureFrom", 16)) {
      const sheet::Sprite* s = sprites_.find(bg.folder("ImageBack"), entry["Image"]);
      if (!s) s = sprites_.find(bg.folder("Image"), entry["Image"]);
      if (s) {
        // The larger ratio makes the picture cover the whole area, and the clip cuts the excess.
        // An 800 x 800 picture in a 400 x 800 area gets max(0.5, 1) = 1 and loses 200 on the left
        // and right.
        double k = std::max(w / s->w, h / s->h);
        cairo_translate(cr, w / 2, h / 2);
        cairo_scale(cr, k, k);
        cairo_set_source_surface(cr, s->img, -s->w / 2.0 - s->x, -s->h / 2.0 - s->y);
        cairo_paint(cr);
      }
    } else {
      std::string name = pos == 0 ? bgs.value("default", "BgImageDefault") : entry["Image"].get<std::string>();
      std::string folder = pos == 0 ? bgs.value("defaultFolder", "bg") : bg.folder("Image");
      const sheet::Sprite* s = sprites_.find(folder, name);
      if (s) {
        // Repeating works on whole surfaces, so the tile is cut out first; otherwise an atlas page
        // would repeat with all its sprites.
        cairo_surface_t* tile = cairo_surface_create_for_rectangle(s->img, s->x, s->y, s->w, s->h);
        cairo_pattern_t* pat = cairo_pattern_create_for_surface(tile);
        cairo_pattern_set_extend(pat, CAIRO_EXTEND_REPEAT);
        cairo_matrix_t m;
        // A pattern matrix maps user space to pattern space, so 2.0 shrinks the tile where 0.5
        // would enlarge it.
        cairo_matrix_init_scale(&m, 2.0, 2.0); // the tile is shown at half size, as in the room
        cairo_pattern_set_matrix(pat, &m);
        cairo_set_source(cr, pat);
        cairo_paint(cr);
        // The context keeps its own reference to the pattern, and the pattern to the tile, so both
        // can be released here.
        cairo_pattern_destroy(pat);
        cairo_surface_destroy(tile);
        if (pos == 0) { // the tint multiplies the plain pattern
          // A position beyond the tint list falls back to white, which leaves the pattern
          // unchanged when multiplied. "FF8000" would give 1, about 0.5 and 0.
          std::string hex = bgs["tints"].size() > size_t(col) ? bgs["tints"][size_t(col)].get<std::string>() : "FFFFFF";
          double r = std::stoi(hex.substr(0, 2), nullptr, 16) / 255.0, g = std::stoi(hex.substr(2, 2), nullptr, 16) / 255.0,
                 b = std::stoi(hex.substr(4, 2), nullptr, 16) / 255.0;
          cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
          cairo_set_source_rgb(cr, r, g, b);
          cairo_paint(cr);
          // Back to normal painting, so that an overlay at this position would not be multiplied
          // as well.
          cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        }
      }
      if (pos == bgs.value("overlayAt", 6)) {
        const sheet::Sprite* o = sprites_.find(bgs.value("overlayFolder", "bg"), bgs.value("overlay", "Bg11"));
        if (o) {
          double k = std::max(w / o->w, h / o->h);
          cairo_translate(cr, w / 2, h / 2);
          cairo_scale(cr, k, k);
          cairo_set_source_surface(cr, o->img, -o->w / 2.0 - o->x, -o->h / 2.0 - o->y);
          cairo_paint(cr);
        }
      }
    }
    cairo_restore(cr);
  }

  // Picks one random outfit and returns its pictures from bottom to top. Every pick and chance
  // takes numbers from the shared generator, so adding, removing or reordering one changes this
  // figure and the ones after it for the same seed. A category that is absent or empty is left
  // out.
  std::vector<Placed> outfit(std::mt19937& rng, std::string& label) {
    std::vector<Placed> out;
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    const json& body = layers_["body"];
    std::string bodyFolder = body["folder"];
    int upper = 0;
    if (auto* e = pick("hair", rng)) wear(out, "hair", *e, "HairFront", "HairBack");
    for (auto [code, layer] : {std::pair{"eyebrow", "Eyebrow"}, {"eye", "Eye"}, {"mouth", "Mouth"}})
      if (auto* e = pick(code, rng)) wear(out, code, *e, layer, "");
    if (chance(0.35)) {
      if (auto* e = pick("onepiece", rng)) {
        wear(out, "onepiece", *e, "Onepiece", "");
        // 26 is the length of "Codi_Onepiece_Front_Image_", so a name ending in "105_2" gives 105.
        int n = itemNumber(nameIndex(e->value("Image", ""), 26));
        // The listed one-pieces go with body top 0, the others with 1. The value picks an entry of
        // BodyTopType at the end.
        upper = ((n >= 101 && n <= 107) || n == 109 || n == 110) ? 0 : 1;
        label += "op" + std::to_string(n) + " ";
      }
    } else {
      if (auto* e = pick("top", rng)) wear(out, "top", *e, "TopFront", "TopBack");
      if (auto* e = pick("pants", rng)) wear(out, "pants", *e, "Pants", "");
    }
    if (chance(0.8))
      if (auto* e = pick("shoes", rng)) wear(out, "shoes", *e, "Shoes", "");
    // accF is left out because its order follows a different rule, further down.
    for (const char* g : {"accA", "accB", "accC", "accD", "accE", "accG"})
      if (chance(0.4))
        if (auto* e = pick(g, rng)) {
          // g[3] is the category letter, so "accB" gives "AccB_Front".
          std::string layer = std::string("Acc") + char(std::toupper(g[3])) + "_Front";
          int n = itemNumber(nameIndex(e->value("Image", ""), 22));
          int own = order(layer);
          // Single items can be lifted or lowered against their layer. If several rules match, the
          // last one wins; without a match the layer's own order stays.
          for (const json& rule : layers_.value("itemOrders", json::array())) {
            const json items = rule.value("items", json::array());
            if (rule.value("layer", "") == layer && std::find(items.begin(), items.end(), n) != items.end())
              own = rule.value("order", own);
          }
          wear(out, g, *e, layer, "", own);
        }
    if (chance(0.6))
      if (auto* e = pick("accF", rng)) {
        int n = itemNumber(nameIndex(e->value("Image", ""), 22));
        const json& over = layers_["accFOverHair"];
        // Items listed in accFOverHair take the order given there, or 5 if it has none, instead of
        // the layer's.
        bool high = std::find(over["items"].begin(), over["items"].end(), n) != over["items"].end();
        wear(out, "accF", *e, "AccF_Front", "", high ? over.value("order", 5) : order("AccF_Front"));
        label += "F" + std::to_string(n) + " ";
      }
    out.push_back({order("BodyHead"), bodyFolder, body["BodyHead"]});
    out.push_back({order("BodyLower"), bodyFolder, body["BodyLower"]});
    out.push_back({order("BodyUpper"), bodyFolder, body["BodyTopType"][size_t(upper)]});
    // A stable sort keeps the order of insertion among equals. The body was added last, so it
    // covers a garment with the same order.
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.order < b.order; });
    return out;
  }

  void outfits(const fs::path& file, unsigned seed) {
    const int cols = 6, rows = 2;
    // Each cell has a 10 pixel margin, which leaves 400 x 800. At 0.47 the 800 x 1600 frame
    // measures 376 x 752, and the shift of 60 adds about 28, so it fits.
    const double cw = 420, ch = 820, k = 0.47;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(cw * cols), int(ch * rows));
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 0.97, 0.94);
    cairo_paint(cr);
    // One generator serves all twelve figures, so the seed fixes the whole sheet and a figure
    // depends on those before it.
    std::mt19937 rng(seed);
    for (int i = 0; i < cols * rows; ++i) {
      std::string label;
      int pos = 0, col = 0;
      const json* bgEntry = pick("bg", rng, &pos, &col);
      auto layers = outfit(rng, label);
      cairo_save(cr);
      cairo_translate(cr, (i % cols) * cw + 10, (i / cols) * ch + 10);
      if (bgEntry) drawBackground(cr, pos, col, *bgEntry, cw - 20, ch - 20);
      cairo_scale(cr, k, k);
      // Coordinates are already scaled here, so the cell width is divided by k: 400 / 0.47 / 2 -
      // 400 is about 25.5, which puts the frame's origin on the middle of the cell.
      cairo_translate(cr, (cw - 20) / k / 2 - kOx, 60); // room above the head for hats and ears
      // Both pictures and body parts have their pivot at the frame's origin, so one point serves
      // for all. A missing sprite is reported and the figure goes on without it.
      for (auto& l : layers)
        if (!sprites_.draw(cr, l.folder, l.name, kOx, kOy))
          std::cerr << "contactsheet: missing sprite " << l.folder << "/" << l.name << "\n";
      cairo_restore(cr);
      // Labels come after the restore, in sheet pixels, so their size and place do not depend on
      // k.
      cairo_set_source_rgb(cr, 0.35, 0.25, 0.3);
      cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
      cairo_set_font_size(cr, 14);
      cairo_move_to(cr, (i % cols) * cw + 16, (i / cols + 1) * ch - 16);
      label += "bg" + std::to_string(pos) + "/" + std::to_string(col);
      cairo_show_text(cr, label.c_str());
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, file.c_str());
    cairo_surface_destroy(s);
  }

  void thumbs(const fs::path& dir) {
    for (auto& [code, c] : cats_) {
      std::vector<std::pair<std::string, std::string>> cells; // thumb, label
      for (auto& item : c.items()) {
        // An item without colours has a thumbnail of its own; otherwise there is one cell per
        // colour.
        if (item["color"].empty()) cells.push_back({item["Thumb"], ""});
        for (auto& v : item["color"]) cells.push_back({v["Thumb"], ""});
      }
      for (auto& cell : cells) {
        size_t cut = cell.first.size() > 6 ? cell.first.find_last_of("_", cell.first.size()) : 0;
        (void)cut;
        // the index is what follows the category's prefix
        size_t p = c.file.value("prefix", 0);
        cell.second = nameIndex(cell.first, size_t(p));
      }
      const int cols = 16, cell = 120;
      // Rounds up: 33 cells give (33 + 15) / 16 = 3 rows. With no cells the sheet is just the 40
      // pixel title strip.
      int rows = int((cells.size() + cols - 1) / cols);
      cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cols * cell, rows * cell + 40);
      cairo_t* cr = cairo_create(s);
      cairo_set_source_rgb(cr, 1, 0.97, 0.94);
      cairo_paint(cr);
      cairo_set_source_rgb(cr, 0.35, 0.25, 0.3);
      cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
      cairo_set_font_size(cr, 22);
      cairo_move_to(cr, 10, 28);
      std::string title = code + ": " + std::to_string(c.items().size()) + " items, " + std::to_string(cells.size()) + " looks";
      cairo_show_text(cr, title.c_str());
      for (size_t i = 0; i < cells.size(); ++i) {
        double x = double(i % cols) * cell, yy = 40 + double(i / cols) * cell;
        cairo_set_source_rgb(cr, 0.96, 0.92, 0.95);
        cairo_rectangle(cr, x + 4, yy + 4, cell - 8, cell - 8);
        cairo_fill(cr);
        cairo_save(cr);
        cairo_translate(cr, x + cell / 2.0, yy + cell / 2.0 - 6);
        // A 160 pixel thumbnail shrinks to about 99, which fits the 112 pixel tile. The shift of 6
        // upward leaves room for the label.
        cairo_scale(cr, 0.62, 0.62);
        if (!sprites_.draw(cr, c.folder("Thumb"), cells[i].first, 0, 0))
          std::cerr << "contactsheet: missing thumbnail " << c.folder("Thumb") << "/" << cells[i].first << "\n";
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0.35, 0.25, 0.3);
        cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 12);
        cairo_move_to(cr, x + 8, yy + cell - 8);
        cairo_show_text(cr, cells[i].second.c_str());
      }
      cairo_destroy(cr);
      cairo_surface_write_to_png(s, (dir / ("thumbs_" + code + ".png")).c_str());
      cairo_surface_destroy(s);
    }
  }

  sheet::Sprites& sprites() { return sprites_; }

private:
  fs::path catDir_;
  sheet::Sprites sprites_;
  json layers_;
  std::map<std::string, Category> cats_;
};

// Dev view: layers in the given order on the body frame; "|" starts the next figure.
int compose(const fs::path& sprites, const fs::path& out, const std::vector<std::string>& refs, const std::vector<int>& crop) {
  sheet::Sprites sp(sprites);
  int figures = 1 + int(std::count(refs.begin(), refs.end(), std::string("|")));
  // Several figures are drawn at half size: three give a canvas of 1200 x 800. A crop replaces
  // these dimensions with its own width and height.
  const double k = figures > 1 ? 0.5 : 1.0;
  int w = int(800 * k * figures), h = int(1600 * k);
  if (crop.size() == 4) w = crop[2], h = crop[3];
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 0.93, 0.95, 1);
  cairo_paint(cr);
  // Done before the scaling, so the crop's corner counts in output pixels, not frame units.
  if (crop.size() == 4) cairo_translate(cr, -crop[0], -crop[1]);
  cairo_scale(cr, k, k);
  int bad = 0;
  for (auto& r : refs) {
    if (r == "|") {
      // Moves add up, and come after the scaling: at 0.5 each one shifts by 400 pixels.
      cairo_translate(cr, 800, 0);
      continue;
    }
    // Folders contain slashes themselves, so the last one separates folder and name.
    size_t slash = r.find_last_of('/');
    if (slash == std::string::npos || !sp.draw(cr, r.substr(0, slash), r.substr(slash + 1), kOx, kOy)) {
      std::cerr << "contactsheet: missing sprite " << r << "\n";
      // The picture is still written without the missing layers, but the exit code becomes 1.
      ++bad;
    }
  }
  cairo_destroy(cr);
  cairo_surface_write_to_png(s, out.c_str());
  cairo_surface_destroy(s);
  return bad ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
  fs::path cat, sprites, out, composeOut;
  unsigned seed = 7;
  std::vector<std::string> refs;
  std::vector<int> crop;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // --crop takes four numbers, x, y, width and height, and has to come before --compose. Once a
    // compose file is set, arguments that match no option are collected as layer references.
    if (a == "--crop" && i + 4 < argc && composeOut.empty()) {
      for (int q = 0; q < 4; ++q) crop.push_back(std::stoi(argv[++i]));
      continue;
    }
    if (a == "--catalogue" && i + 1 < argc) cat = argv[++i];
    else if (a == "--sprites" && i + 1 < argc) sprites = argv[++i];
    else if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a == "--seed" && i + 1 < argc) seed = unsigned(std::stoul(argv[++i]));
    else if (a == "--compose" && i + 1 < argc) composeOut = argv[++i];
    else if (!composeOut.empty()) refs.push_back(a);
    else {
      std::cerr << "usage: contactsheet --catalogue DIR --sprites DIR --out DIR [--seed N]\n";
      return 2;
    }
  }
  try {
    // Compose mode needs no catalogue and ends here, before the check of the other options.
    if (!composeOut.empty()) return compose(sprites, composeOut, refs, crop);
    if (cat.empty() || sprites.empty() || out.empty()) {
      std::cerr << "usage: contactsheet --catalogue DIR --sprites DIR --out DIR [--seed N]\n";
      return 2;
    }
    // Writing a PNG does not create folders, so the output folder must exist before the sheets are
    // saved.
    fs::create_directories(out);
    Sheet sh(cat, sprites);
    sh.outfits(out / "outfits.png", seed);
    sh.thumbs(out);
    std::cout << "contactsheet: wrote " << (out / "outfits.png").string() << " and thumbs_<category>.png\n";
  } catch (const std::exception& e) {
    std::cerr << "contactsheet: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
