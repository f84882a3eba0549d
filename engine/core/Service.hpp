#pragma once
// Process-wide services (Util, ClothesDB, SoundManager, ...): the first instance to wake
// registers itself and survives scene changes; a later duplicate destroys its own object.
// instance() falls back to searching the loaded scene, else logs "no Singleton obj".
//
// Screen controllers use SceneInstance<T>: the first to wake registers, for as long as its
// scene lives, so services can call back into the open screen.
#include <typeindex>

#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/World.hpp"

namespace eng {

template <class T>
class Service : public Behaviour {
 public:
  static T* instance() {
    World* w = World::currentOrNull();
    if (!w) return nullptr;
    if (auto* c = w->registeredService(typeid(T))) return static_cast<T*>(c);
    if (auto* found = w->FindObjectOfType<T>()) {
      w->registerService(typeid(T), found);
      return found;
    }
    log::error("singleton", "no Singleton obj");
    return nullptr;
  }
  // The registered instance or null, without searching the scene or logging: for callers to
  // whom the service is optional.
  static T* registered() {
    World* w = World::currentOrNull();
    return w ? static_cast<T*>(w->registeredService(typeid(T))) : nullptr;
  }

 protected:
  bool engineBeforeAwake() final {
    World& w = world();
    Component* existing = w.registeredService(typeid(T));
    if (existing && existing != this) {
      w.Destroy(gameObject());
      return false;
    }
    w.registerService(typeid(T), this);
    w.DontDestroyOnLoad(gameObject());
    return true;
  }
};

template <class T>
class SceneInstance : public Behaviour {
 public:
  // The open screen's controller, or null when its scene is not loaded.
  static T* instance() {
    World* w = World::currentOrNull();
    if (!w) return nullptr;
    return static_cast<T*>(w->registeredService(typeid(T)));
  }

 protected:
  bool engineBeforeAwake() final {
    World& w = world();
    if (!w.registeredService(typeid(T))) w.registerService(typeid(T), this);
    return true;
  }
};

}  // namespace eng
