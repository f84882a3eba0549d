/*
 * Scrolls content under a viewport and keeps scrollbars in step with it. Pointer and wheel events
 * move the content's anchoredPosition directly; LateUpdate then adds glide, spring-back and edge
 * stops. These steps measure through bounds() and ask overflow() for the correction that brings
 * the content back inside. A bar and its view share one number, the bar's value: syncScrollbars()
 * compares it with what it last wrote to tell an outside change from its own, and lets the bar
 * drive the view only in the first case.
 */
#include "engine/ui/ScrollRect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Canvas.hpp"

namespace eng::ui {

namespace {

// Damps a pull past the edge: the result keeps the sign of over, grows ever more slowly and stays
// below view. With over 100 and view 200 it is (1 - 1 / 1.275) * 200, about 43.
float rubberDelta(float over, float view) {
  if (view <= 0) return 0;
  return (1 - 1 / (std::abs(over) * 0.55f / view + 1)) * view * (over < 0 ? -1.0f : 1.0f);
}

// One step of a critically damped spring toward target, with a polynomial in place of exp(-x). The
// caller keeps velocity between steps, since it is both read and updated here.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime, x = omega * dt;
  float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // The step went past the target, or began on it: land exactly there and stop, so the spring does
  // not swing to the other side.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0;
  }
  return out;
}

// Screen pixels per own unit of an object inside a canvas (canvas scale times the scales above).
Vec2 pixelsPerUnit(const GameObject* go) {
  float s = CanvasScaleOf(go);
  Vec2 k{s, s};
  GameObject* root = RootCanvasOf(go);
  // The root canvas is left out of the walk, as its factor is already in s. A canvas scale of 2
  // under a parent scaled 0.5 gives 1 pixel per unit.
  for (const GameObject* p = go; p && p != root; p = p->parent()) {
    k.x *= p->transform.localScale.x;
    k.y *= p->transform.localScale.y;
  }
  return k;
}

}  // namespace

// ---------------------------------------------------------------- scrollbar

void Scrollbar::Describe(TypeBuilder<Scrollbar>& t) {
  t.field("handleRect", &Scrollbar::handleRect);
  t.field("direction", &Scrollbar::direction);
  t.field("value", &Scrollbar::value);
  t.field("size", &Scrollbar::size);
  t.field("interactable", &Scrollbar::interactable);
}

void Scrollbar::LateUpdate() {
  GameObject* h = handleRect.get();
  if (!h) return;
  float v = std::clamp(value, 0.0f, 1.0f), s = std::clamp(size, 0.0f, 1.0f);
  bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  bool reversed = direction == Direction::TopToBottom || direction == Direction::RightToLeft;
  // The handle covers a share s of its parent, so its start can travel only over the remaining 1 -
  // s. Value 0.5 with size 0.2 puts the anchors at 0.4 and 0.6.
  float start = (reversed ? 1 - v : v) * (1 - s);
  h->hasRect = true;
  if (vertical) {
    h->rect.anchorMin.y = start;
    h->rect.anchorMax.y = start + s;
  } else {
    h->rect.anchorMin.x = start;
    h->rect.anchorMax.x = start + s;
  }
}

// Sets the value that centres the handle under the pointer. On a 200 long area with size 0.2 the
// handle is 40, so a pointer at 100 gives (100 - 20) / 160 = 0.5. A handle that fills the area has
// no travel, and t stays 0.
void Scrollbar::valueFromPointer(const PointerEventData& e) {
  GameObject* h = handleRect.get();
  GameObject* area = h && h->parent() ? h->parent() : gameObject();
  // The computed rect is read next, so the layout has to be current first.
  LayoutNow(gameObject()->world());
  Rect r = area->rect.computed;
  Vec2 p = ScreenToCanvas(area, e.position);
  bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  bool reversed = direction == Direction::TopToBottom || direction == Direction::RightToLeft;
  float len = vertical ? r.h : r.w, pos = vertical ? p.y - r.y : p.x - r.x;
  float handle = std::clamp(size, 0.0f, 1.0f) * len;
  float t = len - handle > 0 ? (pos - handle / 2) / (len - handle) : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  value = reversed ? 1 - t : t;
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
  if (interactable) valueFromPointer(e);
}
void Scrollbar::OnBeginDrag(PointerEventData& e) {
  if (!interactable) return;
  dragging_ = true;
  valueFromPointer(e);
}
void Scrollbar::OnDrag(PointerEventData& e) {
  if (dragging_) valueFromPointer(e);
}
void Scrollbar::OnEndDrag(PointerEventData&) { dragging_ = false; }

