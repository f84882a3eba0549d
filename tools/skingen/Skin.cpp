/*
 * Expands skin manifests into a flat list of sprite definitions with their SVG text filled in.
 * loadSkin parses skin.json and the skin.d files, checks an entry's size and border, then walks
 * the combinations of its "for" axes. For a combination it builds a list of variable scopes and
 * passes group, name, template path and template text through substitute, which recurses into
 * variable values and "@" files. The "where" string grows on the way down, so a ContentError names
 * the place that caused it.
 */
#include "Skin.hpp"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace skingen {
namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

// Counted in nested substitute calls, so a variable that refers to itself fails at depth 13
// instead of exhausting the stack.
constexpr int kMaxDepth = 12;  // deeper nesting is a loop in the variables

std::string readText(const fs::path& file, const std::string& where) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(where + ": cannot read " + file.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The first scope holding the key wins and hides the later ones. The result points into the
// caller's maps; null means not found, while an empty string is a valid value.
const std::string* lookup(const std::vector<const Vars*>& scopes, const std::string& key) {
  for (const Vars* scope : scopes) {
    auto it = scope->find(key);
    if (it != scope->end()) return &it->second;
  }
  return nullptr;
}

// Integers are tested first because is_number is true for them too, and the stream keeps six
// significant digits: 16777215 would become 1.67772e+07. Fractions take the stream, so 0.25 gives
// "0.25" and 1.0 gives "1". Booleans and nested values are refused.
std::string scalarText(const json& v, const std::string& where, const std::string& key) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return std::to_string(v.get<long long>());
  if (v.is_number()) {
    std::ostringstream s;
    s << v.get<double>();
    return s.str();
  }
  throw ContentError(where + ": variable \"" + key + "\" must be a string or a number");
}

// Null stands for a missing block and gives no variables. Values are stored raw; references inside
// them are resolved when substitute uses them.
Vars readVars(const json& obj, const std::string& where) {
  Vars vars;
  if (obj.is_null()) return vars;
  if (!obj.is_object()) throw ContentError(where + ": \"vars\" must be an object");
  for (auto& [k, v] : obj.items()) vars[k] = scalarText(v, where, k);
  return vars;
}

// The names become folder and file names, and "group/name" is the key for finding duplicates, so a
// slash must not get in. An empty name fails too.
bool validName(const std::string& s) {
  static const std::regex re("[A-Za-z0-9_]+");
  return std::regex_match(s, re);
}

// One axis of a "for" block: the loop values, each with the variables it brings along.
struct Axis {
  std::string key;
  std::vector<std::pair<std::string, Vars>> values;
};

// A list such as ["up", "down"] gives plain values; an object such as {"up": {"dy": 0}} gives "up"
// plus variables that apply while it is the current value. ordered_json keeps file order, which
// fixes the order of the sprites.
std::vector<Axis> readAxes(const json& block, const std::string& where) {
  std::vector<Axis> axes;
  if (block.is_null()) return axes;
  if (!block.is_object()) throw ContentError(where + ": \"for\" must be an object");
  for (auto& [key, values] : block.items()) {
    Axis axis{key, {}};
    if (values.is_array()) {
      for (auto& v : values) axis.values.push_back({scalarText(v, where, key), {}});
    } else if (values.is_object()) {
      for (auto& [value, vars] : values.items())
        axis.values.push_back({value, readVars(vars, where + " (" + key + " = " + value + ")")});
    } else {
      throw ContentError(where + ": \"for\"." + key + " must be a list or an object");
    }
    // The walk in loadSkin reads the first value of an axis before testing its length, so an empty
    // axis would index out of bounds.
    if (axis.values.empty()) throw ContentError(where + ": \"for\"." + key + " has no values");
    axes.push_back(std::move(axis));
  }
  return axes;
}

