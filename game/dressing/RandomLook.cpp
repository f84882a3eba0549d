#include "game/dressing/RandomLook.hpp"

#include <cstddef>
#include <vector>

#include "game/dressing/LookModel.hpp"
#include "game/wardrobe/Categories.hpp"

namespace game {

namespace {
constexpr const char* kPrefix = "Temp";

std::vector<int> ownedPositions(const std::vector<ClothesDB::Item>& list) {
  std::vector<int> owned;
  for (size_t i = 0; i < list.size(); ++i)
    if (!list[i].isLock) owned.push_back(static_cast<int>(i));
  return owned;
}

// One of the unlocked variants; the item's own index when it has none to choose from.
std::string pickVariant(const ClothesDB::Item& item, eng::RandomSource& random) {
  std::vector<const ClothesDB::Color*> open;
  for (const ClothesDB::Color& v : item.color)
    if (!v.isLock) open.push_back(&v);
  if (open.empty()) return item.index;
  return open[static_cast<size_t>(random.Range(0, static_cast<int>(open.size())))]->index;
}

// An owned item of the category with one of its variants; "" when the player owns none.
std::string pickOwned(const ClothesDB& db, int category, eng::RandomSource& random) {
  const auto& list = db.List(category);
  std::vector<int> owned = ownedPositions(list);
  if (owned.empty()) return "";
  int p = owned[static_cast<size_t>(random.Range(0, static_cast<int>(owned.size())))];
  return pickVariant(list[static_cast<size_t>(p)], random);
}

bool chance(eng::RandomSource& random, float p) { return random.Range(0.0f, 1.0f) < p; }
}  // namespace

LookSnapshot RandomLook(const ClothesDB& db, eng::RandomSource& random, const RandomLookChances& chances) {
  LookSnapshot look;
  // Start from nothing worn: every key, so the previous look's extras are taken off.
  ForEachLookKey([&](int n) { return static_cast<int>(db.List(n).size()); },
                 [&](int category, int position, const std::string& fallback) {
                   look[LookKey(kPrefix, category, position)] = fallback;
                 });
  auto wear = [&](int category) {
    std::string v = pickOwned(db, category, random);
    if (!v.empty()) look[LookKey(kPrefix, category)] = v;
    return !v.empty();
  };

  for (int n : {1, 2, 3, 4}) wear(n);
  const bool onepiece = chance(random, chances.onepiece) && wear(7);
  if (onepiece) {
    look[LookKey(kPrefix, 5)] = "-1";
    look[LookKey(kPrefix, 6)] = "-1";
  } else {
    wear(5);
    wear(6);
  }
  if (chance(random, chances.shoes)) wear(8);
  if (chance(random, chances.accF)) wear(14);

  // A few accessories from different groups, so they never crowd one spot.
  std::vector<int> groups;
  for (int n : {9, 10, 11, 12, 13, 15})
    if (!ownedPositions(db.List(n)).empty()) groups.push_back(n);
  int wanted = chances.maxAccessories > 0 ? random.Range(0, chances.maxAccessories + 1) : 0;
  for (int k = 0; k < wanted && !groups.empty(); ++k) {
    size_t g = static_cast<size_t>(random.Range(0, static_cast<int>(groups.size())));
    const int n = groups[g];
    groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(g));
    const auto& list = db.List(n);
    std::vector<int> owned = ownedPositions(list);
    int p = owned[static_cast<size_t>(random.Range(0, static_cast<int>(owned.size())))];
    look[LookKey(kPrefix, n, p)] = pickVariant(list[static_cast<size_t>(p)], random);
  }
  wear(kBackgroundCategory);
  return look;
}

}  // namespace game
