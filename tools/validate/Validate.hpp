// Content validator: checks the catalogue files and the layer data against the rules the game's
// catalogue derivation relies on and against the sprites the build generated.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace validate {

struct Report {
  std::vector<std::string> errors;          // "file: entry: problem"
  std::map<std::string, std::pair<int, int>> counts; // category code -> items, looks (variants or the item itself)
  bool ok() const { return errors.empty(); }
};

// catalogueDir holds one <code>.json per category and layers.json; spritesDir is generated/sprites.
Report run(const std::filesystem::path& catalogueDir, const std::filesystem::path& spritesDir);

// Characters dropped from a sprite's name to find the index, by category number (1-16; 16 is the
// background variants' thumbnail). 0 for anything else.
int prefixLength(int category);

// Whether a price text parses for an acquisition way.
bool priceParses(int type, const std::string& price);

} // namespace validate
