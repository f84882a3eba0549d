#pragma once
// Quad helpers shared by world sprites and UI images.
#include "engine/render/Graphics.hpp"

namespace eng::detail {

// A 9-slice: corners keep their pixel size (times `cornerScale`), edges and middle stretch over dst.
// `border` is left, top, right, bottom in texels; `src` the sprite's rect in its page.
void appendSliced(DrawList& out, TextureId tex, const IntRect& src, const float border[4], const FRect& dst,
                  float cornerScale, const Color& tint);

// The sprite repeated at tile size (pixels) over dst, one tile centred on dst's centre, edge tiles cut.
void appendTiled(DrawList& out, TextureId tex, const IntRect& src, const FRect& dst, float tileW, float tileH,
                 const Color& tint);

}  // namespace eng::detail
