// Point and ray tests against 2D colliders.
#include <gtest/gtest.h>

#include "engine/physics/Physics2D.hpp"
#include "support/UiWorld.hpp"

using namespace eng;

TEST(Physics2D, PointTestsFindEveryAreaTopmostFirstAndHonourTransforms) {
  uitest::UiWorld u;
  u.scene("S", R"({"objects": [
    {"name": "Back", "components": [{"type": "BoxCollider2D", "size": [4, 4]}]},
    {"name": "Front", "position": [0, 0, -1], "components": [{"type": "BoxCollider2D", "size": [2, 2]}]},
    {"name": "Sorted", "components": [{"type": "CircleCollider2D", "radius": 0.5}, {"type": "SpriteRenderer", "sortingOrder": 3}]},
    {"name": "Turned", "position": [5, 0], "rotation": 45, "scale": [2, 1], "components": [{"type": "BoxCollider2D", "size": [1, 0.2], "offset": [0.5, 0]}]},
    {"name": "Off", "position": [0, 0], "components": [{"type": "BoxCollider2D", "size": [10, 10], "enabled": false}]}]})");
  ASSERT_TRUE(u.load("S"));
  // Joins the names in the order returned, so the expectations below check the stacking order as
  // well as the set of hits.
  auto names = [](const std::vector<Collider2D*>& cs) {
    std::string s;
    for (auto* c : cs) s += (s.empty() ? "" : ",") + c->gameObject()->name;
    return s;
  };
  // Sorted leads through its sorting order of 3, then Front at depth -1 comes before Back at 0.
  // Off covers the point too, but its collider is disabled.
  EXPECT_EQ(names(Physics2D::OverlapPointAll({0, 0})), "Sorted,Front,Back");
  // The point lies within Back's half size of 2, but outside Front's half size of 1 and the
  // circle's radius of 0.5.
  EXPECT_EQ(names(Physics2D::OverlapPointAll({1.5f, 1.5f})), "Back");
  EXPECT_EQ(names(Physics2D::OverlapPointAll({9, 9})), "");
  // The turned box runs from (5, 0) along 45 degrees for 2 units (its width of 1, doubled).
  EXPECT_EQ(names(Physics2D::OverlapPointAll({5 + 1.0f, 1.0f})), "Turned");
  // The mirror image of the point above, which would be hit if the box were turned the other way.
  EXPECT_EQ(names(Physics2D::OverlapPointAll({5 + 1.0f, -1.0f})), "");
  RaycastHit2D hit = Physics2D::Raycast({0.2f, 0.2f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject()->name, "Sorted");
}

TEST(Physics2D, RaysMeetTheNearestAreaAlongTheirWay) {
  uitest::UiWorld u;
  u.scene("S", R"({"objects": [
    {"name": "Near", "position": [3, 0], "components": [{"type": "BoxCollider2D", "size": [1, 1]}]},
    {"name": "Far", "position": [6, 0], "components": [{"type": "CircleCollider2D", "radius": 1}]}]})");
  ASSERT_TRUE(u.load("S"));
  RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject()->name, "Near");
  // Near is 1 wide around x = 3, so its edge is met at 2.5. Far's circle around 6 with radius 1 is
  // met at 5.
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4);
  EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}).size(), 2u);
  EXPECT_NEAR(Physics2D::RaycastAll({0, 0}, {1, 0})[1].distance, 5, 1e-4);
  // The third argument limits the length: 2 ends short of the edge at 2.5.
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 2));
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}));
  // This ray runs at height 2, above the box's top at 0.5 and the circle's at 1.
  EXPECT_FALSE(Physics2D::Raycast({0, 2}, {1, 0}));
}
