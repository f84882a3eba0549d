/*
 * Walks the active objects under each enabled canvas, parents before children, and hands each one
 * to a visitor with its resolved rectangle, opacity, input flags and clip. The state is passed
 * down by value, so what a group or mask changes reaches its descendants but not its siblings.
 * Canvases that override sorting open a new batch, which the visitor hears of before the objects
 * in it. The walk also writes back to the objects: it stores computed rects, updates selectables
 * and runs layout groups.
 */
#include "engine/ui/internal/CanvasWalk.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/World.hpp"
#include "engine/render/internal/KindCache.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"

namespace eng::ui {

// Canvas y points up and screen y down, so the top edge comes from the larger y: at scale 2 on a
// 1080 px screen, y 100 to 150 gives top 780 and height 100. The min and max handle negative
// scales.
FRect NodeState::screenRect() const {
  Vec2 a = toCanvas.apply(localMin), b = toCanvas.apply(localMax);
  float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  return {x0 * canvasScale, screenH - y1 * canvasScale, (x1 - x0) * canvasScale, (y1 - y0) * canvasScale};
}

// For the single slots the last component of a kind wins; graphics and layouts keep them all in
// order.
void UiKinds::add(Component* c) {
  if (auto* g = dynamic_cast<Graphic*>(c)) graphics.push_back(g);
  else if (auto* cv = dynamic_cast<Canvas*>(c)) canvas = cv;
  else if (auto* sc = dynamic_cast<CanvasScaler*>(c)) scaler = sc;
  else if (auto* gr = dynamic_cast<CanvasGroup*>(c)) group = gr;
  else if (auto* m = dynamic_cast<RectMask*>(c)) mask = m;
  else if (auto* l = dynamic_cast<LayoutGroup*>(c)) layouts.push_back(l);
  else if (auto* s = dynamic_cast<Selectable*>(c)) selectable = s;
}

namespace {
struct UiKindCache {
  detail::KindCache<UiKinds> cache;
};
}  // namespace

// Falls back to 1 just as root() does, so both agree on the scale.
float ScaleOfCanvas(const GameObject* canvasObject, int w, int h) {
  auto* scaler = canvasObject ? canvasObject->GetComponent<CanvasScaler>() : nullptr;
  if (!scaler || !scaler->enabled()) return 1.0f;
  float s = scaler->scaleFor(w, h);
  return s > 0 ? s : 1.0f;
}

namespace {

struct Walker {
  const WalkVisitor& v;
  int w, h;
  detail::KindCache<UiKinds>& cache;
  int batches = 0;

