/*
 * Finds categories by code and reads the short numbers inside item indexes and prices; the limit
 * of nine digits keeps the sum within a 32-bit int.
 */
#include "game/wardrobe/Categories.hpp"

namespace game {

int ItemNumber(std::string_view index) {
  auto end = index.find('_');
  // Without an underscore the whole text is kept, so "101_1" and "101" both give 101.
  std::string_view digits = index.substr(0, end);
  if (digits.empty() || digits.size() > 9) return 0;
  int v = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
  }
  return v;
}

const CategoryInfo* CategoryByCode(std::string_view code) {
  for (const CategoryInfo& c : kCategories)
    if (c.code == code) return &c;
  return nullptr;
}

std::string PriceShown(const std::string& price) { return price.substr(0, price.find('/')); }

bool ParsePrice(std::string_view text, int& out) {
  if (text.empty() || text.size() > 9) return false;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  // Written only on success; a refused text leaves out unchanged.
  out = v;
  return true;
}

}  // namespace game
