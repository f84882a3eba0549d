/*
 * Turns input queued by the host into state that holds still for one frame. The host-side calls
 * only append to pending_; the Poll step added by InstallInput runs applyPending, which clears the
 * last frame's edges and feeds the queue to apply in arrival order. apply updates keys, touches
 * and the primary pointer together with the events_ list, and the functions in namespace Input
 * read the result from the current world.
 */
#include "engine/input/Input.hpp"

#include <algorithm>

#include "engine/core/World.hpp"

namespace eng {

InputState& InputState::of(World& world) { return world.module<InputState>(); }

void InputState::pointerDown(int id, Vec2 p) { pending_.push_back({Queued::Kind::Down, id, p, Key::Count}); }
void InputState::pointerMove(int id, Vec2 p) { pending_.push_back({Queued::Kind::Move, id, p, Key::Count}); }
void InputState::pointerUp(int id, Vec2 p) { pending_.push_back({Queued::Kind::Up, id, p, Key::Count}); }
void InputState::cancelPointers() { pending_.push_back({Queued::Kind::Cancel, 0, {}, Key::Count}); }
void InputState::keyDown(Key k) { pending_.push_back({Queued::Kind::KeyDown, 0, {}, k}); }
void InputState::keyUp(Key k) { pending_.push_back({Queued::Kind::KeyUp, 0, {}, k}); }
void InputState::wheel(Vec2 d) { pending_.push_back({Queued::Kind::Wheel, 0, d, Key::Count}); }

void InputState::applyPending() {
  for (auto& k : keysDown_) k = false;
  for (auto& k : keysUp_) k = false;
  primaryDown_ = primaryUp_ = false;
  scroll_ = {};
  events_.clear();
  // Finished touches go one frame after they ended, so game code has a whole frame to see Ended or
  // Canceled.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // The edges are already cleared and pending_ is left alone: a held frame reports no new presses,
  // while keys and pointers that were down still read as down.
  if (held) {
    hadInput_ = false;
    return;
  }
  hadInput_ = !pending_.empty();
  auto queued = std::move(pending_);
  pending_.clear();
  for (auto& q : queued) apply(q);
}

void InputState::apply(const Queued& q) {
  // Finds the unfinished touch with this id. Finished ones are passed over, so an Up and then a
  // Down for the same finger in one batch add a second entry.
  auto touch = [&](int id) -> Touch* {
    for (auto& t : touches_)
      if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
  };
  switch (q.kind) {
    case Queued::Kind::Down: {
      if (q.id != kMouse) {
        if (touch(q.id)) return;
        bool anyFinger = std::any_of(touches_.begin(), touches_.end(), [](const Touch& t) {
          return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        });
        if (!multiTouchEnabled && anyFinger) return;  // single-touch: later fingers do nothing
        touches_.push_back({q.id, q.v, {}, TouchPhase::Began});
      }
      // A pointer becomes primary only when none is held. Otherwise a further finger under
      // multi-touch still sends its Down event, but a mouse press is dropped.
      if (!primaryHeld_) {
        primaryHeld_ = true;
        primaryDown_ = true;
        primaryId_ = q.id;
        primaryPos_ = q.v;
      } else if (q.id == kMouse || !multiTouchEnabled) {
        return;
      }
      events_.push_back({PointerEvent::Type::Down, q.id, q.v});
      break;
    }
    case Queued::Kind::Move: {
      if (q.id != kMouse) {
        Touch* t = touch(q.id);
        if (!t) return;
        // Deltas add up over the frame: moves from x 10 to 13 and then 17 leave 7.
        t->deltaPosition = t->deltaPosition + (q.v - t->position);
        t->position = q.v;
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      }
      if (q.id == primaryId_ || (!primaryHeld_ && q.id == kMouse)) primaryPos_ = q.v;
      events_.push_back({PointerEvent::Type::Move, q.id, q.v});
      break;
    }
    case Queued::Kind::Up: {
      if (q.id != kMouse) {
        Touch* t = touch(q.id);
        if (!t) return;
        t->position = q.v;
        t->phase = TouchPhase::Ended;
      }
      // A press and release in one batch leave both primaryDown_ and primaryUp_ set with
      // primaryHeld_ false, so a quick tap is still seen.
      if (primaryHeld_ && q.id == primaryId_) {
        primaryHeld_ = false;
        primaryUp_ = true;
        primaryPos_ = q.v;
      } else if (q.id == kMouse) {
        return;
      }
      events_.push_back({PointerEvent::Type::Up, q.id, q.v});
      break;
    }
    case Queued::Kind::Cancel: {
      for (auto& t : touches_)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) {
          t.phase = TouchPhase::Canceled;
          events_.push_back({PointerEvent::Type::Cancel, t.fingerId, t.position});
        }
      // The mouse has no entry in touches_, so it needs its own Cancel event. primaryUp_ is not
      // set, so letting go this way does not read as a release.
      if (primaryHeld_ && primaryId_ == kMouse) events_.push_back({PointerEvent::Type::Cancel, kMouse, primaryPos_});
      primaryHeld_ = false;
      break;
    }
    case Queued::Kind::KeyDown:
      // Only a change of state makes an edge; repeated key-downs of a held key set nothing.
      if (!keys_[int(q.key)]) keysDown_[int(q.key)] = true;
      keys_[int(q.key)] = true;
      break;
    case Queued::Kind::KeyUp:
      if (keys_[int(q.key)]) keysUp_[int(q.key)] = true;
      keys_[int(q.key)] = false;
      break;
    case Queued::Kind::Wheel: scroll_ = scroll_ + q.v; break;
  }
}

namespace Input {
namespace {
InputState* state() {
  World* w = World::currentOrNull();
  return w ? &InputState::of(*w) : nullptr;
}
}  // namespace
bool GetKeyDown(Key k) { auto* s = state(); return s && s->keyDownNow(k); }
bool GetKey(Key k) { auto* s = state(); return s && s->key(k); }
bool GetKeyUp(Key k) { auto* s = state(); return s && s->keyUpNow(k); }
bool GetMouseButtonDown(int b) { auto* s = state(); return s && b == 0 && s->primaryDown(); }
bool GetMouseButton(int b) { auto* s = state(); return s && b == 0 && s->primaryHeld(); }
bool GetMouseButtonUp(int b) { auto* s = state(); return s && b == 0 && s->primaryUp(); }
Vec2 mousePosition() { auto* s = state(); return s ? s->primaryPosition() : Vec2{}; }
Vec2 mouseScrollDelta() { auto* s = state(); return s ? s->scrollDelta() : Vec2{}; }
int touchCount() { auto* s = state(); return s ? static_cast<int>(s->touches().size()) : 0; }
Touch GetTouch(int i) {
  auto* s = state();
  if (!s || i < 0 || i >= static_cast<int>(s->touches().size())) return {};
  return s->touches()[i];
}
bool multiTouchEnabled() { auto* s = state(); return !s || s->multiTouchEnabled; }
void setMultiTouchEnabled(bool on) {
  if (auto* s = state()) s->multiTouchEnabled = on;
}
}  // namespace Input

void InstallInput(World& world) {
  // Install once per world: a second step would run applyPending again in the same frame and wipe
  // the edges the first had just set.
  world.addFrameStep(FrameStep::Poll, [](World& w) {
    InputState& in = InputState::of(w);
    in.applyPending();
    if (in.hadInput()) w.markChanged();
  });
}

}  // namespace eng
