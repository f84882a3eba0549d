/*
 * Answers point and ray queries against the enabled colliders of the current world. Each query
 * gathers its candidates afresh from the scene, asks each collider through OverlapPoint or
 * RayEntry, and orders the hits: topmost first for points, nearest first for rays. RayEntry
 * returns the distance along a unit direction, or -1 for a miss, so RaycastAll normalises the
 * direction before calling it.
 */
#include "engine/physics/Physics2D.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;

// Degrees, summed from the object up through its parents.
float worldRotation(const GameObject* g) {
  float r = 0;
  for (; g; g = g->parent()) r += g->transform.localRotation;
  return r;
}

// A world point in the collider's own frame (before its rotation and scale), relative to its centre.
Vec2 toLocal(const Collider2D& c, Vec2 p, Vec2& scale) {
  // Undoes position and rotation but does not divide by scale, so lengths stay in world units and
  // callers scale the size instead. With the object at (10,5) turned 90 degrees and no offset, the
  // point (10,8) becomes (3,0).
  const GameObject* go = c.gameObject();
  Vec3 s = go->lossyScale();
  scale = {std::abs(s.x), std::abs(s.y)};
  Vec3 pos = go->position();
  float rad = -worldRotation(go) * kPi / 180.0f, cs = std::cos(rad), sn = std::sin(rad);
  float dx = p.x - pos.x, dy = p.y - pos.y;
  return {dx * cs - dy * sn - c.offset.x * scale.x, dx * sn + dy * cs - c.offset.y * scale.y};
}

struct Ranked {
  Collider2D* c;
  int order;
  float z;
  size_t index;
};

std::vector<Ranked> candidates() {
  std::vector<Ranked> out;
  World* w = World::currentOrNull();
  if (!w) return out;
  size_t i = 0;
  // A collider without a SpriteRenderer ranks as sorting order 0. The index records the order of
  // discovery, for breaking ties.
  for (Collider2D* c : w->FindObjectsOfType<Collider2D>()) {
    if (!c->isActiveAndEnabled()) continue;
    const GameObject* go = c->gameObject();
    auto* sr = go->GetComponent<SpriteRenderer>();
    out.push_back({c, sr ? sr->sortingOrder : 0, go->position().z, i++});
  }
  return out;
}

void topmostFirst(std::vector<Ranked>& v) {
  // Higher sorting order wins, then smaller z, then the collider found later. Indices are unique,
  // so no two entries tie.
  std::stable_sort(v.begin(), v.end(), [](const Ranked& a, const Ranked& b) {
    if (a.order != b.order) return a.order > b.order;
    if (a.z != b.z) return a.z < b.z;
    return a.index > b.index;
  });
}

}  // namespace

Vec2 Collider2D::worldCenter() const {
  const GameObject* go = gameObject();
  Vec3 s = go->lossyScale();
  Vec3 pos = go->position();
  // The offset is scaled first and then rotated: offset (1,0) at scale 2 and 90 degrees moves the
  // centre by (0,2).
  float rad = worldRotation(go) * kPi / 180.0f, cs = std::cos(rad), sn = std::sin(rad);
  float ox = offset.x * s.x, oy = offset.y * s.y;
  return {pos.x + ox * cs - oy * sn, pos.y + ox * sn + oy * cs};
}

void BoxCollider2D::Describe(TypeBuilder<BoxCollider2D>& t) {
  t.baseField<Collider2D>("offset", &Collider2D::offset);
  t.baseField<Collider2D>("isTrigger", &Collider2D::isTrigger);
  t.field("size", &BoxCollider2D::size);
}

bool BoxCollider2D::OverlapPoint(Vec2 p) const {
  Vec2 scale;
  Vec2 l = toLocal(*this, p, scale);
  float hw = size.x * scale.x / 2, hh = size.y * scale.y / 2;
  return std::abs(l.x) <= hw && std::abs(l.y) <= hh;
}

