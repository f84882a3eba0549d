// Scroll value mapping (1 = top), the scrollbar in both directions, wheel, inertia and the
// elastic edge.
#include <gtest/gtest.h>

#include "engine/ui/ScrollRect.hpp"
#include "support/UiWorld.hpp"

using namespace eng;
using namespace eng::ui;

namespace {

// A 400-high viewport over a top-anchored content 1000 high.
struct ListScene {
  uitest::UiWorld u;
  ScrollRect* scroll = nullptr;
  Scrollbar* bar = nullptr;
  GameObject* content = nullptr;

  explicit ListScene(const std::string& extra = "") {
    u.scene("S", uitest::canvasScene(R"({"name": "List", "rect": {"anchor": [0.5, 0.5], "size": [600, 400]},
      "components": [{"type": "Image"}, {"type": "RectMask"},
                     {"type": "ScrollRect", "content": "Canvas/List/Content", "verticalScrollbar": "Canvas/Bar")" + extra + R"(}],
      "children": [{"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 1000]}}]},
      {"name": "Bar", "rect": {"anchor": [1, 0.5], "pivot": [1, 0.5], "size": [20, 400]},
       "components": [{"type": "Image"}, {"type": "Scrollbar", "handleRect": "Canvas/Bar/Handle"}],
       "children": [{"name": "Handle", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}, "components": [{"type": "Image"}]}]})"));
    EXPECT_TRUE(u.load("S"));
    scroll = u.find("Canvas/List")->GetComponent<ScrollRect>();
    bar = u.find("Canvas/Bar")->GetComponent<Scrollbar>();
    content = u.find("Canvas/List/Content");
    u.frames();
  }
  float y() const { return content->rect.anchoredPosition.y; }
};

}  // namespace

TEST(ScrollRect, NormalizedPositionOneIsTheTopAndZeroTheBottom) {
  ListScene s;
  struct Case {
    float normalized, contentY;
  } cases[] = {{1, 0}, {0, 600}, {0.5f, 300}, {0.25f, 450}, {2, 0}, {-1, 600}};
  for (const Case& c : cases) {
    s.scroll->setVerticalNormalizedPosition(c.normalized);
    EXPECT_NEAR(s.y(), c.contentY, 0.01) << "set " << c.normalized;
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), std::clamp(c.normalized, 0.0f, 1.0f), 1e-4);
  }
  // The bar follows the view and shows how much of the content it holds.
  s.scroll->setVerticalNormalizedPosition(0.25f);
  s.u.frames();
  EXPECT_NEAR(s.bar->value, 0.25f, 1e-4);
  EXPECT_NEAR(s.bar->size, 0.4f, 1e-4);
  Rect handle = s.u.find("Canvas/Bar/Handle")->rect.computed, barRect = s.u.find("Canvas/Bar")->rect.computed;
  EXPECT_NEAR(handle.y - barRect.y, 0.25f * 0.6f * 400, 0.5);  // value 0.25 of the free 60%, from the bottom
  EXPECT_NEAR(handle.h, 160, 0.5);

  // Content that fits reads as the top and rests there.
  s.content->rect.sizeDelta.y = 300;
  EXPECT_EQ(s.scroll->verticalNormalizedPosition(), 1);
  s.u.frames(60);
  EXPECT_NEAR(s.y(), 0, 0.5);
}

TEST(ScrollRect, SettingTheBarByCodeScrollsEvenAfterTheContentGrew) {
  ListScene s;
  s.scroll->setVerticalNormalizedPosition(0);
  s.u.frames();
  // A list rebuilt with more rows, then moved to the top through its bar (as the catalogue does).
  s.content->rect.sizeDelta.y = 2000;
  s.bar->value = 1;
  s.u.frames();
  EXPECT_NEAR(s.y(), 0, 0.01);
  s.bar->value = 0;
  s.u.frames();
  EXPECT_NEAR(s.y(), 1600, 0.01);
  EXPECT_NEAR(s.bar->size, 0.2f, 1e-4);
}

TEST(ScrollRect, WheelScrollsAndStopsAtTheEnds) {
  ListScene s;
  Vec2 inside{270, 480};  // the list's centre on the 540 x 960 screen
  s.u.input().pointerMove(InputState::kMouse, inside);
  s.u.input().wheel({0, -3});  // three notches down
  s.u.frames();
  EXPECT_NEAR(s.y(), 3 * 40, 0.01);
  s.u.input().wheel({0, 10});
  s.u.frames();
  EXPECT_NEAR(s.y(), 0, 0.01);
  s.u.input().wheel({0, -100});
  s.u.frames();
  EXPECT_NEAR(s.y(), 600, 0.01);
}

TEST(ScrollRect, AFlingKeepsGoingAndSlowsDownAndAnOverpullSpringsBack) {
  ListScene s;
  auto& in = s.u.input();
  // Fling upwards: 30 screen pixels a frame (60 canvas units) for five frames.
  in.pointerDown(0, {270, 400});
  s.u.frames();
  for (int i = 1; i <= 5; ++i) {
    in.pointerMove(0, {270, 400.0f + 30 * i});
    s.u.frames();
  }
  in.pointerUp(0, {270, 550});
  s.u.frames();
  float released = s.y();
  EXPECT_NEAR(released, 300 - 20, 25);  // followed the finger (less the drag threshold)
  float v0 = s.scroll->velocity().y;
  EXPECT_GT(v0, 1000);
  s.u.frames(10);
  EXPECT_GT(s.y(), released + 50);
  EXPECT_LT(s.scroll->velocity().y, v0);
  s.u.frames(240);
  EXPECT_FALSE(s.scroll->moving());
  EXPECT_LE(s.y(), 600.5f);

  // Pulled down past the top while dragging, it gives less than the finger; released, it returns.
  s.scroll->setVerticalNormalizedPosition(1);
  s.u.frames();
  in.pointerDown(0, {270, 500});
  s.u.frames();
  in.pointerMove(0, {270, 490});  // the drag starts here
  s.u.frames();
  in.pointerMove(0, {270, 390});
  s.u.frames();
  EXPECT_LT(s.y(), -20);
  EXPECT_GT(s.y(), -200);  // the finger went 200 canvas units
  in.pointerUp(0, {270, 390});
  s.u.frames(90);
  EXPECT_NEAR(s.y(), 0, 0.5);
}

TEST(ScrollRect, ClampedContentNeverLeavesItsBounds) {
  ListScene s(R"(, "movementType": "Clamped")");
  auto& in = s.u.input();
  in.pointerDown(0, {270, 500});
  s.u.frames();
  for (int i = 1; i <= 4; ++i) {
    in.pointerMove(0, {270, 500.0f - 40 * i});
    s.u.frames();
    EXPECT_GE(s.y(), 0);
  }
  in.pointerUp(0, {270, 340});
  s.u.frames(30);
  EXPECT_NEAR(s.y(), 0, 0.01);
}
