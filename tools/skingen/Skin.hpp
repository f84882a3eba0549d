#pragma once
// The interface skin as authored in content/ui: a manifest (skin.json) naming every sprite, the SVG
// template it is drawn from, its size, pivot and 9-slice border, and the variables filled into the
// template. Loading expands the manifest into one fully substituted SVG document per sprite.
#include <array>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace skingen {

// Bad content: the message names the file and the entry.
struct ContentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct SpriteDef {
  std::string group;  // folder under sprites/ui
  std::string name;
  std::string templatePath;  // relative to content/ui, for messages
  std::string svg;           // the document after substitution
  int w = 0;
  int h = 0;
  std::array<double, 2> pivot{};   // pixels from the top-left
  std::array<int, 4> border{};     // left, top, right, bottom
  bool checkSlices = true;         // the stretchable bands must be uniform
  bool bleed = false;              // may touch the edges (full-bleed fills, tiles)
};

using Vars = std::map<std::string, std::string>;

// Replaces every ${name} in text. A value starting with "@" names a file under root whose text is
// substituted in turn; other values are substituted too, so variables may refer to variables.
std::string substitute(const std::string& text, const std::vector<const Vars*>& scopes,
                       const std::filesystem::path& root, const std::string& where, int depth = 0);

// Reads root/skin.json and returns every sprite in manifest order. Throws ContentError.
std::vector<SpriteDef> loadSkin(const std::filesystem::path& root);

}  // namespace skingen
