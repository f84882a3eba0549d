// piecepack --list pieces.json --sprites DIR --out DIR --stamp FILE
//
// Copies the named thumbnails ("item_list/top/Codi_Top_Thumb_Image_101_1") out of their
// folders' atlases into one atlas page of their own, under the same sprite names. Fails, naming
// the piece, when a thumbnail or its atlas is missing.
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// Returns 1 so that main can report and leave in one statement, as in "return fail(...)".
int fail(const std::string& msg) {
  std::fprintf(stderr, "piecepack: %s\n", msg.c_str());
  return 1;
}

// Throws both when the file cannot be opened and when parse() rejects its text. The catch in main
// turns either into a fail() message.
nlohmann::json readJson(const fs::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return nlohmann::json::parse(in);
}

// One source folder, loaded when its first piece comes up. The pages keep the order of the atlas's
// "pages" list, because each sprite's "page" number indexes into it.
struct Folder {
  nlohmann::json atlas;
  std::vector<cairo_surface_t*> pages;
};

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> args;
  // Arguments are read in pairs. A last flag without a value is left out of the map, so a required
  // one is then reported as missing.
  for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
  for (const char* need : {"--list", "--sprites", "--out", "--stamp"})
    if (!args.count(need)) return fail(std::string("missing ") + need);

  try {
    const nlohmann::json list = readJson(args["--list"]);
    const auto& pieces = list.at("pieces");
    constexpr int kCell = 160, kCols = 12;
    const int n = static_cast<int>(pieces.size());
    if (n == 0) return fail("no pieces in " + args["--list"]);
    // Rounds up, so a part-filled row counts: 12 pieces give 23 / 12 = 1 row, 13 give 24 / 12 = 2.
    const int rows = (n + kCols - 1) / kCols;

    // With fewer than 12 pieces the page is only as wide as they need: 5 pieces make it 800 by
    // 160.
    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::min(n, kCols) * kCell, rows * kCell);
    cairo_t* cr = cairo_create(page);
    // Source pixels replace those on the page, alpha included, and are not blended over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);

    std::map<std::string, Folder> folders;
    nlohmann::json out = {{"pages", {"_atlas0.png"}}, {"sprites", nlohmann::json::object()}};
    for (int i = 0; i < n; ++i) {
      const std::string key = pieces[static_cast<size_t>(i)].get<std::string>();
      const size_t slash = key.rfind('/');
      if (slash == std::string::npos) return fail("'" + key + "' names no folder");
      const std::string folderName = key.substr(0, slash), name = key.substr(slash + 1);
      // The new atlas is keyed by the bare name, so "a/x" and "b/x" collide here although their
      // full keys differ.
      if (out["sprites"].contains(name)) return fail("'" + name + "' is listed twice");
      Folder& f = folders[folderName];
      const fs::path dir = fs::path(args["--sprites"]) / folderName;
      // A Folder just created by the map holds a null atlas, which marks it as not loaded yet.
      // Later pieces of the same folder reuse its atlas and pages.
      if (f.atlas.is_null()) {
        f.atlas = readJson(dir / "_atlas.json");
        for (const auto& file : f.atlas.at("pages")) {
          cairo_surface_t* s = cairo_image_surface_create_from_png((dir / file.get<std::string>()).c_str());
          if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return fail("cannot read a page of " + dir.string());
          f.pages.push_back(s);
        }
      }
      const auto& sprites = f.atlas.at("sprites");
      if (!sprites.contains(name)) return fail("'" + key + "' is not in its folder's atlas");
      const auto& e = sprites[name];
      // Cells fill row by row in list order: piece 13 is in column 1 of row 1, at x 160, y 160.
      const int x = (i % kCols) * kCell, y = (i / kCols) * kCell;
      const int sx = e.at("x"), sy = e.at("y"), w = e.at("w"), h = e.at("h");
      if (w > kCell || h > kCell) return fail("'" + key + "' is larger than a cell");
      // Shifts the whole source page so that the sprite's corner lands on the cell's corner: for
      // sx 300 and x 160 the page starts at -140. The rectangle below then limits the copy to the
      // sprite, keeping its atlas neighbours out. A page number out of range throws from at().
      cairo_set_source_surface(cr, f.pages.at(e.at("page").get<size_t>()), x - sx, y - sy);
      cairo_rectangle(cr, x, y, w, h);
      cairo_fill(cr);
      // The sprite keeps its own size at the cell's top left corner, and the rest of the cell
      // stays transparent. A missing "pivot" throws, while a missing "ppu" becomes 100.
      out["sprites"][name] = {{"page", 0}, {"x", x}, {"y", y}, {"w", w}, {"h", h}, {"pivot", e.at("pivot")}, {"ppu", e.value("ppu", 100)}};
    }
    cairo_destroy(cr);

    const fs::path outDir = args["--out"];
    fs::create_directories(outDir);
    if (cairo_surface_write_to_png(page, (outDir / "_atlas0.png").c_str()) != CAIRO_STATUS_SUCCESS)
      return fail("cannot write " + (outDir / "_atlas0.png").string());
    cairo_surface_destroy(page);
    for (auto& [_, f] : folders)
      for (cairo_surface_t* s : f.pages) cairo_surface_destroy(s);
    std::ofstream(outDir / "_atlas.json") << out.dump(1) << "\n";
    // The stamp comes after the page and the atlas, so a run that stops with an error before this
    // point leaves it untouched.
    std::ofstream(args["--stamp"]) << n << " pieces\n";
    std::printf("piecepack: %d pieces from %zu folders\n", n, folders.size());
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  return 0;
}
