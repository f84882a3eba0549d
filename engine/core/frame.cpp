// One frame, in order. Everything that happens when, in one place.
#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"

namespace eng {

void World::Frame(double realDeltaSeconds) {
  // 1. Host events: the backend fills the input state (pointer, back key, wheel, focus, quit).
  runSteps(FrameStep::Poll);
  advanceClocks(realDeltaSeconds);

  // Phases 2-5 may not change the tree under an iteration: destroys and scene loads wait.
  deferring_ = true;

  // 2. Start() for every enabled behaviour that has not started, before its first Update.
  runStarts();

  // 3. Update() in scene order, after the input was dispatched to its targets.
  runSteps(FrameStep::BeforeUpdate);
  runUpdates(false);

  // 4. Routines whose wait is over, then due delayed calls.
  resumeRoutines();
  runInvokes();

  // 5. LateUpdate(): the "after this frame's regular steps" work.
  runUpdates(true);

  deferring_ = false;

  // 6. Flush: destroyed objects, a pending scene load, a finished background load's activation.
  flush();

  // 7. Layout, sorting and drawing of cameras and canvases, then present.
  runSteps(FrameStep::Draw);
}

void World::advanceClocks(double realDelta) {
  if (realDelta < 0) realDelta = 0;
  time.frameCount += 1;
  time.unscaledDeltaTime = static_cast<float>(realDelta);
  double clamped = std::min(realDelta, static_cast<double>(time.maximumDeltaTime));
  time.deltaTime = static_cast<float>(clamped * time.timeScale);
  time.time += time.deltaTime;
  time.unscaledTime += realDelta;
  wallClock_->advance(realDelta);
}

void World::runStarts() {
  // Starts may enable more components; those start in this pass too.
  while (!pendingStart_.empty()) {
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (ObjectId id : batch) {
      auto* c = static_cast<Component*>(resolve(id));
      if (!c || c->started_ || !c->live_ || c->gameObject_->pendingDestroy_) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

void World::collectLive(std::vector<Component*>& out) {
  out.clear();
  struct Walk {
    static void go(GameObject* g, std::vector<Component*>& o) {
      if (!g->activeSelf()) return;
      for (auto& c : g->components()) o.push_back(c.get());
      for (auto& ch : g->children()) go(ch.get(), o);
    }
  };
  for (auto& r : roots_) Walk::go(r.get(), out);
  std::erase_if(out, [](Component* c) { return !c->live_; });
}

void World::runUpdates(bool late) {
  if (liveDirty_) {
    collectLive(liveCache_);
    liveDirty_ = false;
  }
  // Destroys wait for the flush, so every pointer in the cache stays valid through the pass.
  for (Component* c : liveCache_) {
    if (!c->live_ || !c->started_ || c->destroying_ || c->gameObject_->pendingDestroy_) continue;
    if (late) c->LateUpdate();
    else c->Update();
  }
}

void World::flush() {
  applyPendingDestroys();
  scenes_.flush();
  applyPendingDestroys();
}

}  // namespace eng
