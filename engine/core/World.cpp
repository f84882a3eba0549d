// The world's object table, the tree operations and the lifecycle they drive.
#include "engine/core/World.hpp"

#include <algorithm>

#include "engine/core/ContentDirs.hpp"
#include "engine/core/Log.hpp"

namespace eng {

namespace {
// The world that new objects join and that World::current() returns. Worlds nest: each remembers
// the one before it in previous_.
World* g_current = nullptr;

int64_t startMicros() { return SystemClock().nowMicros(); }
}  // namespace

// ---------------------------------------------------------------- world

World::World() : wallClock_(std::make_unique<SystemClock>()), scenes_(*this) {
  (void)startMicros;
  previous_ = g_current;
  g_current = this;
  slots_.push_back({});  // slot 0 is never used, so a zero id is always null
  contentDir = DefaultContentDir();
  generatedDir = DefaultContentDir();
}

World::~World() {
  inDestructor_ = true;
  // Callbacks run during the teardown reach their world through World::current(), so this world is
  // made current for that time. At the end previous_ takes over if this one was current; otherwise
  // the saved world is put back.
  World* saved = g_current;
  g_current = this;
  // Scene objects end with their callbacks, as at a scene change; then routines and modules.
  while (!roots_.empty()) destroyNow(roots_.back().get());
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
  invokes_.clear();
  modules_.clear();
  g_current = (saved == this) ? previous_ : saved;
}

World& World::current() {
  ENG_ASSERT(g_current, "world", "no world exists");
  return *g_current;
}
World* World::currentOrNull() { return g_current; }

// Gives the object a slot, reusing freed ones first. The id pairs the index with the slot's
// generation, which tells the new occupant from earlier ones.
ObjectId World::registerObject(Object* o) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].object = o;
  ++liveObjects_;
  return {index, slots_[index].generation};
}

void World::unregisterObject(Object* o) {
  ObjectId id = o->id_;
  // Does nothing unless the slot still holds this very object, so a repeated call cannot free the
  // slot twice.
  if (id.index == 0 || id.index >= slots_.size() || slots_[id.index].object != o) return;
  Slot& s = slots_[id.index];
  s.object = nullptr;
  // Makes old ids stale: once the object with id {5, 3} is gone, slot 5 has generation 4 and {5,
  // 3} resolves to null. Zero is skipped when the counter wraps.
  if (++s.generation == 0) s.generation = 1;
  freeSlots_.push_back(id.index);
  --liveObjects_;
}

Object* World::resolve(ObjectId id) const {
  if (id.index == 0 || id.index >= slots_.size()) return nullptr;
  const Slot& s = slots_[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}

// Looks in the current world and gives null when there is none.
Object* detail::resolve(ObjectId id) {
  return (id.valid() && g_current) ? g_current->resolve(id) : nullptr;
}

Object::Object() : world_(g_current) {
  ENG_ASSERT(world_, "world", "objects need a world");
  if (world_) id_ = world_->registerObject(this);
}
// A copy is a new object with its own slot and id in the current world; it does not take over the
// source's id.
Object::Object(const Object&) : Object() {}
Object::~Object() {
  if (world_) world_->unregisterObject(this);
}

// ---------------------------------------------------------------- creation and lookup

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  if (parent) {
    go->parent_ = parent;
    parent->children_.push_back(std::move(owned));
  } else {
    // inWorld_ is set on roots only; a child belongs to the world through its parent.
    go->inWorld_ = true;
    roots_.push_back(std::move(owned));
  }
  liveDirty_ = true;
  markChanged();
  return go;
}

// The object gets an id but stays out of roots_, so Find and the lifecycle callbacks do not reach
// it. The caller's list owns it until it is attached or handed to swapScene.
GameObject* World::CreateDetached(std::string name, std::vector<std::unique_ptr<GameObject>>& into) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  into.push_back(std::move(owned));
  return go;
}

void World::attachDetachedChild(std::unique_ptr<GameObject> child, GameObject* parent) {
  child->parent_ = parent;
  child->inWorld_ = false;
  parent->children_.push_back(std::move(child));
}

// Passes ownership to the caller without running any callback; null when the object is not a root.
std::unique_ptr<GameObject> World::detachRoot(GameObject* root) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it)
    if (it->get() == root) {
      auto owned = std::move(*it);
      roots_.erase(it);
      owned->inWorld_ = false;
      liveDirty_ = true;
      return owned;
    }
  return nullptr;
}

