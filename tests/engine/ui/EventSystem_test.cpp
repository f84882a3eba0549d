// Click routing: the topmost target, disabled buttons, canvas groups, canvas order, drags,
// and presses that fall through to 2D colliders.
#include <gtest/gtest.h>

#include "engine/input/PointerHandler.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "support/UiWorld.hpp"

using namespace eng;
using namespace eng::ui;

namespace {

// Counts clicks that reach its object (2D objects have no button).
class ClickProbe : public Component, public PointerClickHandler {
 public:
  // Read directly by the tests, as the probe has no listeners.
  int clicks = 0;
  void OnPointerClick(PointerEventData&) override { ++clicks; }
};

// The caller owns the returned counter and wraps it in a unique_ptr. The listener keeps only the
// raw pointer, so the counter must live for as long as the button can be clicked. The object at
// the path must have a Button.
int* counter(uitest::UiWorld& u, const std::string& path) {
  auto* b = u.find(path)->GetComponent<Button>();
  auto* n = new int(0);
  b->AddListener([n] { ++*n; });
  return n;
}

// By default the button is 400 x 400 in the middle of its parent, so two of them overlap
// completely. Each extra is JSON with its own leading comma, added to the image, the button or the
// object.
std::string button(const std::string& name, const std::string& extraImage = "", const std::string& extraButton = "",
                   const std::string& extraObject = "") {
  return R"({"name": ")" + name + R"(", "rect": {"anchor": [0.5, 0.5], "size": [400, 400]})" + extraObject +
         R"(, "components": [{"type": "Image")" + extraImage + R"(}, {"type": "Button")" + extraButton + "}]}";
}

}  // namespace

// Registers the probe so that scene files can name it as a component type.
ENG_COMPONENT(ClickProbe)

TEST(EventSystem, APressGoesToTheTopmostTargetThatTakesIt) {
  // The last two numbers are the clicks expected on each button after one tap where both lie. Two
  // zeros mean that the upper one took the press without acting on it.
  struct Case {
    const char* name;
    std::string children;
    int below, above;
  } cases[] = {
      {"the later sibling is on top", button("Below") + "," + button("Above"), 0, 1},
      {"a disabled button takes the press and does nothing", button("Below") + "," + button("Above", "", R"(, "interactable": false)"), 0, 0},
      {"a picture that is no raycast target lets it through", button("Below") + "," + button("Above", R"(, "raycastTarget": false)"), 1, 0},
      {"an inactive button is not there", button("Below") + "," + button("Above", "", "", R"(, "active": false)"), 1, 0},
      {"a group that does not block raycasts", button("Below") + R"(, {"name": "Group", "components": [{"type": "CanvasGroup", "blocksRaycasts": false}],
         "children": [)" + button("Above") + "]}", 1, 0},
      {"a group that is not interactable still blocks", button("Below") + R"(, {"name": "Group", "components": [{"type": "CanvasGroup", "interactable": false}],
         "children": [)" + button("Above") + "]}", 0, 0},
  };
  for (const Case& c : cases) {
    uitest::UiWorld u;
    u.scene("S", uitest::canvasScene(c.children));
    ASSERT_TRUE(u.load("S"));
    // A frame runs before the tap so that the buttons have been laid out when it is routed.
    u.frames();
    std::unique_ptr<int> below(counter(u, "Canvas/Below"));
    // Two of the cases put the button inside a group, hence the second path. The inactive button
    // must be found as well, since the result is used without a check.
    GameObject* above = u.world.Find("Canvas/Above");
    if (!above) above = u.world.Find("Canvas/Group/Above");
    std::unique_ptr<int> aboveCount(new int(0));
    int* a = aboveCount.get();
    above->GetComponent<Button>()->AddListener([a] { ++*a; });
    // Taps are given in reference pixels, so (540, 960) is the middle of the 1080 x 1920 canvas.
    u.tapRef(540, 960);
    EXPECT_EQ(*below, c.below) << c.name;
    EXPECT_EQ(*aboveCount, c.above) << c.name;
  }
}

