/*
 * Implements the object tree and the parts of a component that depend on it. Parents own their
 * children and the world owns the roots, so moving an object means moving its owning pointer
 * between lists. Activity is not stored but worked out from the parent chain; changes compare it
 * before and after and ask the world to run callbacks only when it differs. World positions are
 * likewise computed on demand from local transforms. Routines, delayed calls and destruction are
 * passed on to the world.
 */
#include "engine/core/GameObject.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/World.hpp"

namespace eng {

GameObject::GameObject(std::string n) : name(std::move(n)) {}
GameObject::~GameObject() {
  // Children and components go with their object; nothing calls back at this point.
  components_.clear();
  // Components went first, so their destructors ran while the child objects still existed.
  children_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  return World::current().CreateObject(std::move(name), parent);
}

// Every flag up to the root must be set, and the root must be in the world. A detached tree is
// therefore inactive whatever its own flags say.
bool GameObject::activeInHierarchy() const {
  const GameObject* p = this;
  for (; p->parent_; p = p->parent_)
    if (!p->activeSelf_) return false;
  return p->activeSelf_ && p->inWorld_;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool was = activeInHierarchy();
  activeSelf_ = active;
  bool now = activeInHierarchy();
  world().markChanged();
  // Under an inactive parent the flag changes but the effective state does not, so no callbacks
  // run. The new flag counts once the parent becomes active.
  if (was == now) return;
  if (now) world().activateTree(this);
  else world().deactivateTree(this);
}

GameObject* GameObject::root() {
  GameObject* p = this;
  while (p->parent_) p = p->parent_;
  return p;
}

bool GameObject::isDescendantOf(const GameObject* other) const {
  for (const GameObject* p = this; p; p = p->parent_)
    if (p == other) return true;
  return false;
}

bool GameObject::isPersistent() const {
  const GameObject* p = this;
  while (p->parent_) p = p->parent_;
  return p->persistent_;
}

size_t GameObject::siblingCount() const {
  return parent_ ? parent_->children_.size() : world().roots_.size();
}

int GameObject::siblingIndex() const {
  auto& list = parent_ ? parent_->children_ : world().roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void GameObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : world().roots_;
  int from = siblingIndex();
  // A detached root is not in the world's list, so there is nothing to reorder.
  if (from < 0) return;
  int last = static_cast<int>(list.size()) - 1;
  index = std::clamp(index, 0, last);
  if (index == from) return;
  auto owned = std::move(list[from]);
  list.erase(list.begin() + from);
  // The index is the final position, since the object is taken out first: moving A to 2 in A B C D
  // leaves B C D, then gives B C A D.
  list.insert(list.begin() + index, std::move(owned));
  world().liveDirty_ = true;
  world().markChanged();
}

// Moves the object with its subtree. The local transform is left as it is, so the world position
// can change with the new parent.
void GameObject::SetParent(GameObject* newParent, int index) {
  if (newParent == parent_ && index < 0) return;
  // isDescendantOf also matches the object itself, so this refuses self-parenting as well as
  // cycles.
  if (newParent && newParent->isDescendantOf(this)) {
    log::error("object", "cannot put '", path(), "' under its own descendant '", newParent->path(), "'");
    return;
  }
  World& w = world();
  bool was = activeInHierarchy();
  auto& from = parent_ ? parent_->children_ : w.roots_;
  std::unique_ptr<GameObject> owned;
  for (auto it = from.begin(); it != from.end(); ++it)
    if (it->get() == this) {
      owned = std::move(*it);
      from.erase(it);
      break;
    }
  if (!owned) return;  // a detached template: not ours to move
  auto& to = newParent ? newParent->children_ : w.roots_;
  // The size is read after the removal, so within one parent the index counts the remaining
  // siblings. A negative or too large index appends.
  if (index < 0 || index > static_cast<int>(to.size())) index = static_cast<int>(to.size());
  to.insert(to.begin() + index, std::move(owned));
  parent_ = newParent;
  // Only roots carry this flag; an object with a parent relies on its root's.
  inWorld_ = (newParent == nullptr);
  w.liveDirty_ = true;
  w.markChanged();
  bool now = activeInHierarchy();
  if (was != now) {
    if (now) w.activateTree(this);
    else w.deactivateTree(this);
  }
}

GameObject* GameObject::FindChild(std::string_view n) const {
  // Children waiting to be destroyed are skipped, so a replacement with the same name can be found
  // at once. Among equal names the first in order wins.
  for (auto& c : children_)
    if (c->name == n && !c->pendingDestroy_) return c.get();
  return nullptr;
}

GameObject* GameObject::Find(std::string_view p) const {
  const GameObject* at = this;
  // Takes one name per round: "Bg/Top" looks for Bg here, then for Top inside Bg. An empty path
  // returns this object.
  while (!p.empty()) {
    auto slash = p.find('/');
    std::string_view head = p.substr(0, slash);
    at = at->FindChild(head);
    if (!at) return nullptr;
    if (slash == std::string_view::npos) break;
    p.remove_prefix(slash + 1);
  }
  return const_cast<GameObject*>(at);
}

std::string GameObject::path() const {
  std::string out = name;
  for (const GameObject* p = parent_; p; p = p->parent_) out = p->name + "/" + out;
  return out;
}

namespace {
// Local-to-parent: scale, then rotate, then translate.
Vec3 applyLocal(const Transform& t, Vec3 p) {
  float rad = t.localRotation * 3.14159265358979f / 180.0f;
  float c = std::cos(rad), s = std::sin(rad);
  float x = p.x * t.localScale.x, y = p.y * t.localScale.y;
  return {x * c - y * s + t.localPosition.x, x * s + y * c + t.localPosition.y, p.z * t.localScale.z + t.localPosition.z};
}
}  // namespace

Vec3 GameObject::position() const {
  Vec3 p = transform.localPosition;
  // The object's own rotation and scale do not move its origin; only the ancestors' do, nearest
  // first. A child at (1, 0) under a root at (10, 0) turned 90 degrees and scaled by 2 lands at
  // (10, 2).
  for (const GameObject* q = parent_; q; q = q->parent_) p = applyLocal(q->transform, p);
  return p;
}

void GameObject::setPosition(Vec3 worldPos) {
  if (!parent_) {
    transform.localPosition = worldPos;
    return;
  }
  // Invert the parent chain: parent's world origin, rotation and scale.
  Vec3 origin = parent_->position();
  float rot = 0;
  Vec3 scale{1, 1, 1};
  for (const GameObject* q = parent_; q; q = q->parent_) {
    rot += q->transform.localRotation;
    scale = {scale.x * q->transform.localScale.x, scale.y * q->transform.localScale.y, scale.z * q->transform.localScale.z};
  }
  float rad = -rot * 3.14159265358979f / 180.0f;
  float c = std::cos(rad), s = std::sin(rad);
  // Undoes the parent's steps in reverse: subtract the origin, turn back, divide by the scale. For
  // the world point (10, 2) under a root at (10, 0), turned 90 degrees and scaled by 2, the offset
  // (0, 2) turns back to (2, 0) and gives local (1, 0).
  Vec3 d = worldPos - origin;
  float x = d.x * c - d.y * s, y = d.x * s + d.y * c;
  // An axis scaled to zero cannot be inverted, so its coordinate becomes 0 instead of dividing by
  // zero.
  transform.localPosition = {scale.x != 0 ? x / scale.x : 0, scale.y != 0 ? y / scale.y : 0,
                             scale.z != 0 ? d.z / scale.z : 0};
}

Vec3 GameObject::lossyScale() const {
  Vec3 s = transform.localScale;
  for (const GameObject* q = parent_; q; q = q->parent_)
    s = {s.x * q->transform.localScale.x, s.y * q->transform.localScale.y, s.z * q->transform.localScale.z};
  return s;
}

Component* GameObject::attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  // Components built directly with AddComponent<T> have no type info yet, so it is looked up by
  // their dynamic type. Unregistered types keep null.
  if (!raw->typeInfo_)
    if (auto* info = TypeRegistry::get().find(typeid(*raw))) info->stamp(*raw);
  components_.push_back(std::move(c));
  World& w = world();
  w.liveDirty_ = true;
  // On an active object the wake call comes before AddComponent returns, so values Awake needs
  // must be set by then, for example through constructor arguments.
  if (activeInHierarchy()) w.wake(raw);
  return raw;
}

