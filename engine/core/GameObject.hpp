#pragma once
// The object tree: a name, an own active flag, a parent and ordered children, a transform,
// a rect for UI layout, and owned components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace eng {

struct Transform {
  Vec3 localPosition;
  Vec3 localScale{1, 1, 1};
  float localRotation = 0;  // degrees, counter-clockwise around z
};

// UI layout: anchors and pivot are fractions of the parent rect; the layout pass fills `computed`.
struct RectTransform {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};
  Rect computed;  // in canvas reference pixels, origin lower-left; written by layout
};

class GameObject final : public Object {
 public:
  std::string name;
  Transform transform;
  RectTransform rect;
  bool hasRect = false;
  int layer = 0;
  std::string tag;

  ~GameObject() override;

  // Creates an object under `parent` (a root of the loaded scene when null).
  static GameObject* Create(std::string name, GameObject* parent = nullptr);

  // --- activity
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  // --- tree
  GameObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  GameObject* child(size_t i) const { return children_[i].get(); }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  void SetParent(GameObject* newParent, int siblingIndex = -1);
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(siblingCount()) - 1); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  GameObject* root();
  bool isDescendantOf(const GameObject* other) const;

  // "Bg/Top/LikeButton": a path of child names below this object; null when not found.
  GameObject* Find(std::string_view path) const;
  GameObject* FindChild(std::string_view name) const;
  // The path from the scene root, for messages and scripts.
  std::string path() const;

  // --- world transform (2D affine from the parent chain)
  Vec3 position() const;
  void setPosition(Vec3 worldPos);
  Vec3 lossyScale() const;

  // --- components
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> c) { return attach(std::move(c)); }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  bool isPendingDestroy() const { return pendingDestroy_; }
  bool isPersistent() const;  // its root survives scene loads

 private:
  friend class World;
  explicit GameObject(std::string name);
  Component* attach(std::unique_ptr<Component> c);
  size_t siblingCount() const;
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& ch : children_) ch->collectInChildren(out, includeInactive);
  }

  bool activeSelf_ = true;
  bool inWorld_ = false;  // roots: attached to the world's tree (not staged or detached)
  bool persistent_ = false;
  bool pendingDestroy_ = false;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Marks the object's root to survive scene loads.
void DontDestroyOnLoad(GameObject* object);
// Destroys at the end of the frame (at once outside the frame's phases).
void Destroy(GameObject* object);
void Destroy(Component* component);
// Deep copy with components; references inside the copied tree point into the copy.
GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);

}  // namespace eng
