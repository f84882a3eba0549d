/*
 * Parses recipe text line by line into sections of key and value entries, and gives checked access
 * to the entries of one section. Line numbers stay with sections and entries, so an error found
 * long after parsing can still point at its source line. Reading a value through Fields marks its
 * entry as used; finish() must come after the last read, because it rejects whatever is still
 * unmarked.
 */
#include "Recipe.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace soundgen {

namespace {

// Gives an empty string for a blank line. '\r' counts as blank because loadRecipe reads in binary
// mode, where a CR LF line keeps its '\r'.
std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

}  // namespace

void Recipe::fail(int line, const std::string& what) const {
  throw RecipeError(file + ":" + std::to_string(line) + ": " + what);
}

Recipe parseRecipe(const std::string& text, const std::string& file) {
  Recipe recipe;
  recipe.file = file;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    const std::string line = trim(raw);
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      if (line.back() != ']') recipe.fail(lineNo, "section header must end with ']'");
      const std::string inside = trim(line.substr(1, line.size() - 2));
      const auto space = inside.find_first_of(" \t");
      Section s;
      s.kind = inside.substr(0, space);
      // "[instrument soft bass]" gives kind "instrument" and name "soft bass". Without a blank, as
      // in "[song]", the substr above takes the whole text as the kind.
      s.name = space == std::string::npos ? "" : trim(inside.substr(space));
      s.line = lineNo;
      if (s.kind.empty()) recipe.fail(lineNo, "empty section header");
      recipe.sections.push_back(std::move(s));
      continue;
    }
    // Splits at the first '=', so "a = b = c" has the key "a" and the value "b = c".
    const auto eq = line.find('=');
    if (eq == std::string::npos) recipe.fail(lineNo, "expected \"key = value\" or a [section]");
    if (recipe.sections.empty()) recipe.fail(lineNo, "\"" + trim(line.substr(0, eq)) + "\" comes before any [section]");
    Entry e{trim(line.substr(0, eq)), trim(line.substr(eq + 1)), lineNo};
    if (e.key.empty()) recipe.fail(lineNo, "missing key before '='");
    // "notes" lines may repeat and add up in order; any other key is given once.
    if (e.key != "notes")
      for (const Entry& other : recipe.sections.back().entries)
        if (other.key == e.key) recipe.fail(lineNo, "\"" + e.key + "\" given twice in this section");
    recipe.sections.back().entries.push_back(std::move(e));
  }
  return recipe;
}

Recipe loadRecipe(const std::filesystem::path& path, const std::string& shownAs) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RecipeError(shownAs + ": cannot read the file");
  std::ostringstream s;
  s << in.rdbuf();
  return parseRecipe(s.str(), shownAs);
}

Fields::Fields(const Recipe& recipe, const Section& section)
    : recipe_(recipe), section_(section), used_(section.entries.size(), false) {}

// Finding an entry does not mark it as used, so a key tested only with has() is still rejected by
// finish().
const Entry* Fields::find(const std::string& key) const {
  for (const Entry& e : section_.entries)
    if (e.key == key) return &e;
  return nullptr;
}

bool Fields::has(const std::string& key) const { return find(key) != nullptr; }

// Falls back to the section header's line, so a complaint about an absent key still has a place to
// point at.
int Fields::line(const std::string& key) const {
  const Entry* e = find(key);
  return e ? e->line : section_.line;
}

void Fields::fail(const std::string& key, const std::string& what) const {
  recipe_.fail(line(key), "\"" + key + "\": " + what);
}

std::string Fields::text(const std::string& key, const std::string& fallback) {
  for (size_t i = 0; i < section_.entries.size(); ++i)
    if (section_.entries[i].key == key) {
      used_[i] = true;
      return section_.entries[i].value;
    }
  return fallback;
}

std::vector<Entry> Fields::all(const std::string& key) {
  std::vector<Entry> found;
  for (size_t i = 0; i < section_.entries.size(); ++i)
    if (section_.entries[i].key == key) {
      used_[i] = true;
      found.push_back(section_.entries[i]);
    }
  return found;
}

// The fallback is returned as it is, without the range check.
double Fields::number(const std::string& key, double fallback, double lo, double hi) {
  if (!has(key)) return fallback;
  const std::string value = text(key, "");
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(value.c_str(), &end);
  // An empty value needs its own test, since strtod then stops at the terminator as if all was
  // read. "0.5s" fails because parsing stops at the 's'; "nan" must be caught here, as it would
  // pass both range comparisons.
  if (value.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(v)) fail(key, "\"" + value + "\" is not a number");
  if (v < lo || v > hi) {
    std::ostringstream range;
    range << v << " is outside " << lo << " to " << hi;
    fail(key, range.str());
  }
  return v;
}

void Fields::finish() const {
  for (size_t i = 0; i < section_.entries.size(); ++i)
    if (!used_[i])
      recipe_.fail(section_.entries[i].line,
                   "unknown key \"" + section_.entries[i].key + "\" in [" + section_.kind + "]");
}

}  // namespace soundgen