float BoxCollider2D::RayEntry(Vec2 origin, Vec2 dir) const {
  Vec2 scale;
  Vec2 o = toLocal(*this, origin, scale);
  const GameObject* go = gameObject();
  float rad = -worldRotation(go) * kPi / 180.0f, cs = std::cos(rad), sn = std::sin(rad);
  Vec2 d{dir.x * cs - dir.y * sn, dir.x * sn + dir.y * cs};
  float hw = size.x * scale.x / 2, hh = size.y * scale.y / 2;
  float tmin = 0, tmax = std::numeric_limits<float>::infinity();
  float lo[2] = {-hw, -hh}, hi[2] = {hw, hh}, oo[2] = {o.x, o.y}, dd[2] = {d.x, d.y};
  // Narrows the interval of t in which the ray is between both pairs of sides. With half width 1
  // at the origin, a ray from (-4,0) along (1,0) gets 3 to 5 on x and returns 3. As tmin starts at
  // 0, an origin inside returns 0 and a box behind the ray misses.
  for (int a = 0; a < 2; ++a) {
    // A ray parallel to these sides can't be divided by its direction; it misses unless it already
    // runs between them.
    if (std::abs(dd[a]) < 1e-9f) {
      if (oo[a] < lo[a] || oo[a] > hi[a]) return -1;
      continue;
    }
    float t1 = (lo[a] - oo[a]) / dd[a], t2 = (hi[a] - oo[a]) / dd[a];
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return -1;
  }
  return tmin;
}

void CircleCollider2D::Describe(TypeBuilder<CircleCollider2D>& t) {
  t.baseField<Collider2D>("offset", &Collider2D::offset);
  t.baseField<Collider2D>("isTrigger", &Collider2D::isTrigger);
  t.field("radius", &CircleCollider2D::radius);
}

bool CircleCollider2D::OverlapPoint(Vec2 p) const {
  Vec3 s = gameObject()->lossyScale();
  // The larger axis scale sets the radius, so the shape stays a circle: radius 1 at scale (2,3)
  // gives 3.
  float r = radius * std::max(std::abs(s.x), std::abs(s.y));
  Vec2 c = worldCenter();
  float dx = p.x - c.x, dy = p.y - c.y;
  return dx * dx + dy * dy <= r * r;
}

float CircleCollider2D::RayEntry(Vec2 o, Vec2 d) const {
  Vec3 s = gameObject()->lossyScale();
  float r = radius * std::max(std::abs(s.x), std::abs(s.y));
  Vec2 c = worldCenter();
  float fx = o.x - c.x, fy = o.y - c.y;
  // Solves t*t + 2*b*t + cc = 0, which holds only for a unit direction. From (-4,0) along (1,0) to
  // a unit circle at the origin, b is -4, cc is 15 and disc is 1, so t is 3.
  float b = fx * d.x + fy * d.y, cc = fx * fx + fy * fy - r * r;
  if (cc <= 0) return 0;  // starts inside
  float disc = b * b - cc;
  if (disc < 0) return -1;
  float t = -b - std::sqrt(disc);
  return t >= 0 ? t : -1;
}

namespace Physics2D {

std::vector<Collider2D*> OverlapPointAll(Vec2 p) {
  auto all = candidates();
  std::erase_if(all, [&](const Ranked& r) { return !r.c->OverlapPoint(p); });
  topmostFirst(all);
  std::vector<Collider2D*> out;
  for (auto& r : all) out.push_back(r.c);
  return out;
}

Collider2D* OverlapPoint(Vec2 p) {
  auto all = OverlapPointAll(p);
  return all.empty() ? nullptr : all.front();
}

std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 dir, float distance) {
  float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
  std::vector<RaycastHit2D> out;
  // Without a direction the ray shrinks to a point query, with each hit at distance 0.
  if (len < 1e-9f) {
    for (Collider2D* c : OverlapPointAll(origin)) out.push_back({c, origin, 0});
    return out;
  }
  Vec2 d{dir.x / len, dir.y / len};
  auto all = candidates();
  topmostFirst(all);
  for (auto& r : all) {
    float t = r.c->RayEntry(origin, d);
    if (t >= 0 && t <= distance) out.push_back({r.c, {origin.x + d.x * t, origin.y + d.y * t}, t});
  }
  // The stable sort keeps the topmost collider first among equal distances, such as several that
  // contain the origin and all report 0.
  std::stable_sort(out.begin(), out.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
  return out;
}

RaycastHit2D Raycast(Vec2 origin, Vec2 dir, float distance) {
  auto all = RaycastAll(origin, dir, distance);
  return all.empty() ? RaycastHit2D{} : all.front();
}

}  // namespace Physics2D

ENG_COMPONENT(BoxCollider2D)
ENG_COMPONENT(CircleCollider2D)

}  // namespace eng
