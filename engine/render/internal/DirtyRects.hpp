#pragma once
// What a frame must repaint: the areas where two recorded frames differ, and the areas of a
// draw list that nothing opaque covers (where the clear colour shows).
#include <vector>

#include "engine/render/Graphics.hpp"

namespace eng::detail {

// The pixels a drawing command may touch (generously rounded, not clipped); empty for clips.
IntRect DrawBounds(const DrawCmd& cmd, const std::vector<Vertex>& vertices);

// The screen areas (inside 0,0,w,h) whose pixels can differ between a frame drawn from `before`
// and one drawn from `after`: commands that appeared, went away or moved in the drawing order
// (a change of place, size, picture, tint or clip is one going and one coming). Empty when the
// two draw the same pixels.
std::vector<IntRect> ChangedAreas(const DrawList& before, const DrawList& after, int w, int h);

// Rectangles merged onto a coarse grid inside 0,0,w,h: few rectangles, none overlapping.
std::vector<IntRect> MergeAreas(const std::vector<IntRect>& areas, int w, int h);

// The parts of `area` that no opaque command of the list covers.
std::vector<IntRect> UncoveredParts(const DrawList& list, const Renderer& renderer, const IntRect& area);

long long AreaOf(const std::vector<IntRect>& rects);

}  // namespace eng::detail
