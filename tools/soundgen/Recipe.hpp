#pragma once
// The text format of sound recipes: "[section name]" headers and "key = value" lines; a line whose
// first non-blank character is '#' is a comment ('#' elsewhere is a sharp, as in "C#5").
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace soundgen {

// Bad recipe text: the message names the file and the line.
struct RecipeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Entry {
  std::string key;
  std::string value;
  int line = 0;
};

struct Section {
  std::string kind;  // "voice", "instrument", "pattern", ...
  std::string name;  // the rest of the header, may be empty
  int line = 0;
  std::vector<Entry> entries;
};

struct Recipe {
  std::string file;  // as shown in messages, e.g. content/sounds/effects/clickAC.sfx
  std::vector<Section> sections;

  [[noreturn]] void fail(int line, const std::string& what) const;
};

Recipe parseRecipe(const std::string& text, const std::string& file);
Recipe loadRecipe(const std::filesystem::path& path, const std::string& shownAs);

// Reads one section's entries, each key at most once; finish() rejects keys nobody asked for,
// so a misspelt parameter is an error instead of a silent default.
class Fields {
 public:
  Fields(const Recipe& recipe, const Section& section);
  bool has(const std::string& key) const;
  std::string text(const std::string& key, const std::string& fallback);
  std::vector<Entry> all(const std::string& key);  // every line of a repeatable key, in order
  double number(const std::string& key, double fallback, double lo, double hi);
  int line(const std::string& key) const;  // line of the key, or of the section
  void finish() const;
  [[noreturn]] void fail(const std::string& key, const std::string& what) const;

 private:
  const Recipe& recipe_;
  const Section& section_;
  std::vector<bool> used_;
  const Entry* find(const std::string& key) const;
};

}  // namespace soundgen
