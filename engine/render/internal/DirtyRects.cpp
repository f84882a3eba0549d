#include "engine/render/internal/DirtyRects.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/Numbers.hpp"

namespace eng::detail {

namespace {

constexpr int kCell = 16;          // grid of the merged areas, in pixels
constexpr size_t kMaxPieces = 256;  // an uncovered region this ragged is cleared whole

// 64-bit FNV-1a on every build (a browser build's size_t has 32 bits).
uint64_t mix(uint64_t h, uint32_t v) { return (h ^ v) * 0x100000001b3ull; }
uint64_t mixF(uint64_t h, float f) { return mix(h, FloatBits(f)); }

// One drawing command with the clip it draws under.
struct Item {
  uint32_t cmd;
  bool clipped;
  IntRect clip;
  IntRect bounds;  // clipped to the clip and the screen; empty: draws nothing
  uint64_t hash;
};

uint64_t hashOf(const DrawCmd& c, const std::vector<Vertex>& verts, bool clipped, const IntRect& clip) {
  uint64_t h = 0xcbf29ce484222325ull;
  h = mix(h, static_cast<uint32_t>(c.kind));
  h = mix(h, c.quad.texture);
  if (clipped) {
    for (int v : {clip.x, clip.y, clip.w, clip.h}) h = mix(h, static_cast<uint32_t>(v));
  }
  if (c.kind == DrawCmd::Kind::Quad) {
    const QuadDraw& q = c.quad;
    for (float f : {q.src.x, q.src.y, q.src.w, q.src.h, q.dst.x, q.dst.y, q.dst.w, q.dst.h, q.tint.r, q.tint.g, q.tint.b,
                    q.tint.a, q.angle, q.center.x, q.center.y})
      h = mixF(h, f);
    h = mix(h, (q.flipX ? 1u : 0u) | (q.flipY ? 2u : 0u));
  } else {
    h = mix(h, c.count);
    for (uint32_t i = 0; i < c.count; ++i) {
      const Vertex& v = verts[c.first + i];
      for (float f : {v.pos.x, v.pos.y, v.uv.x, v.uv.y, v.color.r, v.color.g, v.color.b, v.color.a}) h = mixF(h, f);
    }
  }
  return h;
}

// The hash is a quick way out; the full comparison behind it keeps a collision from hiding a
// change. Textures are compared by id, so new pixels under an old id do not show here.
bool sameDraw(const DrawList& a, const Item& ia, const DrawList& b, const Item& ib) {
  if (ia.hash != ib.hash || ia.clipped != ib.clipped || (ia.clipped && !(ia.clip == ib.clip))) return false;
  const DrawCmd &ca = a.cmds[ia.cmd], &cb = b.cmds[ib.cmd];
  if (ca.kind != cb.kind || ca.quad.texture != cb.quad.texture) return false;
  if (ca.kind == DrawCmd::Kind::Quad) return ca.quad == cb.quad;
  if (ca.count != cb.count) return false;
  for (uint32_t i = 0; i < ca.count; ++i) {
    const Vertex &va = a.vertices[ca.first + i], &vb = b.vertices[cb.first + i];
    if (!(va.pos == vb.pos) || !(va.uv == vb.uv) || !(va.color == vb.color)) return false;
  }
  return true;
}

// The same command in both lists, vertices and all (a command's place in the vertex list may
// differ where the lists differ before it).
bool sameCmd(const DrawList& a, const DrawCmd& ca, const DrawList& b, const DrawCmd& cb) {
  if (ca.kind != cb.kind) return false;
  switch (ca.kind) {
    case DrawCmd::Kind::Quad: return ca.quad == cb.quad;
    case DrawCmd::Kind::Clip: return ca.clip == cb.clip;
    case DrawCmd::Kind::NoClip: return true;
    case DrawCmd::Kind::Triangles:
      if (ca.count != cb.count || ca.quad.texture != cb.quad.texture) return false;
      for (uint32_t i = 0; i < ca.count; ++i) {
        const Vertex &va = a.vertices[ca.first + i], &vb = b.vertices[cb.first + i];
        if (!(va.pos == vb.pos) || !(va.uv == vb.uv) || !(va.color == vb.color)) return false;
      }
      return true;
  }
  return false;
}

// The items of commands [from, to), with the clip in effect at `from`.
void itemsOf(const DrawList& list, int w, int h, uint32_t from, uint32_t to, bool clipped, IntRect clip, std::vector<Item>& out) {
  out.clear();
  out.reserve(to - from);
  IntRect screen{0, 0, w, h};
  for (uint32_t i = from; i < to; ++i) {
    const DrawCmd& c = list.cmds[i];
    if (c.kind == DrawCmd::Kind::Clip) {
      clipped = true;
      clip = c.clip;
      continue;
    }
    if (c.kind == DrawCmd::Kind::NoClip) {
      clipped = false;
      continue;
    }
    IntRect b = Intersect(DrawBounds(c, list.vertices), clipped ? Intersect(clip, screen) : screen);
    if (b.empty()) continue;
    out.push_back({i, clipped, clipped ? clip : IntRect{}, b, hashOf(c, list.vertices, clipped, clip)});
  }
}

// What one comparison of two frames works in, kept from frame to frame so that a frame with
// few changes allocates nothing here.
struct Scratch {
  std::vector<Item> a, b;
  std::vector<std::pair<uint64_t, uint32_t>> byHash;  // (hash, index into a), sorted
  std::vector<bool> used;
  std::vector<uint32_t> matchedPrev, matchedCur;
};

// Positions (into `seq`) of one longest increasing run, marked true.
std::vector<bool> longestIncreasing(const std::vector<uint32_t>& seq) {
  std::vector<uint32_t> tailsAt;  // index into seq of the smallest tail of each length
  std::vector<int> prev(seq.size(), -1);
  for (uint32_t i = 0; i < seq.size(); ++i) {
    // Finds the first length whose tail is not smaller and lowers that tail. For 0, 2, 1, 3 the 1
    // replaces the 2, and the walk back through prev marks 0, 1 and 3.
    auto it = std::lower_bound(tailsAt.begin(), tailsAt.end(), seq[i], [&](uint32_t at, uint32_t v) { return seq[at] < v; });
    if (it != tailsAt.begin()) prev[i] = static_cast<int>(*(it - 1));
    if (it == tailsAt.end()) tailsAt.push_back(i);
    else *it = i;
  }
  std::vector<bool> keep(seq.size(), false);
  // The -1 ends the walk, also at once for an empty sequence.
  for (int i = tailsAt.empty() ? -1 : static_cast<int>(tailsAt.back()); i >= 0; i = prev[i]) keep[i] = true;
  return keep;
}

// Leaves up to four pieces of p that do not overlap: full-width strips above and below the hole,
// then the sides. A 10 by 10 area at (0, 0) minus 4 by 4 at (2, 3) leaves 10x3, 10x3, 2x4 and 4x4,
// which is 84 pixels.
void subtract(const IntRect& p, const IntRect& c, std::vector<IntRect>& out) {
  IntRect in = Intersect(p, c);
  if (in.empty()) {
    out.push_back(p);
    return;
  }
  if (in.y > p.y) out.push_back({p.x, p.y, p.w, in.y - p.y});
  if (in.y + in.h < p.y + p.h) out.push_back({p.x, in.y + in.h, p.w, p.y + p.h - in.y - in.h});
  if (in.x > p.x) out.push_back({p.x, in.y, in.x - p.x, in.h});
  if (in.x + in.w < p.x + p.w) out.push_back({in.x + in.w, in.y, p.x + p.w - in.x - in.w, in.h});
}

// The pixels an opaque quad surely covers. The software renderer cuts a float rectangle to
// whole pixels as [trunc(x), trunc(x) + trunc(w)) and a pre-scaled copy lands at round(x) with
// lround(w) pixels: [ceil(x), floor(x) + floor(w)) lies inside both.
IntRect coveredBy(const QuadDraw& q) {
  // With x 10.3 and width 20.7 this gives 11 up to 30. A quad narrower than a pixel gets a width
  // of zero or less and so covers nothing.
  int x0 = int(std::ceil(q.dst.x)), y0 = int(std::ceil(q.dst.y));
  int x1 = int(std::floor(q.dst.x) + std::floor(q.dst.w)), y1 = int(std::floor(q.dst.y) + std::floor(q.dst.h));
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// Overlapping rectangles count twice. Widening before the multiplication keeps large products from
// overflowing int.
long long AreaOf(const std::vector<IntRect>& rects) {
  long long a = 0;
  for (auto& r : rects) a += static_cast<long long>(std::max(r.w, 0)) * std::max(r.h, 0);
  return a;
}

// Rounds outward and adds a margin: an unrotated quad from x 10.5 to 14.5 gives 9 up to 16. Clip
// commands, empty quads and fewer than three vertices give an empty rectangle.
IntRect DrawBounds(const DrawCmd& c, const std::vector<Vertex>& vertices) {
  float x0, y0, x1, y1;
  int margin = 1;
  if (c.kind == DrawCmd::Kind::Quad) {
    const QuadDraw& q = c.quad;
    if (q.dst.w <= 0 || q.dst.h <= 0) return {};
    if (q.angle == 0) {
      x0 = q.dst.x, y0 = q.dst.y, x1 = q.dst.x + q.dst.w, y1 = q.dst.y + q.dst.h;
    } else {
      // The angle is in degrees and center is an offset from the quad's top-left corner. The
      // corners are turned about that point and the box around them is taken.
      float rad = q.angle * 3.14159265f / 180.0f, co = std::cos(rad), si = std::sin(rad);
      float cx = q.dst.x + q.center.x, cy = q.dst.y + q.center.y;
      float xs[4] = {q.dst.x, q.dst.x + q.dst.w, q.dst.x + q.dst.w, q.dst.x};
      float ys[4] = {q.dst.y, q.dst.y, q.dst.y + q.dst.h, q.dst.y + q.dst.h};
      x0 = y0 = 1e30f;
      x1 = y1 = -1e30f;
      for (int i = 0; i < 4; ++i) {
        float dx = xs[i] - cx, dy = ys[i] - cy;
        float px = cx + dx * co - dy * si, py = cy + dx * si + dy * co;
        x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
      }
      margin = 2;
    }
  } else if (c.kind == DrawCmd::Kind::Triangles) {
    if (c.count < 3) return {};
    x0 = y0 = 1e30f;
    x1 = y1 = -1e30f;
    for (uint32_t i = 0; i < c.count; ++i) {
      const Vec2& p = vertices[c.first + i].pos;
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
  } else {
    return {};
  }
  // Far off-screen numbers stay in int range.
  auto clampI = [](float v) { return static_cast<int>(std::clamp(v, -1e8f, 1e8f)); };
  int ix0 = clampI(std::floor(x0)) - margin, iy0 = clampI(std::floor(y0)) - margin;
  int ix1 = clampI(std::ceil(x1)) + margin, iy1 = clampI(std::ceil(y1)) + margin;
  return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

std::vector<IntRect> ChangedAreas(const DrawList& before, const DrawList& after, int w, int h) {
  std::vector<IntRect> out;
  if (!(before.clearColor == after.clearColor)) {
    out.push_back({0, 0, w, h});
    return out;
  }
  // The commands both frames begin and end with, in the same order, draw the same pixels: only
  // what lies between them is searched.
  const std::vector<DrawCmd>&ca = before.cmds, &cb = after.cmds;
  uint32_t first = 0;
  while (first < ca.size() && first < cb.size() && sameCmd(before, ca[first], after, cb[first])) ++first;
  uint32_t endCa = static_cast<uint32_t>(ca.size()), endCb = static_cast<uint32_t>(cb.size());
  while (endCa > first && endCb > first && sameCmd(before, ca[endCa - 1], after, cb[endCb - 1])) --endCa, --endCb;
  if (first == endCa && first == endCb) return out;
  // The clip in effect where they part (the same in both: the commands before are).
  struct ClipState {
    bool on = false;
    IntRect rect;
    void apply(const DrawCmd& c) {
      if (c.kind == DrawCmd::Kind::Clip) on = true, rect = c.clip;
      else if (c.kind == DrawCmd::Kind::NoClip) on = false;
    }
    bool operator==(const ClipState& o) const { return on == o.on && (!on || rect == o.rect); }
  };
  ClipState atFirst;
  for (uint32_t i = 0; i < first; ++i) atFirst.apply(ca[i]);
  // The shared end draws the same only under the same clip.
  ClipState endBefore = atFirst, endAfter = atFirst;
  for (uint32_t i = first; i < endCa; ++i) endBefore.apply(ca[i]);
  for (uint32_t i = first; i < endCb; ++i) endAfter.apply(cb[i]);
  if (!(endBefore == endAfter)) endCa = static_cast<uint32_t>(ca.size()), endCb = static_cast<uint32_t>(cb.size());
  const bool clipped = atFirst.on;
  const IntRect clip = atFirst.rect;
  thread_local Scratch s;
  itemsOf(before, w, h, first, endCa, clipped, clip, s.a);
  itemsOf(after, w, h, first, endCb, clipped, clip, s.b);
  const std::vector<Item>&a = s.a, &b = s.b;
  const size_t head = 0, endA = a.size(), endB = b.size();
  // The earlier frame's draws in between by hash, each matched at most once, earliest first.
  s.byHash.clear();
  for (uint32_t i = static_cast<uint32_t>(head); i < endA; ++i) s.byHash.emplace_back(a[i].hash, i);
  std::sort(s.byHash.begin(), s.byHash.end());
  s.used.assign(a.size(), false);
  s.matchedPrev.clear();  // for the matched draws of `after`, in its order
  s.matchedCur.clear();
  for (uint32_t j = static_cast<uint32_t>(head); j < endB; ++j) {
    bool found = false;
    auto it = std::lower_bound(s.byHash.begin(), s.byHash.end(), std::make_pair(b[j].hash, uint32_t{0}));
    for (; it != s.byHash.end() && it->first == b[j].hash; ++it) {
      const uint32_t i = it->second;
      if (s.used[i] || !sameDraw(before, a[i], after, b[j])) continue;
      s.used[i] = true;
      s.matchedPrev.push_back(i);
      s.matchedCur.push_back(j);
      found = true;
      break;
    }
    if (!found) out.push_back(b[j].bounds);
  }
  for (size_t i = head; i < endA; ++i)
    if (!s.used[i]) out.push_back(a[i].bounds);
  // Draws kept in both but whose order among the others changed are repainted too.
  if (!s.matchedPrev.empty()) {
    std::vector<bool> inOrder = longestIncreasing(s.matchedPrev);
    for (size_t k = 0; k < s.matchedPrev.size(); ++k)
      if (!inOrder[k]) out.push_back(b[s.matchedCur[k]].bounds);
  }
  return out;
}

std::vector<IntRect> MergeAreas(const std::vector<IntRect>& areas, int w, int h) {
  std::vector<IntRect> out;
  if (areas.empty() || w <= 0 || h <= 0) return out;
  int cols = (w + kCell - 1) / kCell, rows = (h + kCell - 1) / kCell;
  thread_local std::vector<uint8_t> grid;  // kept from frame to frame, like the runs below
  grid.assign(static_cast<size_t>(cols) * rows, 0);
  IntRect screen{0, 0, w, h};
  for (const IntRect& r0 : areas) {
    IntRect r = Intersect(r0, screen);
    if (r.empty()) continue;
    int c0 = r.x / kCell, c1 = (r.x + r.w - 1) / kCell, q0 = r.y / kCell, q1 = (r.y + r.h - 1) / kCell;
    for (int y = q0; y <= q1; ++y) std::fill(&grid[size_t(y) * cols + c0], &grid[size_t(y) * cols + c1] + 1, 1);
  }
  // Runs of marked cells per row; a run equal to one in the row above extends that rectangle.
  struct Open {
    int c0, c1, r0;
    bool seen;
  };
  thread_local std::vector<Open> open, next;
  open.clear();
  auto close = [&](const Open& o, int rowEnd) {
    IntRect r{o.c0 * kCell, o.r0 * kCell, (o.c1 - o.c0 + 1) * kCell, (rowEnd - o.r0) * kCell};
    out.push_back(Intersect(r, screen));
  };
  for (int y = 0; y <= rows; ++y) {
    for (auto& o : open) o.seen = false;
    next.clear();
    if (y < rows) {
      for (int x = 0; x < cols;) {
        if (!grid[size_t(y) * cols + x]) {
          ++x;
          continue;
        }
        int s = x;
        while (x < cols && grid[size_t(y) * cols + x]) ++x;
        auto it = std::find_if(open.begin(), open.end(), [&](const Open& o) { return o.c0 == s && o.c1 == x - 1; });
        if (it != open.end()) {
          it->seen = true;
          next.push_back(*it);
        } else {
          next.push_back({s, x - 1, y, true});
        }
      }
    }
    for (auto& o : open)
      if (!o.seen) close(o, y);
    std::swap(open, next);
  }
  return out;
}

// Starts with the whole area and cuts out each opaque quad; their order does not matter. Triangles
// and rotated or translucent quads are passed over, which only leaves more to clear. An empty
// result means the area is fully covered.
std::vector<IntRect> UncoveredParts(const DrawList& list, const Renderer& renderer, const IntRect& area) {
  std::vector<IntRect> parts{area}, next;
  IntRect clip;
  bool clipped = false;
  for (const DrawCmd& c : list.cmds) {
    if (c.kind == DrawCmd::Kind::Clip) {
      clipped = true;
      clip = c.clip;
      continue;
    }
    if (c.kind == DrawCmd::Kind::NoClip) {
      clipped = false;
      continue;
    }
    if (c.kind != DrawCmd::Kind::Quad) continue;
    const QuadDraw& q = c.quad;
    if (q.angle != 0 || q.tint.a < 1.0f || (q.texture != 0 && !renderer.textureOpaque(q.texture))) continue;
    IntRect cover = coveredBy(q);
    if (clipped) cover = Intersect(cover, clip);
    if (cover.empty()) continue;
    next.clear();
    for (const IntRect& p : parts) subtract(p, cover, next);
    std::swap(parts, next);
    if (parts.empty()) break;
    if (parts.size() > kMaxPieces) return {area};
  }
  return parts;
}

}  // namespace eng::detail
