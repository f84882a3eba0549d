// artgen: renders the wardrobe's pictures from the recipes under content/art into the build's
// generated/sprites folder.
#include "Categories.hpp"

#include <sched.h>

#include <chrono>
#include <fstream>
#include <iostream>

namespace fs = std::filesystem;

namespace {

// Comments in the JSON are accepted. Parse errors are rethrown with the path, which the parser
// does not know.
art::json readJson(const fs::path& p) {
  std::ifstream in(p);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  try {
    return art::json::parse(in, nullptr, true, true);
  } catch (const std::exception& e) {
    throw std::runtime_error(p.string() + ": " + e.what());
  }
}

// Counts the cores this process may run on, which can be fewer than the machine has. If the call
// fails, 2 is used.
int usableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return 2;
}

} // namespace

int main(int argc, char** argv) {
  fs::path art, out, stamp;
  int jobs = usableCores();
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--art" && i + 1 < argc) art = argv[++i];
    else if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a == "--stamp" && i + 1 < argc) stamp = argv[++i];
    else if (a == "--jobs" && i + 1 < argc) jobs = std::stoi(argv[++i]);
    else {
      std::cerr << "usage: artgen --art DIR --out DIR [--stamp FILE] [--jobs N]\n";
      return 2;
    }
  }
  if (art.empty() || out.empty()) {
    std::cerr << "usage: artgen --art DIR --out DIR [--stamp FILE] [--jobs N]\n";
    return 2;
  }
  auto t0 = std::chrono::steady_clock::now();
  try {
    // Palettes come first, before the steps below turn recipe colour names into palettes. This
    // file is required: a missing one throws, whereas the recipe files go through opt and fall
    // back to an empty object.
    art::loadPalettes(readJson(art / "palettes.json").at("colors"));
    art::Recipes r;
    auto opt = [&](const char* f) { return fs::exists(art / f) ? readJson(art / f) : art::json::object(); };
    r.hair = opt("hair.json");
    r.eyebrow = opt("eyebrow.json");
    r.eye = opt("eye.json");
    r.mouth = opt("mouth.json");
    r.top = opt("top.json");
    r.pants = opt("pants.json");
    r.onepiece = opt("onepiece.json");
    r.shoes = opt("shoes.json");
    r.acc = opt("accessories.json");
    r.bg = opt("backgrounds.json");
    art::Gen g(out);
    art::addBody(g);
    art::addHair(g, r.hair);
    art::addFace(g, r);
    art::addClothes(g, r);
    art::addAccessories(g, r.acc);
    art::addBackgrounds(g, r.bg);
    // The add calls above just queue jobs; rendering and writing happen in run.
    size_t n = g.size();
    int errors = g.run(jobs);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::cout << "artgen: " << n << " jobs on " << jobs << " threads in " << s << " s\n";
    // Any failed job ends the program with 1 before the stamp is written, so a fresh stamp means
    // that every job succeeded.
    if (errors) {
      std::cerr << "artgen: " << errors << " job(s) failed\n";
      return 1;
    }
    if (!stamp.empty()) std::ofstream(stamp) << n << " jobs\n";
  } catch (const std::exception& e) {
    std::cerr << "artgen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