std::array<int, 2> readSize(const json& entry, const std::string& where) {
  const json& s = entry.value("size", json());
  if (!s.is_array() || s.size() != 2 || !s[0].is_number_integer() || !s[1].is_number_integer())
    throw ContentError(where + ": \"size\" must be [width, height] in pixels");
  std::array<int, 2> size{s[0].get<int>(), s[1].get<int>()};
  if (size[0] < 1 || size[1] < 1 || size[0] > 4096 || size[1] > 4096)
    throw ContentError(where + ": size out of range (1 to 4096 pixels)");
  return size;
}

}  // namespace

// Literal text is copied, and a placeholder is replaced by its value expanded one level deeper.
// The full scope list stays visible there, so an entry variable may refer to the palette. A
// variable cannot wrap a hidden one of the same name: "${fill}" inside fill finds itself and hits
// the depth limit.
std::string substitute(const std::string& text, const std::vector<const Vars*>& scopes,
                       const fs::path& root, const std::string& where, int depth) {
  if (depth > kMaxDepth) throw ContentError(where + ": variables nest too deeply (a loop?)");
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (true) {
    size_t start = text.find("${", pos);
    if (start == std::string::npos) {
      out.append(text, pos, std::string::npos);
      return out;
    }
    size_t end = text.find('}', start + 2);
    if (end == std::string::npos) throw ContentError(where + ": unterminated ${ in template text");
    out.append(text, pos, start - pos);
    std::string key = text.substr(start + 2, end - start - 2);
    const std::string* value = lookup(scopes, key);
    if (!value) throw ContentError(where + ": unknown variable ${" + key + "}");
    // For "@icons/${icon}.svg" the path is expanded first, then the file is read below root and
    // its text expanded with the same scopes.
    if (!value->empty() && (*value)[0] == '@') {
      std::string file = substitute(value->substr(1), scopes, root, where, depth + 1);
      std::string body = readText(root / file, where + " (${" + key + "})");
      out += substitute(body, scopes, root, where + " in " + file, depth + 1);
    } else {
      out += substitute(*value, scopes, root, where, depth + 1);
    }
    // Scanning resumes in the original text, so output already appended is not expanded again.
    pos = end + 1;
  }
}

