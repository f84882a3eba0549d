// Routines and delayed calls: started by a component, resumed in phase 4, ended with their owner.
#include "engine/core/Routine.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"

namespace eng {

namespace {
// Each wait starts from a fresh Wait, which drops the last one's predicate and child id. fromFrame
// records the frame it began in; waitOver needs it to hold the routine back until a later frame.
detail::Wait startWait(detail::WaitKind kind) {
  detail::Wait w;
  w.kind = kind;
  w.fromFrame = World::current().time.frameCount;
  return w;
}
}  // namespace

// Seconds{0.5f} awaited at game time 12.0 stores until = 12.5. The Awaiter's ready flag stays
// false, so even a zero or negative time suspends until the next frame.
Routine::promise_type::Awaiter Routine::promise_type::await_transform(Seconds s) {
  wait = startWait(detail::WaitKind::GameTime);
  wait.until = World::current().time.time + s.seconds;
  return {this};
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(RealSeconds s) {
  wait = startWait(detail::WaitKind::RealTime);
  wait.until = World::current().time.unscaledTime + s.seconds;
  return {this};
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFrame) {
  wait = startWait(detail::WaitKind::Frame);
  return {this};
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(Until u) {
  wait = startWait(detail::WaitKind::Predicate);
  wait.predicate = std::move(u.predicate);
  return {this};
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(Routine child) {
  World& w = World::current();
  wait = startWait(detail::WaitKind::Child);
  // The child takes the owner of the routine being resumed, which resumeOne keeps in
  // runningRoutine_. Both therefore end with the same component.
  auto* running = w.runningRoutine_;
  Component* owner = running ? static_cast<Component*>(w.resolve(running->owner)) : nullptr;
  if (!owner) {
    log::error("routine", "a child routine needs a running owner");
    // The parent is not stuck after the error: it goes on next frame. The child never ran and is
    // freed with the parameter that holds it.
    wait.kind = detail::WaitKind::Frame;
    return {this};
  }
  // startRoutine runs the child up to its first wait before it returns, so the child may already
  // be over here.
  wait.child = w.startRoutine(owner, std::move(child)).value;
  // Starts as true so that a child with no entry, such as one that was refused, counts as
  // finished.
  bool finished = true;
  for (auto& r : w.routines_)
    if (r->id == wait.child) finished = r->cancelled;
  if (finished) wait.kind = detail::WaitKind::None;
  // With finished true, await_ready skips the suspension and the parent carries on within the same
  // resume.
  return {this, finished};
}

// Takes the coroutine frame out of the Routine, so from here each path must store the handle or
// destroy it. An empty routine or an owner being destroyed gives a zero id. A routine that
// finishes at once still returns its id.
RoutineId World::startRoutine(Component* owner, Routine routine) {
  auto handle = routine.release();
  if (!handle) return {};
  if (!owner || owner->destroying_) {
    handle.destroy();
    return {};
  }
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = nextRoutineId_++;
  entry->owner = owner->id();
  entry->handle = handle;
  RoutineEntry* raw = entry.get();
  routines_.push_back(std::move(entry));
  uint64_t id = raw->id;
  resumeOne(*raw);  // runs at once up to its first wait
  return RoutineId{id};
}

// Resumes one routine up to its next wait or its end; true means it is suspended again. Calls nest
// when a routine starts a child or a finished child wakes its parent, so the outer runningRoutine_
// is saved and put back.
bool World::resumeOne(RoutineEntry& e) {
  RoutineEntry* outer = runningRoutine_;
  runningRoutine_ = &e;
  e.running = true;
  e.handle.resume();
  e.running = false;
  runningRoutine_ = outer;
  if (e.handle.done()) {
    // unhandled_exception stored the error in the promise. It is logged here and goes no further,
    // so a failed routine ends like a finished one and its parent still continues.
    if (auto err = e.handle.promise().error) {
      try {
        std::rethrow_exception(err);
      } catch (const std::exception& ex) {
        log::error("routine", "a routine failed: ", ex.what());
      } catch (...) {
        log::error("routine", "a routine failed");
      }
    }
    e.cancelled = true;
    // A parent waiting on this routine goes on in the same frame.
    for (size_t i = 0; i < routines_.size(); ++i) {
      RoutineEntry* p = routines_[i].get();
      auto& w = p->handle.promise().wait;
      // A parent that is still running is inside its own co_await on this child and learns the
      // result from await_transform, so it must not be resumed here.
      if (!p->cancelled && !p->running && w.kind == detail::WaitKind::Child && w.child == e.id) {
        w.kind = detail::WaitKind::None;
        resumeOne(*p);
        break;
      }
    }
    return false;
  }
  return true;
}

// A wait begun in frame 10 is first tested in frame 11. This also stops a parent woken by its
// child from being resumed again later in the same pass.
bool World::waitOver(const detail::Wait& w) const {
  if (time.frameCount <= w.fromFrame) return false;  // every wait lasts at least into the next frame
  // Summed frame times fall slightly short: ten steps of 0.1 add up to 0.9999999999999999, and
  // without the margin a wait for 1.0 would take an extra frame.
  constexpr double eps = 1e-7;
  switch (w.kind) {
    case detail::WaitKind::None:
    case detail::WaitKind::Frame: return true;
    case detail::WaitKind::GameTime: return time.time + eps >= w.until;
    case detail::WaitKind::RealTime: return time.unscaledTime + eps >= w.until;
    case detail::WaitKind::Predicate: return !w.predicate || w.predicate();
    case detail::WaitKind::Child:
      // A stopped child is marked cancelled just like a finished one, so either releases the
      // parent. A child already reaped has no entry and counts as over.
      for (auto& r : routines_)
        if (r->id == w.child) return r->cancelled;
      return true;
  }
  return true;
}

void World::resumeRoutines() {
  // Routines started during this pass have run their first part already; they wait for the next.
  size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    RoutineEntry* e = routines_[i].get();
    if (e->cancelled || e->running) continue;
    auto* owner = static_cast<Component*>(resolve(e->owner));
    // Routines whose owner is gone are only marked here; the entries stay in place until the reap
    // after the loop, so the indices hold.
    if (!owner || owner->destroying_) {
      e->cancelled = true;
      continue;
    }
    if (!waitOver(e->handle.promise().wait)) continue;
    resumeOne(*e);
  }
  reapRoutines();
}

// Frees the frames of cancelled routines. A coroutine may be destroyed only while suspended, so
// one that stopped itself is kept until it has left resume().
void World::reapRoutines() {
  std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) {
    if (!e->cancelled || e->running) return false;
    e->handle.destroy();
    return true;
  });
}

void World::stopRoutine(RoutineId id) {
  for (auto& e : routines_)
    if (e->id == id.value) e->cancelled = true;
  if (!runningRoutine_ && !deferring_) reapRoutines();
}

// Only marks the routines, since the caller may itself be running inside one of them. A later reap
// frees the frames.
void World::stopRoutinesOf(const Component* owner) {
  if (!owner) return;
  ObjectId oid = owner->id();
  for (auto& e : routines_)
    if (e->owner == oid) e->cancelled = true;
}

size_t World::runningRoutines() const {
  size_t n = 0;
  for (auto& e : routines_)
    if (!e->cancelled) ++n;
  return n;
}

void World::invoke(Component* owner, std::function<void()> fn, float seconds, bool realtime) {
  if (!owner || !fn) return;
  // The due time is fixed on the chosen clock now: 0.5 s asked for at time 10.0 is due at 10.5. A
  // delay of 0 still waits for runInvokes.
  double now = realtime ? time.unscaledTime : time.time;
  invokes_.push_back({owner->id(), now + seconds, realtime, std::move(fn)});
}

void World::cancelInvokesOf(const Component* owner) {
  ObjectId oid = owner->id();
  std::erase_if(invokes_, [oid](const InvokeEntry& e) { return e.owner == oid; });
}

// Moves the due calls out of invokes_ before running them, so a callback may call invoke() freely;
// what it adds waits for the next run. The stable sort keeps calls with equal due times in the
// order they were made.
void World::runInvokes() {
  if (invokes_.empty()) return;
  constexpr double eps = 1e-7;
  std::vector<InvokeEntry> due;
  std::erase_if(invokes_, [&](InvokeEntry& e) {
    double now = e.realtime ? time.unscaledTime : time.time;
    if (now + eps < e.due) return false;
    due.push_back(std::move(e));
    return true;
  });
  std::stable_sort(due.begin(), due.end(), [](const InvokeEntry& a, const InvokeEntry& b) { return a.due < b.due; });
  for (auto& e : due) {
    // An earlier callback in this batch may have destroyed the owner, so it is looked up again
    // just before each call.
    auto* owner = static_cast<Component*>(resolve(e.owner));
    if (!owner || owner->destroying_) continue;
    e.fn();
  }
}

}  // namespace eng
