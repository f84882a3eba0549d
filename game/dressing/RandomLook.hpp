#pragma once
// A whole outfit drawn at random from what the player owns, for the dressing room's dice
// button: the face always, a one-piece or a top with pants (never both), shoes nearly every
// time, a few accessories, and a background; every colour one of the item's unlocked variants.
#include "engine/core/Random.hpp"
#include "game/dressing/LookHistory.hpp"
#include "game/wardrobe/ClothesDB.hpp"

namespace game {

// How often each optional part of the outfit is worn (settings of the dressing room).
struct RandomLookChances {
  float onepiece = 0.35f;    // a one-piece instead of a top and pants
  float shoes = 0.95f;       // nearly every look has shoes; barefoot now and then
  float accF = 0.3f;         // glasses, masks, hats
  int maxAccessories = 3;    // items of the groups A-E and G, at most one per group
};

// The look as the working prefix ("Temp") stores it: every key ReadLook names, so applying it
// leaves nothing of the previous look behind.
LookSnapshot RandomLook(const ClothesDB& db, eng::RandomSource& random, const RandomLookChances& chances = {});

}  // namespace game