// ---------------------------------------------------------------- component

Component::Component(const Component& other) : Object(other), typeInfo_(other.typeInfo_), enabled_(other.enabled_) {}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // The flag is already stored, so a component on an inactive or detached object just remembers
  // the setting, without callbacks.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroying_) return;
  World& w = world();
  if (on) {
    // A component that has never woken needs the full wake-up; one that has only needs enabling,
    // and live_ prevents enabling it twice.
    if (!awoken_) w.wake(this);
    else if (!live_) w.enableComponent(this);
  } else {
    w.disableComponent(this);
  }
}

bool Component::isActiveAndEnabled() const {
  return live_ && !destroying_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineId Component::StartCoroutine(Routine routine) { return world().startRoutine(this, std::move(routine)); }
void Component::StopCoroutine(RoutineId id) { world().stopRoutine(id); }
void Component::StopAllCoroutines() { world().stopRoutinesOf(this); }
// The last argument is the only difference from InvokeRealtime, which passes true.
void Component::Invoke(std::function<void()> fn, float seconds) { world().invoke(this, std::move(fn), seconds, false); }
void Component::InvokeRealtime(std::function<void()> fn, float seconds) {
  world().invoke(this, std::move(fn), seconds, true);
}
void Component::CancelInvoke() { world().cancelInvokesOf(this); }

// ---------------------------------------------------------------- free functions

void DontDestroyOnLoad(GameObject* object) {
  // Null is accepted and ignored here and in both Destroy functions; Instantiate answers it with
  // null.
  if (object) object->world().DontDestroyOnLoad(object);
}
void Destroy(GameObject* object) {
  if (object) object->world().Destroy(object);
}
void Destroy(Component* component) {
  if (component) component->world().Destroy(component);
}
GameObject* Instantiate(const GameObject* original, GameObject* parent) {
  return original ? original->world().Instantiate(original, parent) : nullptr;
}

}  // namespace eng