// Second comes later in the scene both times. With order -1 it must still lose to the first
// canvas, which shows that scene order does not decide.
TEST(EventSystem, CanvasesStackBySortingOrderNotBySceneOrder) {
  for (int order : {-1, 1}) {
    uitest::UiWorld u;
    std::string second = R"({"name": "Second", "components": [{"type": "Canvas", "sortingOrder": )" + std::to_string(order) +
                         R"(}, {"type": "CanvasScaler", "matchWidthOrHeight": 0.5}], "children": [)" + button("Top") + "]}";
    u.scene("S", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "matchWidthOrHeight": 0.5}],
                     "children": [)" + button("Below") + "]}, " + second + "]}");
    ASSERT_TRUE(u.load("S"));
    u.frames();
    std::unique_ptr<int> below(counter(u, "Canvas/Below")), top(counter(u, "Second/Top"));
    u.tapRef(540, 960);
    EXPECT_EQ(*top, order > 0 ? 1 : 0) << "sorting order " << order;
    EXPECT_EQ(*below, order > 0 ? 0 : 1) << "sorting order " << order;
  }
}

// In reference pixels A covers x from 40 to 440 and B from 640 to 1040, so the points 240 and 840
// used below are their centres.
TEST(EventSystem, AClickNeedsPressAndReleaseOnTheSameButtonWithoutADrag) {
  uitest::UiWorld u;
  u.scene("S", uitest::canvasScene(R"(
    {"name": "A", "rect": {"anchor": [0.5, 0.5], "pos": [-300, 0], "size": [400, 400]}, "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "B", "rect": {"anchor": [0.5, 0.5], "pos": [300, 0], "size": [400, 400]}, "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "List", "rect": {"anchor": [0.5, 0], "pivot": [0.5, 0], "size": [1000, 500]},
     "components": [{"type": "Image"}, {"type": "RectMask"}, {"type": "ScrollRect", "content": "Canvas/List/Content"}],
     "children": [{"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 2000]},
       "children": [{"name": "Item", "rect": {"anchor": [0.5, 1], "pivot": [0.5, 1], "size": [400, 200]},
                     "components": [{"type": "Image"}, {"type": "Button"}]}]}]})"));
  ASSERT_TRUE(u.load("S"));
  u.frames();
  std::unique_ptr<int> a(counter(u, "Canvas/A")), b(counter(u, "Canvas/B")), item(counter(u, "Canvas/List/Content/Item"));
  auto& in = u.input();
  // The screen is half the reference size and its y axis points up, while the reference points
  // count y from the top: (240, 960) becomes (120, 480).
  auto at = [&](float x, float y) { return Vec2{x / 2, 960 - y / 2}; };  // reference pixels to screen pixels
  // Pressed on A, released on B: neither clicks, and A shows its pressed tint only while held.
  in.pointerDown(0, at(240, 960));
  // The press is handled during a frame, so isPressed can be read only after one.
  u.frames();
  EXPECT_TRUE(u.find("Canvas/A")->GetComponent<Button>()->isPressed());
  in.pointerMove(0, at(840, 960));
  in.pointerUp(0, at(840, 960));
  u.frames();
  EXPECT_FALSE(u.find("Canvas/A")->GetComponent<Button>()->isPressed());
  // Counts cannot be negative, so a sum of zero means that neither button was clicked.
  EXPECT_EQ(*a + *b, 0);
  // A drag that starts on a list item scrolls the list instead of clicking the item.
  float y0 = u.find("Canvas/List/Content")->rect.anchoredPosition.y;
  // The list fills the lowest 500 reference pixels, from 1420 down, and the item the first 200 of
  // them, so y = 1500 is on the item.
  in.pointerDown(0, at(540, 1500));
  u.frames();
  // Five steps of 40 move the pointer up by 200 in all. It ends at 1300, above the list, and the
  // drag must go on out there.
  for (int i = 1; i <= 5; ++i) {
    in.pointerMove(0, at(540, 1500 - i * 40));
    u.frames();
  }
  in.pointerUp(0, at(540, 1300));
  u.frames();
  EXPECT_EQ(*item, 0);
  // Only 150 of the 200 pixels are asked for, so the list need not follow the pointer to the last
  // pixel.
  EXPECT_GT(u.find("Canvas/List/Content")->rect.anchoredPosition.y, y0 + 150);
  // A small wobble is still a tap.
  u.find("Canvas/List")->GetComponent<ScrollRect>()->setVerticalNormalizedPosition(1);
  u.frames();
  in.pointerDown(0, at(540, 1500));
  u.frames();
  // The move of 4 and 3 reference pixels is only 2 and 1.5 on the screen, too little to begin a
  // drag.
  in.pointerMove(0, at(544, 1503));
  in.pointerUp(0, at(544, 1503));
  u.frames();
  EXPECT_EQ(*item, 1);
}

TEST(EventSystem, PressesOutsideTheUiReachTheTopmostCollider) {
  uitest::UiWorld u;
  // The camera shows 9.6 units above and below its centre, so 1920 reference pixels are 19.2
  // units, or 100 to the unit. Low spans x from -2 to 2 and High from -1 to 3.
  u.scene("S", R"({"objects": [
    {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera", "orthographicSize": 9.6}]},
    {"name": "Low", "position": [0, 0], "components": [{"type": "BoxCollider2D", "size": [4, 4]}, {"type": "ClickProbe"},
                                                    {"type": "SpriteRenderer", "sortingOrder": 1}]},
    {"name": "High", "position": [1, 0], "components": [{"type": "BoxCollider2D", "size": [4, 4]}, {"type": "ClickProbe"},
                                                     {"type": "SpriteRenderer", "sortingOrder": 5}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "matchWidthOrHeight": 0.5}],
     "children": [{"name": "Bar", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 200]},
                   "components": [{"type": "Image"}]}]}]})");
  ASSERT_TRUE(u.load("S"));
  u.frames();
  auto* low = u.find("Low")->GetComponent<ClickProbe>();
  auto* high = u.find("High")->GetComponent<ClickProbe>();
  u.tapRef(540 + 100, 960);  // world (1, 0): both boxes; High sorts above
  EXPECT_EQ(high->clicks, 1);
  EXPECT_EQ(low->clicks, 0);
  u.tapRef(540 - 150, 960);  // world (-1.5, 0): only Low
  EXPECT_EQ(low->clicks, 1);
  // The last tap landed on a collider, which must not count as being over the UI.
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
  // The bar covers the top of the screen: a collider there is not reached.
  u.find("High")->transform.localPosition = {0, 8.6f, 0};
  u.tapRef(540, 100);
  // The count is still 1 from the first tap. The bar is a plain Image without a button, yet it
  // takes the press.
  EXPECT_EQ(high->clicks, 1);
  // RaycastTop works in screen pixels: (270, 910) is the point just tapped, 540 / 2 and 960 - 100
  // / 2.
  EXPECT_NE(EventSystem::of(u.world).RaycastTop(u.world, {270, 910}), nullptr);
}