// ---------------------------------------------------------------- scroll rect

void ScrollRect::Describe(TypeBuilder<ScrollRect>& t) {
  t.field("content", &ScrollRect::content);
  t.field("viewport", &ScrollRect::viewport);
  t.field("horizontal", &ScrollRect::horizontal);
  t.field("vertical", &ScrollRect::vertical);
  t.field("movementType", &ScrollRect::movementType);
  t.field("elasticity", &ScrollRect::elasticity);
  t.field("inertia", &ScrollRect::inertia);
  t.field("decelerationRate", &ScrollRect::decelerationRate);
  t.field("scrollSensitivity", &ScrollRect::scrollSensitivity);
  t.field("verticalScrollbar", &ScrollRect::verticalScrollbar);
  t.field("horizontalScrollbar", &ScrollRect::horizontalScrollbar);
}

// Measures content and viewport in one space; ok stays false without content, and callers must
// check it before using the numbers.
ScrollRect::Bounds ScrollRect::bounds() const {
  Bounds b;
  GameObject* vp = viewport.get() ? viewport.get() : gameObject();
  GameObject* c = content.get();
  if (!c || !vp) return b;
  b.viewSize = LocalSize(vp);
  Vec2 ppu = pixelsPerUnit(vp);
  b.unitsPerPixel = ppu.y > 0 ? 1 / ppu.y : 1;
  // For a direct child the rect is worked out from its anchors, so a move made earlier in the same
  // frame counts at once, without a layout. A view 100 high with content 300 high, anchored and
  // pivoted at the top, gives contentMin.y = 100 - 300 = -200.
  if (c->parent() == vp) {
    RectTransform r = c->rect;
    // Content without a rect of its own counts as stretched over the viewport. Only the local copy
    // is changed.
    if (!c->hasRect) {
      r.anchorMin = {0, 0};
      r.anchorMax = {1, 1};
      r.sizeDelta = {0, 0};
    }
    Vec2 aMin = r.anchorMin * b.viewSize, aMax = r.anchorMax * b.viewSize;
    Vec2 size = (aMax - aMin) + r.sizeDelta;
    Vec2 scale{c->transform.localScale.x, c->transform.localScale.y};
    Vec2 pivotPos = aMin + (aMax - aMin) * r.pivot + r.anchoredPosition;
    b.contentSize = size * scale;
    b.contentMin = pivotPos - size * r.pivot * scale;
  } else {
    // Content deeper below the viewport: last layout's rects, in canvas units.
    LayoutNow(gameObject()->world());
    Rect v = vp->rect.computed, cr = c->rect.computed;
    b.viewSize = {v.w, v.h};
    b.contentSize = {cr.w, cr.h};
    b.contentMin = {cr.x - v.x, cr.y - v.y};
  }
  b.ok = true;
  return b;
}

// Returns the move that would bring the content back, not just a distance, so callers add it to
// the position. extra tests a move not yet made. With view 100 and size 300, a minimum of 20 gives
// -20, and a minimum of -250 leaves the far edge at 50 and gives +50. An axis that is switched off
// gives 0.
Vec2 ScrollRect::overflow(const Bounds& b, Vec2 extra) const {
  Vec2 out;
  float mins[2] = {b.contentMin.x + extra.x, b.contentMin.y + extra.y};
  float sizes[2] = {b.contentSize.x, b.contentSize.y};
  float views[2] = {b.viewSize.x, b.viewSize.y};
  bool axes[2] = {horizontal, vertical};
  float res[2] = {0, 0};
  for (int a = 0; a < 2; ++a) {
    if (!axes[a]) continue;
    float mn = mins[a], mx = mins[a] + sizes[a];
    if (sizes[a] <= views[a]) {
      // Fitting content rests at the top (vertical) or the left (horizontal).
      float rest = a == 1 ? views[a] - sizes[a] : 0;
      res[a] = rest - mn;
    } else if (mn > 0) {
      res[a] = -mn;
    } else if (mx < views[a]) {
      res[a] = views[a] - mx;
    }
  }
  out = {res[0], res[1]};
  return out;
}

void ScrollRect::moveContent(Vec2 d) {
  GameObject* c = content.get();
  if (!c) return;
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  if (d.x == 0 && d.y == 0) return;
  c->hasRect = true;
  c->rect.anchoredPosition = c->rect.anchoredPosition + d;
}

