#pragma once
// 2D colliders in world units and the tests the game makes against them: what lies under a
// point, and what a ray meets. Hits come topmost first: the higher sorting order of the
// object's sprite, then the nearer z, then the later object in the scene.
#include <limits>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Reflect.hpp"

namespace eng {

class Collider2D : public Component {
 public:
  Vec2 offset;
  bool isTrigger = false;
  // Whether a world point lies inside (the object's position, rotation and scale applied).
  virtual bool OverlapPoint(Vec2 worldPoint) const = 0;
  // Where a ray from origin along dir (unit length) first enters, as a distance; < 0: never.
  virtual float RayEntry(Vec2 origin, Vec2 dir) const = 0;
  // The collider's centre in the world.
  Vec2 worldCenter() const;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};
  static void Describe(TypeBuilder<BoxCollider2D>& t);
  bool OverlapPoint(Vec2 worldPoint) const override;
  float RayEntry(Vec2 origin, Vec2 dir) const override;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
  static void Describe(TypeBuilder<CircleCollider2D>& t);
  bool OverlapPoint(Vec2 worldPoint) const override;
  float RayEntry(Vec2 origin, Vec2 dir) const override;
};

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point;
  float distance = 0;
  explicit operator bool() const { return collider != nullptr; }
};

namespace Physics2D {
// With a zero direction: the topmost collider under the origin point.
RaycastHit2D Raycast(Vec2 origin, Vec2 direction = {}, float distance = std::numeric_limits<float>::infinity());
std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction = {}, float distance = std::numeric_limits<float>::infinity());
Collider2D* OverlapPoint(Vec2 point);
std::vector<Collider2D*> OverlapPointAll(Vec2 point);
}  // namespace Physics2D

}  // namespace eng