TEST(Input, BackKeyAndPressesLastOneFrameAndSingleTouchIgnoresOtherFingers) {
  uitest::UiWorld u;
  u.scene("S", R"({"objects": []})");
  ASSERT_TRUE(u.load("S"));
  auto& in = u.input();
  // Events sent to the input show up in the Input queries after the next frame, so each change
  // below is followed by one.
  in.keyDown(Key::Escape);
  u.frames();
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  u.frames();
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
  // The key has not been released, so GetKey stays true after GetKeyDown has gone back to false.
  EXPECT_TRUE(Input::GetKey(Key::Escape));
  in.keyUp(Key::Escape);
  u.frames();
  EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
  EXPECT_FALSE(Input::GetKey(Key::Escape));

  // Two fingers with multi-touch on; a second finger is ignored with it off.
  in.pointerDown(1, {10, 10});
  in.pointerDown(2, {20, 20});
  u.frames();
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // The first finger also acts as the mouse: the position is that of finger 1, not of the later
  // finger 2.
  EXPECT_EQ(Input::mousePosition(), (Vec2{10, 10}));
  in.pointerUp(1, {10, 10});
  in.pointerUp(2, {20, 20});
  // Two frames go by so that the ended touches are no longer counted when multi-touch is switched
  // off.
  u.frames(2);
  EXPECT_EQ(Input::touchCount(), 0);
  Input::setMultiTouchEnabled(false);
  in.pointerDown(1, {10, 10});
  in.pointerDown(2, {20, 20});
  u.frames();
  EXPECT_EQ(Input::touchCount(), 1);
  // The finger that came down first keeps the single touch.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  // Moving the ignored finger must not shift the touch being followed, which stays at (10, 10).
  in.pointerMove(2, {30, 30});
  u.frames();
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{10, 10}));
}
