#include "engine/render/internal/Quads.hpp"

#include <algorithm>
#include <cmath>

namespace eng::detail {

void appendSliced(DrawList& out, TextureId tex, const IntRect& src, const float border[4], const FRect& dst,
                  float cornerScale, const Color& tint) {
  float l = border[0], t = border[1], r = border[2], b = border[3];
  // Corners shrink together when the target is smaller than the two borders.
  float dl = l * cornerScale, dr = r * cornerScale, dt = t * cornerScale, db = b * cornerScale;
  if (dl + dr > dst.w && dl + dr > 0) {
    float k = dst.w / (dl + dr);
    dl *= k;
    dr *= k;
  }
  if (dt + db > dst.h && dt + db > 0) {
    float k = dst.h / (dt + db);
    dt *= k;
    db *= k;
  }
  float sx[4] = {float(src.x), src.x + l, src.x + src.w - r, float(src.x + src.w)};
  float sy[4] = {float(src.y), src.y + t, src.y + src.h - b, float(src.y + src.h)};
  // Every cut on a whole pixel: pieces with fractional edges are rounded one by one where they
  // are drawn, and two neighbours can then leave a one-pixel gap (a seam) between them.
  float dx[4] = {std::round(dst.x), std::round(dst.x + dl), std::round(dst.x + dst.w - dr), std::round(dst.x + dst.w)};
  float dy[4] = {std::round(dst.y), std::round(dst.y + dt), std::round(dst.y + dst.h - db), std::round(dst.y + dst.h)};
  for (float* d : {dx, dy}) {
    d[1] = std::clamp(d[1], d[0], d[3]);
    d[2] = std::clamp(d[2], d[1], d[3]);
  }
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      QuadDraw q;
      q.texture = tex;
      q.src = {sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
      q.dst = {dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
      q.tint = tint;
      if (q.src.w > 0 && q.src.h > 0 && q.dst.w > 0 && q.dst.h > 0) out.quad(q);
    }
}

void appendTiled(DrawList& out, TextureId tex, const IntRect& src, const FRect& dst, float tileW, float tileH,
                 const Color& tint) {
  if (tileW < 0.5f || tileH < 0.5f || dst.w <= 0 || dst.h <= 0) return;
  // A pathological tile size would flood the list: keep the count sane.
  if ((dst.w / tileW) * (dst.h / tileH) > 4096) return;
  float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
  // First tile edge at or left of dst's left edge, on the grid through the centred tile.
  float startX = cx - tileW / 2 - std::ceil((cx - tileW / 2 - dst.x) / tileW) * tileW;
  float startY = cy - tileH / 2 - std::ceil((cy - tileH / 2 - dst.y) / tileH) * tileH;
  for (float y = startY; y < dst.y + dst.h - 0.001f; y += tileH) {
    float y0 = std::max(y, dst.y), y1 = std::min(y + tileH, dst.y + dst.h);
    if (y1 - y0 <= 0.001f) continue;
    for (float x = startX; x < dst.x + dst.w - 0.001f; x += tileW) {
      float x0 = std::max(x, dst.x), x1 = std::min(x + tileW, dst.x + dst.w);
      if (x1 - x0 <= 0.001f) continue;
      QuadDraw q;
      q.texture = tex;
      float u0 = (x0 - x) / tileW, u1 = (x1 - x) / tileW, v0 = (y0 - y) / tileH, v1 = (y1 - y) / tileH;
      q.src = {src.x + u0 * src.w, src.y + v0 * src.h, (u1 - u0) * src.w, (v1 - v0) * src.h};
      q.dst = {x0, y0, x1 - x0, y1 - y0};
      q.tint = tint;
      out.quad(q);
    }
  }
}

}  // namespace eng::detail