  void node(GameObject* go, NodeState st, int batch) {
    const UiKinds& k = *st.kinds;
    // Opacity multiplies down the tree, 0.5 inside 0.5 giving 0.25, unless a group ignores its
    // parents and starts afresh.
    if (auto* g = k.group; g && g->enabled()) {
      if (g->ignoreParentGroups) {
        st.alpha = g->alpha;
        st.interactable = g->interactable;
        st.blocksRaycasts = g->blocksRaycasts;
      } else {
        st.alpha *= g->alpha;
        st.interactable = st.interactable && g->interactable;
        st.blocksRaycasts = st.blocksRaycasts && g->blocksRaycasts;
      }
    }
    Vec2 a = st.toCanvas.apply(st.localMin), b = st.toCanvas.apply(st.localMax);
    go->rect.computed = {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    if (Selectable* sel = k.selectable; sel && sel->enabled()) sel->showState(st.interactable, k.graphics.empty() ? nullptr : k.graphics.front());
    v.visit(batch, st);
    // Comes after the visit, so a mask clips the children but not its own object.
    if (auto* m = k.mask; m && m->enabled()) {
      FRect r = st.screenRect();
      // Rounds both edges and subtracts, so rects that touch still touch in pixels: x 10.4 with
      // width 20.3 covers 10 to 31, width 21.
      IntRect mine{static_cast<int>(std::floor(r.x + 0.5f)), static_cast<int>(std::floor(r.y + 0.5f)),
                   static_cast<int>(std::floor(r.x + r.w + 0.5f)) - static_cast<int>(std::floor(r.x + 0.5f)),
                   static_cast<int>(std::floor(r.y + r.h + 0.5f)) - static_cast<int>(std::floor(r.y + 0.5f))};
      st.clip = st.clipped ? Intersect(st.clip, mine) : mine;
      st.clipped = true;
    }
    // Layouts run before the children's rects are read below, so their changes count in this same
    // walk.
    Vec2 size = st.localMax - st.localMin;
    for (auto* lg : k.layouts)
      if (lg->enabled()) lg->SetLayout(go, size);
    for (auto& child : go->children()) {
      GameObject* c = child.get();
      if (!c->activeSelf() || c->isPendingDestroy()) continue;
      NodeState cs = childState(c, st);
      cs.kinds = &cache.of(c);
      int childBatch = batch;
      if (auto* cv = cs.kinds->canvas; cv && cv->enabled() && cv->overrideSorting) {
        childBatch = batches++;
        v.beginBatch(childBatch, cv->sortingOrder);
      }
      node(c, cs, childBatch);
    }
  }

  // Places the child's origin at its pivot. In a parent 200 wide, anchors 0 to 1 with sizeDelta
  // -20 and pivot 0.5 give a width of 180, from -90 to 90. The copied kinds are still the
  // parent's, so the caller must replace them.
  static NodeState childState(GameObject* c, const NodeState& p) {
    RectTransform r;
    if (c->hasRect) {
      r = c->rect;
    } else {
      // An object without a rect fills its parent, shifted by its local position.
      r.anchorMin = {0, 0};
      r.anchorMax = {1, 1};
      r.sizeDelta = {0, 0};
      r.anchoredPosition = {c->transform.localPosition.x, c->transform.localPosition.y};
    }
    Vec2 psize = p.localMax - p.localMin;
    Vec2 aMin = p.localMin + r.anchorMin * psize, aMax = p.localMin + r.anchorMax * psize;
    Vec2 size = (aMax - aMin) + r.sizeDelta;
    Vec2 pivotPos = aMin + (aMax - aMin) * r.pivot + r.anchoredPosition;
    NodeState s = p;
    s.object = c;
    s.localMin = {-size.x * r.pivot.x, -size.y * r.pivot.y};
    s.localMax = {size.x * (1 - r.pivot.x), size.y * (1 - r.pivot.y)};
    Vec2 t = p.toCanvas.apply(pivotPos);
    s.toCanvas = {p.toCanvas.sx * c->transform.localScale.x, p.toCanvas.sy * c->transform.localScale.y, t.x, t.y};
    s.angle = p.angle + c->transform.localRotation;
    return s;
  }

  void root(GameObject* go, const Canvas& canvas, const UiKinds& k) {
    float s = 1;
    if (k.scaler && k.scaler->enabled()) s = k.scaler->scaleFor(w, h);
    if (s <= 0) s = 1;
    float cw = w / s, ch = h / s;
    NodeState st;
    st.object = go;
    st.kinds = &k;
    st.canvasScale = s;
    st.screenH = h;
    st.localMin = {-cw / 2, -ch / 2};
    st.localMax = {cw / 2, ch / 2};
    // Moves the centred rect so that the canvas's lower left corner is 0,0; 1920x1080 at scale 2
    // is a 960x540 canvas shifted by 480,270.
    st.toCanvas = {1, 1, cw / 2, ch / 2};
    int b = batches++;
    v.beginBatch(b, canvas.sortingOrder);
    node(go, st, b);
  }

  void find(GameObject* go) {
    if (!go->activeSelf() || go->isPendingDestroy()) return;
    const UiKinds& k = cache.of(go);
    if (auto* c = k.canvas; c && c->enabled()) {
      root(go, *c, k);
      // Canvases nested below are handled by node(), not as roots of their own.
      return;
    }
    for (auto& ch : go->children()) find(ch.get());
  }
};

}  // namespace

void WalkCanvases(World& world, int w, int h, const WalkVisitor& visitor) {
  if (w <= 0 || h <= 0) return;
  auto& cache = world.module<UiKindCache>().cache;
  Walker walker{visitor, w, h, cache};
  for (auto& r : world.roots()) walker.find(r.get());
  // Ends the pass only after the walk, during which the node states point at kinds obtained from
  // the cache.
  cache.endPass();
}

}  // namespace eng::ui
