// validate: fails the build when the catalogue or the layer data break a rule of the wardrobe.
//   validate --catalogue DIR --sprites DIR [--stamp FILE]
#include "Validate.hpp"

#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
  std::filesystem::path cat, sprites, stamp;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--catalogue") cat = argv[i + 1];
    else if (a == "--sprites") sprites = argv[i + 1];
    else if (a == "--stamp") stamp = argv[i + 1];
  }
  if (cat.empty() || sprites.empty()) {
    std::cerr << "usage: validate --catalogue DIR --sprites DIR [--stamp FILE]\n";
    return 2;
  }
  validate::Report r = validate::run(cat, sprites);
  for (auto& e : r.errors) std::cerr << "validate: " << (cat / e).string() << "\n";
  if (!r.ok()) {
    std::cerr << "validate: " << r.errors.size() << " problem(s) in the content\n";
    return 1;
  }
  std::string summary;
  int items = 0, looks = 0;
  for (auto& [code, n] : r.counts) {
    summary += " " + code + " " + std::to_string(n.first) + "/" + std::to_string(n.second);
    items += n.first, looks += n.second;
  }
  std::cout << "validate: catalogue ok, " << items << " items, " << looks << " looks (items/looks:" << summary << ")\n";
  if (!stamp.empty()) std::ofstream(stamp) << "ok\n";
  return 0;
}
