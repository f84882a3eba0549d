#pragma once
// The sixteen wardrobe categories: number (used in every key), catalogue list, code, the
// sprite-name prefix length that is cut to get an index, and the look key suffix.
#include <array>
#include <string>
#include <string_view>

namespace game {

struct CategoryInfo {
  int number;                // 1..16
  std::string_view list;     // "Hair" ... "Bg"
  std::string_view code;     // "hair" ... "bg"
  int prefixLength;          // characters of a sprite name before its index
  std::string_view suffix;   // look key suffix: "_Hair" ... "_Bg"
  std::string_view fallback; // the look value when the key is absent
  bool multiSelect;          // accessory groups A-E and G: one key per catalogue item
};

inline constexpr int kCategoryCount = 16;
inline constexpr int kBackgroundCategory = 16;

inline constexpr std::array<CategoryInfo, kCategoryCount> kCategories{{
    {1, "Hair", "hair", 22, "_Hair", "101_1", false},
    {2, "Eyebrow", "eyebrow", 25, "_Eyebrow", "101_1", false},
    {3, "Eye", "eye", 21, "_Eye", "101_1", false},
    {4, "Mouth", "mouth", 23, "_Mouth", "101_1", false},
    {5, "Top", "top", 21, "_Top", "101_1", false},
    {6, "Pants", "pants", 23, "_Pants", "101_1", false},
    {7, "Onepiece", "onepiece", 26, "_Onepiece", "-1", false},
    {8, "Shoes", "shoes", 23, "_Shoes", "-1", false},
    {9, "AccA", "accA", 22, "_AccA", "-1", true},
    {10, "AccB", "accB", 22, "_AccB", "-1", true},
    {11, "AccC", "accC", 22, "_AccC", "-1", true},
    {12, "AccD", "accD", 22, "_AccD", "-1", true},
    {13, "AccE", "accE", 22, "_AccE", "-1", true},
    {14, "AccF", "accF", 22, "_AccF", "-1", false},
    {15, "AccG", "accG", 22, "_AccG", "-1", true},
    {16, "Bg", "bg", 15, "_Bg", "101_1", false},
}};

// Null for numbers outside 1..16.
inline const CategoryInfo* Category(int number) {
  return (number >= 1 && number <= kCategoryCount) ? &kCategories[number - 1] : nullptr;
}

// The category of a code ("hair" ... "bg"); null for any other text.
const CategoryInfo* CategoryByCode(std::string_view code);

// The price a button shows and the coin price: the text before the first "/" ("300/5" -> "300").
std::string PriceShown(const std::string& price);
// A whole non-negative decimal number ("300"); false for anything else ("", "3a", "-1").
bool ParsePrice(std::string_view text, int& out);

// The item number of an index string: the text before the first "_" as a decimal number
// (0 when it is not one).
int ItemNumber(std::string_view index);

}  // namespace game