// The share of the hidden length that lies before the view: with 200 hidden, a minimum of -50
// reads 0.25. Elastic content pulled past an edge reads outside 0..1, so callers clamp where that
// matters.
float ScrollRect::normalized(int axis) const {
  Bounds b = bounds();
  if (!b.ok) return axis == 1 ? 1 : 0;
  float size = axis ? b.contentSize.y : b.contentSize.x, view = axis ? b.viewSize.y : b.viewSize.x;
  float mn = axis ? b.contentMin.y : b.contentMin.x;
  float hidden = size - view;
  if (hidden <= 0.001f) return axis == 1 ? 1 : 0;
  return -mn / hidden;
}

void ScrollRect::setNormalized(int axis, float v) {
  Bounds b = bounds();
  if (!b.ok) return;
  v = std::clamp(v, 0.0f, 1.0f);
  float size = axis ? b.contentSize.y : b.contentSize.x, view = axis ? b.viewSize.y : b.viewSize.x;
  float mn = axis ? b.contentMin.y : b.contentMin.x;
  float hidden = size - view;
  // The wanted contentMin: v = 0.25 with 200 hidden gives -50. Shifting the position by the
  // difference from the current minimum works for whatever anchors and pivot the content has.
  float target = hidden <= 0.001f ? (axis == 1 ? view - size : 0) : -v * hidden;
  GameObject* c = content.get();
  c->hasRect = true;
  if (axis) c->rect.anchoredPosition.y += target - mn;
  else c->rect.anchoredPosition.x += target - mn;
  // A glide left running would carry the content away from the position just set.
  velocity_ = {};
}

float ScrollRect::verticalNormalizedPosition() const { return normalized(1); }
void ScrollRect::setVerticalNormalizedPosition(float v) { setNormalized(1, v); }
float ScrollRect::horizontalNormalizedPosition() const { return normalized(0); }
void ScrollRect::setHorizontalNormalizedPosition(float v) { setNormalized(0, v); }

// Elastic content resting past an edge counts as moving even at zero speed, because LateUpdate
// will still pull it back.
bool ScrollRect::moving() const {
  if (dragging_ || velocity_.x != 0 || velocity_.y != 0) return true;
  Bounds b = bounds();
  Vec2 o = b.ok ? overflow(b, {}) : Vec2{};
  return movementType == MovementType::Elastic && (std::abs(o.x) > 0.01f || std::abs(o.y) > 0.01f);
}

// A press catches gliding content, before any drag begins.
void ScrollRect::OnPointerDown(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  GameObject* c = content.get();
  if (!c) return;
  dragging_ = true;
  velocity_ = {};
  // OnDrag works from these two starting points rather than from step to step, so the rubber
  // damping is not applied again to its own result.
  dragStartPointer_ = e.position;
  dragStartContent_ = c->rect.anchoredPosition;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  GameObject* c = content.get();
  if (!dragging_ || !c) return;
  Bounds b = bounds();
  if (!b.ok) return;
  Vec2 ppu = pixelsPerUnit(viewport.get() ? viewport.get() : gameObject());
  Vec2 delta{(e.position.x - dragStartPointer_.x) / ppu.x, (e.position.y - dragStartPointer_.y) / ppu.y};
  Vec2 pos = dragStartContent_ + delta;
  if (!horizontal) pos.x = c->rect.anchoredPosition.x;
  if (!vertical) pos.y = c->rect.anchoredPosition.y;
  Vec2 now = c->rect.anchoredPosition;
  // b was measured at the current position, so the planned one is passed as a shift from it.
  Vec2 off = overflow(b, pos - now);
  if (movementType != MovementType::Unrestricted) {
    // Adding off puts the content exactly on the edge, which is all Clamped needs. Elastic then
    // lets it back out by the damped amount: 100 past the edge of a 200 view shows as about 43.
    pos = pos + off;
    if (movementType == MovementType::Elastic) {
      if (off.x != 0) pos.x -= rubberDelta(off.x, b.viewSize.x);
      if (off.y != 0) pos.y -= rubberDelta(off.y, b.viewSize.y);
    }
  }
  c->hasRect = true;
  c->rect.anchoredPosition = pos;
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
  GameObject* c = content.get();
  if (!c) return;
  Vec2 d = e.scrollDelta;
  // A view that scrolls only sideways takes the horizontal wheel, or the vertical one when there
  // is no horizontal movement.
  float amount = (vertical ? d.y : (d.x != 0 ? d.x : d.y)) * scrollSensitivity;
  Vec2 move = vertical ? Vec2{0, -amount} : Vec2{-amount, 0};
  if (vertical && horizontal) move.x = -d.x * scrollSensitivity;
  moveContent(move);
  if (movementType != MovementType::Unrestricted) {
    Bounds b = bounds();
    // The wheel stops dead at the edge, for Elastic content too, so there is no spring-back after
    // it.
    if (b.ok) moveContent(overflow(b, {}));
  }
  velocity_ = {};
}

