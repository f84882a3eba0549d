#include "Recipe.hpp"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace art {

Colors colors(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream ss(text);
  // A trailing '+' yields no empty part, so "pink+" counts as one colour.
  for (std::string p; std::getline(ss, p, '+');) parts.push_back(p);
  if (parts.empty()) throw std::runtime_error("empty colour variant");
  Colors c;
  c.names = text;
  c.a = derive(parts[0]);
  c.b = derive(parts.size() > 1 ? parts[1] : std::string("#FFFFFF"));
  // Without a third name, c is the main colour mixed with white.
  c.c = derive(parts.size() > 2 ? parts[2] : toHex(mix(c.a.base, hex("#FFFFFF"), 0.55)));
  if (parts.size() <= 1) c.b = derive("#FFFDF8");
  return c;
}

Rgb role(const Colors& c, const std::string& r) {
  if (r == "a") return c.a.base;
  if (r == "b") return c.b.base;
  if (r == "c") return c.c.base;
  if (r == "ashade") return c.a.shade;
  if (r == "ahi") return c.a.hi;
  if (r == "line") return c.a.line;
  if (r == "white") return hex("#FFFFFF");
  return hex(r);
}

int addItem(Gen& g, const std::string& code, const json& item, const ItemDraw& front, const ItemDraw& back,
            double minBox) {
  const Names& nm = names(code);
  int n = item.at("n");
  const json& cols = item.at("colors");
  int v = 0;
  for (auto& text : cols) {
    ++v;
    Colors c;
    try {
      c = colors(text.get<std::string>());
    } catch (const std::exception& e) {
      throw std::runtime_error(code + " item " + std::to_string(n) + " colour " + std::to_string(v) + ": " + e.what());
    }
    std::string index = idx(n, v);
    Job j;
    Layer f;
    f.folder = nm.folder;
    f.name = nm.front + index;
    f.draw = [front, c](cairo_t* cr) { front(cr, c); };
    Thumb t;
    t.folder = nm.thumbs;
    t.name = nm.thumbPrefix + index;
    t.minBox = minBox;
    t.oneSide = item.value("thumb", "") == "one";
    t.fit = item.value("thumbFit", t.fit);
    if (back) {
      Layer b;
      b.folder = nm.back;
      b.name = nm.backPrefix + index;
      b.aliases = {f.name + "_1"}; // the title preview finds a back image as front name + "_1"
      b.draw = [back, c](cairo_t* cr) { back(cr, c); };
      j.layers.push_back(std::move(b));
      j.layers.push_back(std::move(f));
      t.layers = {0, 1};
      if (code == "hair") {
        // The hair sits on a plain head, so its thumbnail reads as hair, not a hood. Every hair is
        // framed on the same window of the shared frame, so the head is one size across the list:
        // short cuts keep their size, long hair runs out at the square's bottom edge.
        t.custom = [front, back, c](cairo_t* cr) {
          constexpr double kSpan = 720, kTop = -56; // frame pixels across the square; its top edge
          const double k = kThumb / kSpan;
          cairo_scale(cr, k, k);
          cairo_translate(cr, kSpan / 2 - kCx, -kTop);
          setLineBoost(std::clamp(1.5 / (5 * k), 1.0, 2.6));
          cairo_save(cr);
          back(cr, c);
          cairo_restore(cr);
          paint(cr, blob(body::headOutline()), kSkin, {4, 0, 0, 0, true});
          cairo_save(cr);
          front(cr, c);
          cairo_restore(cr);
        };
      }
    } else {
      j.layers.push_back(std::move(f));
      t.layers = {0};
    }
    j.thumbs.push_back(std::move(t));
    g.add(std::move(j));
  }
  return v;
}

} // namespace art
