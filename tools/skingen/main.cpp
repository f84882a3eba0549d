// Generates the interface skin: every sprite of content/ui/skin.json rendered to PNG under
// <out>/sprites/ui/<group>/, one _sprites.json per group, a contact sheet of all of them and a mock
// screen built from them (<contact>_mockup.png).
//   vestora_skingen --content content/ui --out build/generated [--contact file.png] [--stamp file]
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "Render.hpp"
#include "Skin.hpp"

namespace fs = std::filesystem;

// Loads, renders and checks the whole skin in memory before writing, so a rejected sprite leaves
// the previous output in place. Returns 2 for bad arguments, 1 for bad content or another
// exception, and 0 on success.
int main(int argc, char** argv) {
  fs::path content, out, contact, stamp;
  for (int i = 1; i < argc; ++i) {
    // An option given last without its value matches no branch and is reported as an unknown
    // argument.
    const bool hasValue = i + 1 < argc;
    if (!std::strcmp(argv[i], "--content") && hasValue) content = argv[++i];
    else if (!std::strcmp(argv[i], "--out") && hasValue) out = argv[++i];
    else if (!std::strcmp(argv[i], "--contact") && hasValue) contact = argv[++i];
    else if (!std::strcmp(argv[i], "--stamp") && hasValue) stamp = argv[++i];
    else {
      std::fprintf(stderr, "skingen: unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  if (content.empty() || out.empty()) {
    std::fprintf(stderr, "usage: vestora_skingen --content DIR --out DIR [--contact FILE] [--stamp FILE]\n");
    return 2;
  }
  const auto started = std::chrono::steady_clock::now();
  try {
    const std::vector<skingen::SpriteDef> sprites = skingen::loadSkin(content);
    std::vector<skingen::Surface> images;
    // images[i] belongs to sprites[i]; the writers take both lists and need this pairing kept.
    images.reserve(sprites.size());
    int problems = 0;
    for (const auto& def : sprites) {
      images.push_back(skingen::render(def));
      // Both checks run for a sprite and problems are only counted, so one run reports them
      // together. An SVG that render rejects throws instead and ends the run at once.
      for (const std::string& problem : {skingen::coverageProblem(def, images.back().get()),
                                         skingen::sliceProblem(def, images.back().get())}) {
        if (problem.empty()) continue;
        std::fprintf(stderr, "skingen: error: content/ui/%s: sprite %s/%s: %s\n", def.templatePath.c_str(),
                     def.group.c_str(), def.name.c_str(), problem.c_str());
        ++problems;
      }
    }
    if (problems > 0) {
      std::fprintf(stderr, "skingen: %d problem(s); nothing written\n", problems);
      return 1;
    }
    skingen::writeSprites(out, sprites, images);
    if (!contact.empty()) {
      skingen::writeContactSheet(contact, sprites, images);
      // A contact path of out/skin.png puts the mock screen in out/skin_mockup.png.
      skingen::writeMockup(contact.parent_path() / (contact.stem().string() + "_mockup.png"), sprites, images);
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    std::printf("skingen: %zu sprites in %.0f ms\n", sprites.size(), ms);
    // Written last, so a run that fails earlier leaves an existing stamp untouched.
    if (!stamp.empty()) {
      std::ofstream s(stamp);
      s << sprites.size() << " sprites\n";
    }
  } catch (const skingen::ContentError& e) {
    std::fprintf(stderr, "skingen: error: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "skingen: error: %s\n", e.what());
    return 1;
  }
  return 0;
}