void ScrollRect::LateUpdate() {
  GameObject* c = content.get();
  if (!c) return;
  // Bars go first, so a value set by code or by a dragged handle moves the content before glide
  // and spring are worked out.
  syncScrollbars();
  Bounds b = bounds();
  if (!b.ok) return;
  float dt = Time::unscaledDeltaTime();
  if (dt <= 0) return;
  Vec2 pos = c->rect.anchoredPosition;
  if (dragging_) {
    if (inertia) {
      Vec2 v{(pos.x - lastContentPos_.x) / dt, (pos.y - lastContentPos_.y) / dt};
      // Smooths the release speed over several frames: at 1/60 s each frame moves it a sixth of
      // the way to the latest speed, and a frame of 0.1 s or more takes it whole.
      float k = std::min(1.0f, dt * 10);
      velocity_ = velocity_ + (v - velocity_) * k;
    }
    lastContentPos_ = pos;
    return;
  }
  lastContentPos_ = pos;
  Vec2 off = overflow(b, {});
  if (off.x == 0 && off.y == 0 && velocity_.x == 0 && velocity_.y == 0) return;
  float p[2] = {pos.x, pos.y}, v[2] = {velocity_.x, velocity_.y}, o[2] = {off.x, off.y};
  for (int a = 0; a < 2; ++a) {
    // The spring works without inertia as well, since content must return to its edge either way.
    if (movementType == MovementType::Elastic && std::abs(o[a]) > 0.001f) {
      float speed = v[a];
      p[a] = smoothDamp(p[a], p[a] + o[a], speed, elasticity, dt);
      if (std::abs(speed) < 1) speed = 0;
      v[a] = speed;
    } else if (inertia) {
      // Decay by elapsed time, so the glide does not depend on the frame rate: at 0.135, a speed
      // of 1000 is about 367 after half a second. Below 1 unit per second it is cut to 0, or it
      // would never quite end.
      v[a] *= std::pow(decelerationRate, dt);
      if (std::abs(v[a]) < 1) v[a] = 0;
      p[a] += v[a] * dt;
    } else {
      v[a] = 0;
    }
  }
  velocity_ = {v[0], v[1]};
  Vec2 next{p[0], p[1]};
  if (movementType == MovementType::Clamped) {
    // Checks the new position against bounds taken before the move, and ends the glide only on the
    // axis that hit an edge.
    Vec2 o2 = overflow(b, next - pos);
    next = next + o2;
    if (o2.x != 0) velocity_.x = 0;
    if (o2.y != 0) velocity_.y = 0;
  }
  if (!horizontal) next.x = pos.x;
  if (!vertical) next.y = pos.y;
  c->rect.anchoredPosition = next;
  // Publishes the position this step reached, so the bars do not lag a frame behind the content.
  syncScrollbars();
}

void ScrollRect::syncScrollbars() {
  Bounds b = bounds();
  if (!b.ok) return;
  auto sync = [&](Scrollbar* bar, int axis, float& pushed) {
    if (!bar) return;
    bool reversed = bar->direction == Scrollbar::Direction::TopToBottom || bar->direction == Scrollbar::Direction::RightToLeft;
    // pushed starts at -1, so the first pass only writes to the bar and its initial value does not
    // scroll the view. Later, a held handle or a value that differs from the last one written
    // means the bar leads.
    if (pushed >= 0 && (bar->dragging() || std::abs(bar->value - pushed) > 1e-4f)) {
      float v = reversed ? 1 - bar->value : bar->value;
      setNormalized(axis, v);
      // The content has just moved, so the old bounds are stale.
      b = bounds();
    }
    float size = axis ? b.contentSize.y : b.contentSize.x, view = axis ? b.viewSize.y : b.viewSize.x;
    // The handle shows the visible share: a view of 100 over content of 300 gives 0.33.
    bar->size = size > 0 ? std::clamp(view / size, 0.0f, 1.0f) : 1.0f;
    float n = std::clamp(normalized(axis), 0.0f, 1.0f);
    bar->value = reversed ? 1 - n : n;
    pushed = bar->value;
  };
  sync(verticalScrollbar.get(), 1, pushedV_);
  sync(horizontalScrollbar.get(), 0, pushedH_);
}

ENG_COMPONENT(Scrollbar)
ENG_COMPONENT(ScrollRect)

}  // namespace eng::ui
