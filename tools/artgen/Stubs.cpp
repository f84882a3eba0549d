/*
 * Gives four of the recipe steps empty bodies, queuing no jobs.
 */
#include "Categories.hpp"
namespace art {
void addHair(Gen&, const json&) {}
void addFace(Gen&, const Recipes&) {}
void addAccessories(Gen&, const json&) {}
void addBackgrounds(Gen&, const json&) {}
}