GameObject* World::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (auto& r : roots_) {
    if (r->pendingDestroy_ || r->name != head) continue;
    if (slash == std::string_view::npos) return r.get();
    // Several roots may share a name, so a failed search goes on with the next one. For
    // "UI/Menu/Play" each root named "UI" is asked for "Menu/Play".
    if (auto* found = r->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // Marks the root because swapScene tests only roots; the whole tree around the object therefore
  // survives.
  object->root()->persistent_ = true;
}

// ---------------------------------------------------------------- lifecycle

void World::wake(Component* c) {
  // Awake runs at most once per component. If this is the outermost operation, queued destroys are
  // applied before it returns, so the component may be gone afterwards.
  if (c->awoken_ || c->destroying_) return;
  ++structuralDepth_;
  // A false result, as from a duplicate Service, leaves awoken_ unset, so the component gets no
  // Awake, OnEnable or OnDestroy.
  if (c->engineBeforeAwake()) {
    c->awoken_ = true;
    c->Awake();
    // Awake may have destroyed, disabled or already enabled the component, or switched its object
    // off, so all of this is tested again.
    if (!c->destroying_ && c->enabled_ && !c->live_ && c->gameObject_->activeInHierarchy() &&
        !c->gameObject_->pendingDestroy_)
      enableComponent(c);
  }
  --structuralDepth_;
  if (structuralDepth_ == 0 && !deferring_) applyPendingDestroys();
}

void World::enableComponent(Component* c) {
  // Set before OnEnable, so a component that disables itself in that callback passes the live_
  // test in disableComponent.
  c->live_ = true;
  liveDirty_ = true;
  markChanged();
  c->OnEnable();
  // Start comes later and is queued by id, because the component may be destroyed before then.
  if (!c->started_) pendingStart_.push_back(c->id());
}

void World::disableComponent(Component* c) {
  if (!c->live_) return;
  // Cleared before OnDisable, so a nested or repeated call returns early and the callback runs
  // once per enabling.
  c->live_ = false;
  liveDirty_ = true;
  markChanged();
  stopRoutinesOf(c);
  c->OnDisable();
}

// Brings a tree to life, parent before children. Callbacks may add components or children, so the
// loops go by index and read the size each time. The raised structuralDepth_ holds back queued
// destroys, which keeps go valid until the end.
void World::activateTree(GameObject* go) {
  ++structuralDepth_;
  for (size_t i = 0; i < go->components_.size() && !go->pendingDestroy_; ++i) {
    Component* c = go->components_[i].get();
    if (c->destroying_) continue;
    if (!c->awoken_) wake(c);
    else if (c->enabled_ && !c->live_) enableComponent(c);
    if (!go->activeInHierarchy()) break;  // a callback switched it off again
  }
  for (size_t i = 0; i < go->children_.size() && !go->pendingDestroy_; ++i) {
    GameObject* ch = go->children_[i].get();
    if (ch->activeSelf_ && go->activeInHierarchy()) activateTree(ch);
  }
  --structuralDepth_;
  if (structuralDepth_ == 0 && !deferring_) applyPendingDestroys();
}

void World::deactivateTree(GameObject* go) {
  ++structuralDepth_;
  for (size_t i = 0; i < go->components_.size(); ++i) disableComponent(go->components_[i].get());
  // A child switched off by itself is already down with everything under it, so its subtree is
  // skipped.
  for (size_t i = 0; i < go->children_.size(); ++i)
    if (go->children_[i]->activeSelf_) deactivateTree(go->children_[i].get());
  --structuralDepth_;
  if (structuralDepth_ == 0 && !deferring_) applyPendingDestroys();
}

// ---------------------------------------------------------------- destruction

void World::Destroy(GameObject* object) {
  if (!object || object->pendingDestroy_) return;
  if (mustDefer()) {
    // The flag hides the object from Find and activateTree until it is freed, and makes a second
    // Destroy do nothing.
    object->pendingDestroy_ = true;
    pendingDestroy_.push_back(object->id());
    markChanged();
    return;
  }
  destroyNow(object);
}

void World::Destroy(Component* component) {
  if (!component || component->destroying_) return;
  if (mustDefer()) {
    // No flag is set here, so a component may be queued twice; the second id no longer resolves by
    // then and is passed over.
    pendingDestroy_.push_back(component->id());
    return;
  }
  destroyNow(component);
}

void World::applyPendingDestroys() {
  // OnDestroy may queue further destroys, so batches are taken until none are left. An id whose
  // object already went with its parent resolves to null and matches neither cast.
  while (!pendingDestroy_.empty()) {
    auto batch = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (ObjectId id : batch) {
      Object* o = resolve(id);
      if (auto* go = dynamic_cast<GameObject*>(o)) destroyNow(go);
      else if (auto* c = dynamic_cast<Component*>(o)) destroyNow(c);
    }
  }
}

void World::teardown(GameObject* go) {
  for (auto& c : go->components_) disableComponent(c.get());
  for (auto& ch : go->children_) teardown(ch.get());
}

namespace {
void collectDestroy(GameObject* go, std::vector<Component*>& out) {
  for (auto& c : go->components()) out.push_back(c.get());
  for (auto& ch : go->children()) collectDestroy(ch.get(), out);
}
}  // namespace

// Ends a whole tree in fixed stages: disable, mark, OnDestroy, free. Destroys requested meanwhile
// wait until structuralDepth_ is back at 0.
void World::destroyNow(GameObject* go) {
  ++structuralDepth_;
  go->pendingDestroy_ = true;
  // OnDisable for the whole tree first, parent first; then OnDestroy, parent first.
  teardown(go);
  // Collected after the disable pass, so components added by an OnDisable are included.
  std::vector<Component*> all;
  collectDestroy(go, all);
  for (Component* c : all) {
    // The whole tree is marked before the first OnDestroy, so no callback can start a routine on
    // these components or get one of them as a service.
    c->destroying_ = true;
    cancelInvokesOf(c);
    stopRoutinesOf(c);
  }
  for (Component* c : all)
    if (c->awoken_) c->OnDestroy();
  // Detach and free.
  std::unique_ptr<GameObject> owned;
  // Moves ownership out before erasing, so the tree stays alive until owned.reset() below.
  auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->get() == go) {
        owned = std::move(*it);
        list.erase(it);
        return;
      }
  };
  if (go->parent_) take(go->parent_->children_);
  else take(roots_);
  liveDirty_ = true;
  markChanged();
  owned.reset();
  --structuralDepth_;
  if (structuralDepth_ == 0 && !deferring_) applyPendingDestroys();
}

