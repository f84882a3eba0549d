#pragma once
// Identity of every scene object and component, and the handles that outlive them.
//
// An Object gets a slot in its world's table; the slot's generation changes when the
// object is gone, so a Ref<T> held across frames resolves to null instead of dangling.
#include <cstdint>
#include <functional>

namespace eng {

class World;

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 = no object
  constexpr bool valid() const { return generation != 0; }
  constexpr bool operator==(const ObjectId&) const = default;
};

class Object {
 public:
  Object();
  Object(const Object&);  // a copy is a new object with its own id
  Object& operator=(const Object&) { return *this; }
  virtual ~Object();

  ObjectId id() const { return id_; }
  World& world() const { return *world_; }

 private:
  friend class World;
  ObjectId id_;
  World* world_;
};

namespace detail {
Object* resolve(ObjectId id);  // null when the object is gone
}

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : id_(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : id_(other.id()) {}

  T* get() const { return static_cast<T*>(detail::resolve(id_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }

  ObjectId id() const { return id_; }
  void reset() { id_ = {}; }
  static Ref fromId(ObjectId id) {
    Ref r;
    r.id_ = id;
    return r;
  }

 private:
  ObjectId id_;
};

}  // namespace eng
