#pragma once
// Components and behaviours. The engine drives the lifecycle from the outside: a
// subclass overrides the hooks it needs and never calls the base class.
//
//   Awake      once, when the object first becomes active in the hierarchy
//   OnEnable   each time the component becomes enabled and active
//   Start      once, before its first Update (phase 2 of the frame)
//   Update / LateUpdate   every frame while enabled and active
//   OnDisable  each time it stops being enabled and active (its routines end here)
//   OnDestroy  once, when it or its object is destroyed (only if it woke)
#include <functional>
#include <string>

#include "engine/core/Object.hpp"

namespace eng {

class GameObject;
class Routine;
struct TypeInfo;

struct RoutineId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  ~Component() override = default;

  GameObject* gameObject() const { return gameObject_; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool hasStarted() const { return started_; }

  // The registered type this component was created as (null for unregistered types).
  const TypeInfo* typeInfo() const { return typeInfo_; }

  // Routines and delayed calls belong to this component and end with it.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();
  void Invoke(std::function<void()> fn, float seconds);
  void InvokeRealtime(std::function<void()> fn, float seconds);
  void CancelInvoke();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

  // Engine-side step before Awake (service registration); false stops the wake-up.
  virtual bool engineBeforeAwake() { return true; }

 private:
  friend class GameObject;
  friend class World;
  friend struct TypeInfo;
  GameObject* gameObject_ = nullptr;
  const TypeInfo* typeInfo_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not
  bool destroying_ = false;
};

// Behaviour is what game controllers derive from; the name reads as the role.
using Behaviour = Component;

}  // namespace eng