void World::destroyNow(Component* c) {
  if (c->destroying_) return;
  ++structuralDepth_;
  disableComponent(c);
  c->destroying_ = true;
  cancelInvokesOf(c);
  stopRoutinesOf(c);
  if (c->awoken_) c->OnDestroy();
  // Read now because the erase below frees c.
  GameObject* go = c->gameObject_;
  auto& list = go->components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == c) {
      list.erase(it);
      break;
    }
  liveDirty_ = true;
  --structuralDepth_;
  if (structuralDepth_ == 0 && !deferring_) applyPendingDestroys();
}

// ---------------------------------------------------------------- scenes

void World::swapScene(std::vector<std::unique_ptr<GameObject>> newRoots) {
  ++structuralDepth_;
  // Goes backwards because destroyNow shortens roots_, and tests i again because a callback may
  // remove further roots.
  for (size_t i = roots_.size(); i-- > 0;) {
    if (i >= roots_.size()) continue;
    GameObject* r = roots_[i].get();
    if (!r->persistent_) destroyNow(r);
  }
  // The new roots all join the world before the first one wakes, so an Awake can find objects from
  // the entire new scene. The old scene's OnDestroy calls are over by then.
  std::vector<GameObject*> added;
  for (auto& r : newRoots) {
    r->inWorld_ = true;
    r->parent_ = nullptr;
    added.push_back(r.get());
    roots_.push_back(std::move(r));
  }
  liveDirty_ = true;
  markChanged();
  std::vector<ObjectId> ids;
  for (auto* r : added) ids.push_back(r->id());
  // Each id is resolved again just before use, so a root destroyed or marked by an earlier root's
  // callbacks is skipped.
  for (ObjectId id : ids)
    if (auto* r = static_cast<GameObject*>(resolve(id)); r && r->activeSelf_ && !r->pendingDestroy_) activateTree(r);
  --structuralDepth_;
  if (structuralDepth_ == 0 && !deferring_) applyPendingDestroys();
}

// ---------------------------------------------------------------- services

Component* World::registeredService(std::type_index type) const {
  auto it = services_.find(type);
  if (it == services_.end()) return nullptr;
  // Services are held by id, so a destroyed one reads as null without having to be unregistered,
  // and a later instance can take its place.
  auto* c = static_cast<Component*>(resolve(it->second));
  return (c && !c->destroying_) ? c : nullptr;
}

void World::registerService(std::type_index type, Component* c) { services_[type] = c->id(); }

// ---------------------------------------------------------------- app events

namespace {
// Collects ids first because a handler may change the tree. Each one is resolved and tested just
// before its call, so a component destroyed or disabled by an earlier handler is left out.
template <class F>
void forEachLive(World& w, F&& f) {
  std::vector<ObjectId> ids;
  for (auto& r : w.roots())
    for (auto* c : r->GetComponentsInChildren<Component>()) ids.push_back(c->id());
  for (ObjectId id : ids)
    if (auto* c = static_cast<Component*>(w.resolve(id)); c && c->isActiveAndEnabled()) f(c);
}
}  // namespace

void World::SendApplicationPause(bool paused) {
  forEachLive(*this, [&](Component* c) { c->OnApplicationPause(paused); });
}
void World::SendApplicationFocus(bool focused) {
  forEachLive(*this, [&](Component* c) { c->OnApplicationFocus(focused); });
}
void World::SendApplicationQuit() {
  forEachLive(*this, [&](Component* c) { c->OnApplicationQuit(); });
}

int World::addFrameStep(FrameStep step, std::function<void(World&)> fn) {
  int id = nextStepId_++;
  steps_.push_back({id, step, std::move(fn)});
  return id;
}
void World::removeFrameStep(int id) {
  std::erase_if(steps_, [id](const StepEntry& s) { return s.id == id; });
}
void World::runSteps(FrameStep step) {
  // Works on a copy so that a step may add or remove steps. Such changes count from the next run:
  // a step removed during this pass is still called.
  auto snapshot = steps_;
  for (auto& s : snapshot)
    if (s.step == step) s.fn(*this);
}

}  // namespace eng