std::vector<SpriteDef> loadSkin(const fs::path& root) {
  const fs::path manifestPath = root / "skin.json";
  const std::string manifestName = "content/ui/skin.json";
  json manifest;
  try {
    manifest = json::parse(readText(manifestPath, manifestName));
  } catch (const json::parse_error& e) {
    throw ContentError(manifestName + ": " + e.what());
  }
  const Vars palette = readVars(manifest.value("palette", json::object()), manifestName + " palette");

  // Each screen may keep its sprites in a manifest of its own under skin.d/, sharing the palette;
  // files are read in name order after skin.json, so the output does not depend on the directory.
  std::vector<std::pair<std::string, json>> manifests;
  manifests.emplace_back(manifestName, manifest.value("sprites", json()));
  std::vector<fs::path> extra;
  if (fs::is_directory(root / "skin.d"))
    for (const auto& entry : fs::directory_iterator(root / "skin.d"))
      if (entry.path().extension() == ".json") extra.push_back(entry.path());
  std::sort(extra.begin(), extra.end());
  for (const fs::path& file : extra) {
    const std::string name = "content/ui/skin.d/" + file.filename().string();
    json part;
    try {
      part = json::parse(readText(file, name));
    } catch (const json::parse_error& e) {
      throw ContentError(name + ": " + e.what());
    }
    if (!part.is_object()) throw ContentError(name + ": must be an object with \"sprites\"");
    if (part.contains("palette")) throw ContentError(name + ": the palette lives in content/ui/skin.json only");
    manifests.emplace_back(name, part.value("sprites", json()));
  }

  std::vector<SpriteDef> sprites;
  // Shared by the manifests, so two files cannot both define the same sprite.
  std::set<std::string> seen;
  for (const auto& [source, entries] : manifests) {
    if (!entries.is_array()) throw ContentError(source + ": \"sprites\" must be a list");
    for (size_t i = 0; i < entries.size(); ++i) {
      const json& e = entries[i];
      std::string where = source + " sprite entry " + std::to_string(i + 1);
      if (!e.is_object()) throw ContentError(where + ": must be an object");
      if (e.contains("name") && e["name"].is_string()) where += " (\"" + e["name"].get<std::string>() + "\")";
      for (const char* field : {"group", "name", "svg"})
        if (!e.contains(field) || !e[field].is_string())
          throw ContentError(where + ": \"" + std::string(field) + "\" must be a string");

      const auto size = readSize(e, where);
      std::array<int, 4> border{};
      if (e.contains("border")) {
        const json& b = e["border"];
        if (!b.is_array() || b.size() != 4) throw ContentError(where + ": \"border\" must be [left, top, right, bottom]");
        for (int k = 0; k < 4; ++k) {
          if (!b[k].is_number_integer() || b[k].get<int>() < 0)
            throw ContentError(where + ": border values must be whole pixels, 0 or more");
          border[k] = b[k].get<int>();
        }
        // The >= keeps at least one pixel between opposite borders: width 64 with left 20 and
        // right 43 passes, right 44 fails.
        if (border[0] + border[2] >= size[0] || border[1] + border[3] >= size[1])
          throw ContentError(where + ": border leaves no stretchable middle");
      }
      const Vars entryVars = readVars(e.value("vars", json()), where);
      const std::vector<Axis> axes = readAxes(e.value("for", json()), where);

      // Walk the product of the loop axes, first axis slowest.
      std::vector<size_t> at(axes.size(), 0);
      // Runs like an odometer: axes [s, l] and [up, down] yield s/up, s/down, l/up, l/down.
      // Without axes the body still runs once, giving a single sprite.
      while (true) {
        Vars loopVars;
        for (size_t a = 0; a < axes.size(); ++a) {
          const auto& [value, extra] = axes[a].values[at[a]];
          loopVars[axes[a].key] = value;
          for (auto& [k, v] : extra) loopVars[k] = v;
        }
        const Vars builtins{{"w", std::to_string(size[0])}, {"h", std::to_string(size[1])}};
        // Order is precedence: an entry can override a palette colour for its own sprites. These
        // are pointers, so the maps must outlive the substitute calls below.
        const std::vector<const Vars*> scopes{&entryVars, &loopVars, &builtins, &palette};

        SpriteDef def;
        def.group = substitute(e["group"].get<std::string>(), scopes, root, where);
        def.name = substitute(e["name"].get<std::string>(), scopes, root, where);
        const std::string at_ = where + " -> " + def.group + "/" + def.name;
        if (!validName(def.group) || !validName(def.name))
          throw ContentError(at_ + ": group and sprite names use letters, digits and _ only");
        if (!seen.insert(def.group + "/" + def.name).second)
          throw ContentError(at_ + ": sprite defined twice");
        def.templatePath = substitute(e["svg"].get<std::string>(), scopes, root, at_);
        def.svg = substitute(readText(root / def.templatePath, at_), scopes, root,
                              at_ + " in " + def.templatePath);
        def.w = size[0];
        def.h = size[1];
        def.border = border;
        def.pivot = {size[0] / 2.0, size[1] / 2.0};
        if (e.contains("pivot")) {
          const json& p = e["pivot"];
          if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
            throw ContentError(at_ + ": \"pivot\" must be [x, y] in pixels from the top-left");
          def.pivot = {p[0].get<double>(), p[1].get<double>()};
        }
        def.checkSlices = e.value("slice_check", true);
        def.bleed = e.value("bleed", false);
        sprites.push_back(std::move(def));

        bool done = true;
        for (size_t a = axes.size(); a-- > 0;) {
          // The last axis advances; on passing its end it returns to 0 and the axis before it
          // moves on. When the first wraps too, the product is complete.
          if (++at[a] < axes[a].values.size()) {
            done = false;
            break;
          }
          at[a] = 0;
        }
        if (done) break;
      }
    }
  }
  return sprites;
}

}  // namespace skingen
