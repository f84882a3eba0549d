/*
 * Turns the frame's pointer events into handler calls. Each pressed pointer has an entry in
 * pointers_, made by press, updated by move and removed by release, which remembers the handlers
 * chosen at press time so later events reach them wherever the pointer has gone. Hit tests go
 * through HitAt, which tries the canvases first and then 2D colliders. Handlers may change the
 * scene, so stored references are checked again before they are called.
 */
#include "engine/ui/EventSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/PointerHandler.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/internal/CanvasWalk.hpp"

namespace eng::ui {

namespace {

// The nearest object with an active handler of type H wins. It is returned as a Component so that
// it can be kept in a Ref and compared with others.
template <class H>
Component* handlerUp(GameObject* from) {
  for (GameObject* g = from; g; g = g->parent())
    for (auto& c : g->components())
      if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return c.get();
  return nullptr;
}

// The component may have been destroyed or disabled since the press, so a stored handler goes
// through this check right before each call.
template <class H>
H* as(const Ref<Component>& r) {
  Component* c = r.get();
  return c && c->isActiveAndEnabled() ? dynamic_cast<H*>(c) : nullptr;
}

PointerEventData data(int id, Vec2 pos, Vec2 pressPos, Vec2 delta, GameObject* hit) {
  PointerEventData e;
  e.pointerId = id;
  e.position = pos;
  e.pressPosition = pressPos;
  e.delta = delta;
  e.hit = hit;
  return e;
}

}  // namespace

EventSystem& EventSystem::of(World& world) { return world.module<EventSystem>(); }

std::vector<GameObject*> EventSystem::RaycastAll(World& world, Vec2 p) {
  Graphics& g = Graphics::of(world);
  int w = g.screenWidth, h = g.screenHeight;
  float sx = p.x, sy = h - p.y;  // top-left origin, as the walk's screen rects
  struct Hit {
    GameObject* go;
    int batch;
    size_t order;
  };
  std::vector<Hit> hits;
  std::vector<std::pair<int, int>> batchOrder;  // batch -> sorting order
  size_t order = 0;
  WalkVisitor v;
  v.beginBatch = [&](int batch, int sorting) {
    if (static_cast<int>(batchOrder.size()) <= batch) batchOrder.resize(batch + 1);
    batchOrder[batch] = {sorting, batch};
  };
  v.visit = [&](int batch, const NodeState& n) {
    // Counted before any filter, so order is the drawing position among all visited nodes.
    ++order;
    if (!n.blocksRaycasts) return;
    bool target = false;
    for (auto* gr : n.kinds->graphics)
      if (gr->raycastTarget && gr->enabled()) target = true;
    if (!target) return;
    // Both the rect and the clip test include their edges.
    FRect r = n.screenRect();
    if (sx < r.x || sx > r.x + r.w || sy < r.y || sy > r.y + r.h) return;
    if (n.clipped && (sx < n.clip.x || sx > n.clip.x + n.clip.w || sy < n.clip.y || sy > n.clip.y + n.clip.h)) return;
    hits.push_back({n.object, batch, order});
  };
  WalkCanvases(world, w, h, v);
  std::stable_sort(hits.begin(), hits.end(), [&](const Hit& a, const Hit& b) {
    auto ka = batchOrder[a.batch], kb = batchOrder[b.batch];
    // Pairs compare sorting order first, then batch number. With sorting orders 5, 0, 5 for
    // batches 0, 1, 2 the result is 2, 0, 1: on a tie the later batch is on top.
    if (ka != kb) return ka > kb;
    return a.order > b.order;
  });
  std::vector<GameObject*> out;
  for (auto& hit : hits) out.push_back(hit.go);
  return out;
}

GameObject* EventSystem::RaycastTop(World& world, Vec2 p) {
  auto all = RaycastAll(world, p);
  return all.empty() ? nullptr : all.front();
}

GameObject* EventSystem::HitAt(World& world, Vec2 p, bool* overUI) {
  GameObject* hit = RaycastTop(world, p);
  if (overUI) *overUI = hit != nullptr;
  if (hit) return hit;
  // Reached just when no UI was hit, so a widget shields the colliders behind it.
  if (Camera* cam = Camera::main()) {
    Vec3 wp = cam->ScreenToWorldPoint(p);
    if (Collider2D* c = Physics2D::OverlapPoint({wp.x, wp.y})) return c->gameObject();
  }
  return nullptr;
}

bool EventSystem::IsPointerOverGameObject() {
  World* w = World::currentOrNull();
  if (!w) return false;
  EventSystem& es = of(*w);
  // A pointer pressed on UI still counts after it has moved off, until its release.
  for (auto& p : es.pointers_)
    if (p.overUI) return true;
  return es.RaycastTop(*w, InputState::of(*w).primaryPosition()) != nullptr;
}

EventSystem::Pointer* EventSystem::find(int id) {
  for (auto& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

void EventSystem::press(World& w, int id, Vec2 pos) {
  // A second press with the same id first ends the old one as cancelled, which keeps one entry per
  // id.
  if (find(id)) release(w, id, pos, true);
  Pointer p;
  p.id = id;
  GameObject* hit = HitAt(w, pos, &p.overUI);
  p.hit = hit;
  p.pressPos = p.lastPos = pos;
  if (hit) {
    p.click = handlerUp<PointerClickHandler>(hit);
    p.drag = handlerUp<DragHandler>(hit);
    Component* down = handlerUp<PointerDownHandler>(hit);
    p.down = down;
    // Stored before the handler runs, so the entry already exists if OnPointerDown leads back
    // here.
    pointers_.push_back(p);
    if (auto* h = as<PointerDownHandler>(p.down)) {
      auto e = data(id, pos, pos, {}, hit);
      h->OnPointerDown(e);
    }
    return;
  }
  pointers_.push_back(p);
}

void EventSystem::move(World& w, int id, Vec2 pos) {
  Pointer* p = find(id);
  if (!p) return;
  Vec2 delta = pos - p->lastPos;
  p->lastPos = pos;
  if (!p->dragging && p->drag) {
    // The distance grows with the screen: 10 pixels at a height of 960, 20 at 1920, and never
    // below 5.
    float threshold = std::max(5.0f, 10.0f * Graphics::of(w).screenHeight / 960.0f);
    float dx = pos.x - p->pressPos.x, dy = pos.y - p->pressPos.y;
    if (std::sqrt(dx * dx + dy * dy) >= threshold) {
      p->dragging = true;
      // Dragging something else than what was pressed lets the press go without a click.
      if (p->click.get() != p->drag.get()) p->click = nullptr;
      if (p->down.get() != p->drag.get()) {
        // Cleared before the call, so the later release does not send OnPointerUp a second time.
        Ref<Component> down = p->down;
        p->down = nullptr;
        if (auto* h = as<PointerUpHandler>(down)) {
          auto e = data(id, pos, p->pressPos, delta, p->hit.get());
          h->OnPointerUp(e);
        }
      }
      if (auto* h = as<DragHandler>(p->drag)) {
        auto e = data(id, pos, p->pressPos, delta, p->hit.get());
        h->OnBeginDrag(e);
      }
      // OnBeginDrag may have changed pointers_, which would leave p dangling, so the entry is
      // looked up again. If it is gone, the drag ends here; otherwise OnDrag follows for this same
      // move.
      p = find(id);
      if (!p) return;
    }
  }
  if (p->dragging)
    if (auto* h = as<DragHandler>(p->drag)) {
      auto e = data(id, pos, p->pressPos, delta, p->hit.get());
      h->OnDrag(e);
    }
}

void EventSystem::release(World& w, int id, Vec2 pos, bool cancelled) {
  Pointer* found = find(id);
  if (!found) return;
  // Works on a copy and erases the entry before any handler runs, so a handler that causes another
  // release for this id finds nothing to release.
  Pointer p = *found;
  std::erase_if(pointers_, [id](const Pointer& q) { return q.id == id; });
  auto e = data(id, pos, p.pressPos, pos - p.lastPos, p.hit.get());
  if (auto* h = as<PointerUpHandler>(p.down)) h->OnPointerUp(e);
  // A cancelled press still gets OnPointerUp and, if dragging, OnEndDrag, but no click.
  if (!cancelled && !p.dragging && p.click) {
    GameObject* now = HitAt(w, pos);
    // Compares handlers, not hit objects: pressing a button's label and releasing over its icon is
    // still a click.
    if (now && handlerUp<PointerClickHandler>(now) == p.click.get())
      if (auto* h = as<PointerClickHandler>(p.click)) h->OnPointerClick(e);
  }
  if (p.dragging)
    if (auto* h = as<DragHandler>(p.drag)) h->OnEndDrag(e);
}

void EventSystem::process(World& w) {
  InputState& in = InputState::of(w);
  for (const PointerEvent& ev : in.events()) {
    switch (ev.type) {
      case PointerEvent::Type::Down: press(w, ev.id, ev.position); break;
      case PointerEvent::Type::Move: move(w, ev.id, ev.position); break;
      case PointerEvent::Type::Up: release(w, ev.id, ev.position, false); break;
      case PointerEvent::Type::Cancel: release(w, ev.id, ev.position, true); break;
    }
  }
  // The wheel needs no press: it goes to the nearest scroll handler above whatever lies under the
  // primary pointer.
  Vec2 wheel = in.scrollDelta();
  if (wheel.x != 0 || wheel.y != 0) {
    Vec2 pos = in.primaryPosition();
    if (GameObject* hit = HitAt(w, pos)) {
      if (Component* c = handlerUp<ScrollHandler>(hit)) {
        auto e = data(InputState::kMouse, pos, pos, {}, hit);
        e.scrollDelta = wheel;
        dynamic_cast<ScrollHandler*>(c)->OnScroll(e);
      }
    }
  }
}

void InstallEventSystem(World& world) {
  world.addFrameStep(FrameStep::BeforeUpdate, [](World& w) { EventSystem::of(w).process(w); });
}

}  // namespace eng::ui
