#include "game/wardrobe/Categories.hpp"

namespace game {

int ItemNumber(std::string_view index) {
  auto end = index.find('_');
  std::string_view digits = index.substr(0, end);
  if (digits.empty() || digits.size() > 9) return 0;
  int v = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
  }
  return v;
}

}  // namespace game
