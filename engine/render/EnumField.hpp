/*
 * Reads an enum from JSON through a table of name and value pairs. The macro gives an enum its
 * FieldCodec, whose read hands that table to readEnum; a string matches by name whatever its case,
 * an integer by value, and anything else ends in a SceneError that lists the names.
 */
#pragma once
// Enum fields that scene files may write by name ("tiled", "MiddleCenter") or by number.
//
//   ENG_ENUM_FIELD(SpriteDrawMode, {"simple", SpriteDrawMode::Simple}, {"tiled", SpriteDrawMode::Tiled})
#include <cctype>
#include <string>
#include <utility>

#include "engine/core/Reflect.hpp"

namespace eng::detail {

inline bool sameName(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  // Both must end together: "tile" against "tiled" stops with 'd' left over and does not match.
  return i == a.size() && !b[i];
}

template <class E, size_t N>
void readEnum(E& v, const Json& j, const std::pair<const char*, E> (&names)[N]) {
  if (j.is_number_integer()) {
    // A number outside the table falls through to the error, so v is never set to an unlisted
    // value.
    int n = j.get<int>();
    for (auto& [name, value] : names)
      if (static_cast<int>(value) == n) {
        v = value;
        return;
      }
  } else if (j.is_string()) {
    std::string s = j.get<std::string>();
    for (auto& [name, value] : names)
      if (sameName(s, name)) {
        v = value;
        return;
      }
  }
  std::string list;
  for (auto& [name, value] : names) list += (list.empty() ? "" : ", ") + std::string("\"") + name + "\"";
  throw SceneError("expected one of " + list);
}

}  // namespace eng::detail

// Specialises FieldCodec by its qualified name, so it compiles at global scope or in eng, not
// inside another namespace.
#define ENG_ENUM_FIELD(E, ...)                                                     \
  template <>                                                                      \
  struct eng::FieldCodec<E> {                                                      \
    static void read(E& v, const ::eng::Json& j, ::eng::LoadContext&) {            \
      static const std::pair<const char*, E> names[] = {__VA_ARGS__};              \
      ::eng::detail::readEnum(v, j, names);                                        \
    }                                                                              \
    static void remap(E&, const ::eng::RemapContext&) {}                           \
  };
