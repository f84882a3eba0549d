#pragma once
// The world: every live object, the scene tree, the clocks, routines and delayed calls,
// the service registry and the scene manager. Each test starts from a fresh World; the
// program has one. The most recently created world is the current one (World::current()),
// which is what Ref<T>, Time and the service accessors consult.
#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/WallClock.hpp"

namespace eng {

class Store;
class RemapContext;

// Steps other modules add to the frame (input dispatch, layout, drawing); see frame.cpp.
enum class FrameStep { Poll, BeforeUpdate, Draw };

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& current();
  static World* currentOrNull();

  // ---- the frame (frame.cpp): one call per displayed frame
  void Frame(double realDeltaSeconds);
  // True between the start of phase 2 and the end of phase 5, when structural changes wait.
  bool deferring() const { return deferring_; }
  int addFrameStep(FrameStep step, std::function<void(World&)> fn);
  void removeFrameStep(int id);

  // ---- objects
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  GameObject* Instantiate(const GameObject* original, GameObject* parent);
  void DontDestroyOnLoad(GameObject* object);
  Object* resolve(ObjectId id) const;

  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  // "Canvas/Popup/Title" from the roots; inactive objects are found too.
  GameObject* Find(std::string_view path) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto& r : roots_)
      if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& r : roots_)
      for (auto* t : r->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
  }
  size_t objectCount() const { return liveObjects_; }

  // ---- clocks and randomness
  TimeState time;
  WallClock& wallClock() { return *wallClock_; }
  void setWallClock(std::unique_ptr<WallClock> clock) { wallClock_ = std::move(clock); }
  RandomSource random;

  // ---- routines and delayed calls (owned by a component)
  RoutineId startRoutine(Component* owner, Routine routine);
  void stopRoutine(RoutineId id);
  void stopRoutinesOf(const Component* owner);
  size_t runningRoutines() const;
  void invoke(Component* owner, std::function<void()> fn, float seconds, bool realtime);
  void cancelInvokesOf(const Component* owner);
  size_t pendingInvokes() const { return invokes_.size(); }

  // ---- services: one registered component per type, found by type
  Component* registeredService(std::type_index type) const;
  void registerService(std::type_index type, Component* c);

  // ---- scenes
  SceneManager& scenes() { return scenes_; }
  // Replaces every non-persistent root with `newRoots` and wakes them (used by SceneManager).
  void swapScene(std::vector<std::unique_ptr<GameObject>> newRoots);
  // A detached tree (a scene being built, a prefab template): objects exist but never wake.
  GameObject* CreateDetached(std::string name, std::vector<std::unique_ptr<GameObject>>& into);

  // ---- where content lives: authored files, and the pictures and sounds the build made from them
  // (both the program's own content folder unless told otherwise)
  std::filesystem::path contentDir;
  std::filesystem::path generatedDir;

  // ---- the store the game's progress lives in (owned elsewhere)
  Store* store = nullptr;

  // ---- app events from the host, handed to every live component
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  void SendApplicationQuit();
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // ---- per-world state of other modules (input, renderer, audio...), created on first use
  template <class T>
  T& module() {
    auto& slot = modules_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *std::static_pointer_cast<T>(slot);
  }
  template <class T>
  void setModule(std::shared_ptr<T> m) { modules_[std::type_index(typeid(T))] = std::move(m); }
  template <class T>
  T* findModule() const {
    auto it = modules_.find(std::type_index(typeid(T)));
    return it == modules_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // Set whenever something may look different (tree, activity, texts): the drawer may skip still frames.
  void markChanged() { changed_ = true; }
  bool consumeChanged() { bool c = changed_; changed_ = false; return c; }

 private:
  friend class Object;
  friend class GameObject;
  friend class Component;
  friend struct DetachedTree;
  static void attachDetachedChild(std::unique_ptr<GameObject> child, GameObject* parent);
  std::unique_ptr<GameObject> detachRoot(GameObject* root);
  // A copy with references remapped into it, not yet in the world (nothing wakes).
  std::unique_ptr<GameObject> cloneDetached(const GameObject* original);
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  struct RoutineEntry {
    uint64_t id;
    ObjectId owner;
    Routine::Handle handle;
    bool cancelled = false;
    bool running = false;
  };
  struct InvokeEntry {
    ObjectId owner;
    double due;
    bool realtime;
    std::function<void()> fn;
  };
  struct StepEntry {
    int id;
    FrameStep step;
    std::function<void(World&)> fn;
  };

  ObjectId registerObject(Object* o);
  void unregisterObject(Object* o);

  // lifecycle helpers (GameObject.cpp)
  void activateTree(GameObject* go);
  void deactivateTree(GameObject* go);
  void enableComponent(Component* c);
  void disableComponent(Component* c);
  void wake(Component* c);
  void destroyNow(GameObject* go);
  void destroyNow(Component* c);
  void teardown(GameObject* go);
  std::unique_ptr<GameObject> cloneTree(const GameObject* src, RemapContext& map, std::vector<Component*>& made);

  // frame phases (frame.cpp)
  void advanceClocks(double realDelta);
  void runStarts();
  void runUpdates(bool late);
  void resumeRoutines();
  void runInvokes();
  void flush();
  void collectLive(std::vector<Component*>& out);
  void runSteps(FrameStep step);
  bool resumeOne(RoutineEntry& e);
  void applyPendingDestroys();
  bool mustDefer() const { return deferring_ || structuralDepth_ > 0; }
  friend struct Routine::promise_type;
  RoutineEntry* runningRoutine_ = nullptr;
  bool waitOver(const detail::Wait& w) const;
  void reapRoutines();

  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  size_t liveObjects_ = 0;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<ObjectId> pendingStart_;
  std::vector<ObjectId> pendingDestroy_;  // objects and components, applied at the flush
  int structuralDepth_ = 0;               // > 0 while waking or tearing down: destroys wait
  bool liveDirty_ = true;
  std::vector<Component*> liveCache_;
  bool deferring_ = false;
  bool quitRequested_ = false;
  bool changed_ = true;
  bool inDestructor_ = false;

  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  uint64_t nextRoutineId_ = 1;
  std::vector<InvokeEntry> invokes_;
  std::vector<StepEntry> steps_;
  int nextStepId_ = 1;

  std::unordered_map<std::type_index, ObjectId> services_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> modules_;
  std::unique_ptr<WallClock> wallClock_;
  SceneManager scenes_;
  World* previous_ = nullptr;
};

}  // namespace eng
