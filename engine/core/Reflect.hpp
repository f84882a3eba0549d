#pragma once
// Registered component types: how scene files create them, set their fields and settings,
// resolve references by path, and call their operations from button bindings.
//
//   class CoordiManager : public eng::Behaviour {
//    public:
//     static void Describe(eng::TypeBuilder<CoordiManager>& t) {
//       t.field("CurrentPopup", &CoordiManager::CurrentPopup);   // a reference by path
//       t.field("colorOpenCoast", &CoordiManager::colorOpenCoast); // a setting
//       t.op("SelectCategory", &CoordiManager::SelectCategory);  // a button operation
//     }
//   };
//   ENG_COMPONENT(CoordiManager)   // in the .cpp
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"

namespace eng {

using Json = nlohmann::json;

// A load error; the scene loader adds the file and the object path.
struct SceneError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Context while a scene or prefab is read: reference resolution runs after the whole tree exists.
class LoadContext {
 public:
  std::string file;
  std::vector<std::unique_ptr<GameObject>>* roots = nullptr;  // the tree being built
  GameObject* current = nullptr;                              // object whose fields are read
  std::string currentPath;

  // Runs after every object of the file exists; errors name the object where the field was.
  void later(std::function<void()> fn);
  // Resolves "A/B/C" from the roots of the file being read (then the loaded world).
  GameObject* findObject(const std::string& path) const;
  void runLater();

 private:
  struct Pending {
    std::string path;
    std::function<void()> fn;
  };
  std::vector<Pending> pending_;
};

// Maps objects of a copied tree to their copies, for Instantiate.
class RemapContext {
 public:
  std::unordered_map<uint64_t, ObjectId> map;  // key: packed source id
  static uint64_t key(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }
  ObjectId lookup(ObjectId id) const {
    auto it = map.find(key(id));
    return it == map.end() ? id : it->second;
  }
};

// How a field type is read from JSON and remapped on copy. Specialise for new field types.
template <class T, class = void>
struct FieldCodec;

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static void read(T& v, const Json& j, LoadContext&) {
    if (!j.is_number()) throw SceneError("expected a number");
    if constexpr (std::is_integral_v<T>) {
      if (!j.is_number_integer()) throw SceneError("expected a whole number");
    }
    v = j.get<T>();
  }
  static void remap(T&, const RemapContext&) {}
};
template <>
struct FieldCodec<bool> {
  static void read(bool& v, const Json& j, LoadContext&) {
    if (!j.is_boolean()) throw SceneError("expected true or false");
    v = j.get<bool>();
  }
  static void remap(bool&, const RemapContext&) {}
};
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void read(E& v, const Json& j, LoadContext&) {
    if (!j.is_number_integer()) throw SceneError("expected a whole number");
    v = static_cast<E>(j.get<int>());
  }
  static void remap(E&, const RemapContext&) {}
};
template <>
struct FieldCodec<std::string> {
  static void read(std::string& v, const Json& j, LoadContext&) {
    if (!j.is_string()) throw SceneError("expected a text");
    v = j.get<std::string>();
  }
  static void remap(std::string&, const RemapContext&) {}
};
template <>
struct FieldCodec<Vec2> {
  static void read(Vec2& v, const Json& j, LoadContext&);
  static void remap(Vec2&, const RemapContext&) {}
};
template <>
struct FieldCodec<Vec3> {
  static void read(Vec3& v, const Json& j, LoadContext&);
  static void remap(Vec3&, const RemapContext&) {}
};
template <>
struct FieldCodec<Color> {
  static void read(Color& v, const Json& j, LoadContext&);
  static void remap(Color&, const RemapContext&) {}
};

// References: a path from the scene's roots ("Canvas/Popup"), or null.
ObjectId resolveReference(const Json& j, LoadContext& ctx, const std::type_info* componentType,
                          bool (*isType)(Component*));
template <class T>
struct FieldCodec<Ref<T>> {
  static void read(Ref<T>& v, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
      v = nullptr;
      return;
    }
    if (!j.is_string()) throw SceneError("expected an object path");
    auto* target = &v;
    Json copy = j;
    ctx.later([target, copy, &ctx] {
      if constexpr (std::is_same_v<T, GameObject>) {
        *target = Ref<T>::fromId(resolveReference(copy, ctx, nullptr, nullptr));
      } else {
        *target = Ref<T>::fromId(resolveReference(copy, ctx, &typeid(T),
                                                  [](Component* c) { return dynamic_cast<T*>(c) != nullptr; }));
      }
    });
  }
  static void remap(Ref<T>& v, const RemapContext& m) { v = Ref<T>::fromId(m.lookup(v.id())); }
};
template <class T>
struct FieldCodec<std::vector<T>> {
  static void read(std::vector<T>& v, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) throw SceneError("expected a list");
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        FieldCodec<T>::read(v[i], j[i], ctx);
      } catch (const SceneError& e) {
        throw SceneError("[" + std::to_string(i) + "]: " + e.what());
      }
    }
  }
  static void remap(std::vector<T>& v, const RemapContext& m) {
    for (auto& e : v) FieldCodec<T>::remap(e, m);
  }
};

// ---- operations (button bindings)

using ArgValue = std::variant<int, float, bool, std::string, Ref<GameObject>>;

struct OpInfo {
  std::vector<std::string> argKinds;  // "int", "float", "bool", "text", "object"
  std::function<void(Component&, const std::vector<ArgValue>&)> call;
};

// A button's click action: an operation of a registered component with fixed arguments.
struct Binding {
  std::string call;  // "CoordiManager.SelectCategory"
  std::vector<ArgValue> args;
  Ref<Component> target;
  const OpInfo* op = nullptr;
  void Invoke() const;  // logs when the target is gone
};
template <>
struct FieldCodec<Binding> {
  static void read(Binding& b, const Json& j, LoadContext& ctx);
  static void remap(Binding& b, const RemapContext& m);
};

// ---- types

struct FieldInfo {
  std::function<void(Component&, const Json&, LoadContext&)> read;
  std::function<void(Component&, const RemapContext&)> remap;
};

struct TypeInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::function<std::unique_ptr<Component>(const Component&)> clone;
  std::function<bool(const Component*)> isInstance;
  std::map<std::string, FieldInfo> fields;
  std::map<std::string, OpInfo> ops;

  const OpInfo* findOp(const std::string& op) const;
  void stamp(Component& c) const { c.typeInfo_ = this; }
};

class TypeRegistry {
 public:
  static TypeRegistry& get();
  TypeInfo& add(const std::string& name, const std::type_info& type);
  const TypeInfo* find(const std::string& name) const;
  const TypeInfo* find(const std::type_info& type) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

namespace detail {
template <class A>
using Plain = std::remove_cvref_t<A>;
template <class A>
const char* argKind() {
  using P = Plain<A>;
  if constexpr (std::is_same_v<P, bool>) return "bool";
  else if constexpr (std::is_integral_v<P>) return "int";
  else if constexpr (std::is_floating_point_v<P>) return "float";
  else if constexpr (std::is_same_v<P, std::string>) return "text";
  else if constexpr (std::is_same_v<P, GameObject*>) return "object";
  else static_assert(sizeof(A) == 0, "operation arguments are int, float, bool, std::string or GameObject*");
}
template <class A>
Plain<A> argGet(const ArgValue& v) {
  using P = Plain<A>;
  if constexpr (std::is_same_v<P, bool>) return std::get<bool>(v);
  else if constexpr (std::is_integral_v<P>) return static_cast<P>(std::get<int>(v));
  else if constexpr (std::is_floating_point_v<P>) return static_cast<P>(std::get<float>(v));
  else if constexpr (std::is_same_v<P, std::string>) return std::get<std::string>(v);
  else return std::get<Ref<GameObject>>(v).get();
}
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M>
  TypeBuilder& field(const std::string& name, M T::*member) {
    info_.fields[name] = FieldInfo{
        [member](Component& c, const Json& j, LoadContext& ctx) { FieldCodec<M>::read(static_cast<T&>(c).*member, j, ctx); },
        [member](Component& c, const RemapContext& m) { FieldCodec<M>::remap(static_cast<T&>(c).*member, m); }};
    return *this;
  }
  // Fields of a base class registered under the derived type.
  template <class B, class M>
  TypeBuilder& baseField(const std::string& name, M B::*member) {
    static_assert(std::is_base_of_v<B, T>);
    info_.fields[name] = FieldInfo{
        [member](Component& c, const Json& j, LoadContext& ctx) { FieldCodec<M>::read(static_cast<T&>(c).*member, j, ctx); },
        [member](Component& c, const RemapContext& m) { FieldCodec<M>::remap(static_cast<T&>(c).*member, m); }};
    return *this;
  }
  template <class C, class R, class... A>
  TypeBuilder& op(const std::string& name, R (C::*fn)(A...)) {
    static_assert(std::is_base_of_v<C, T>);
    OpInfo info;
    info.argKinds = {detail::argKind<A>()...};
    info.call = [fn](Component& c, const std::vector<ArgValue>& args) {
      callWith(static_cast<T&>(c), fn, args, std::index_sequence_for<A...>{});
    };
    info_.ops[name] = std::move(info);
    return *this;
  }

 private:
  template <class C, class R, class... A, size_t... I>
  static void callWith(T& self, R (C::*fn)(A...), const std::vector<ArgValue>& args, std::index_sequence<I...>) {
    (self.*fn)(detail::argGet<A>(args[I])...);
  }
  TypeInfo& info_;
};

template <class T>
bool registerComponentType(const char* name) {
  static_assert(std::is_base_of_v<Component, T>);
  TypeInfo& info = TypeRegistry::get().add(name, typeid(T));
  info.create = [&info] {
    auto c = std::make_unique<T>();
    info.stamp(*c);
    return std::unique_ptr<Component>(std::move(c));
  };
  if constexpr (std::is_copy_constructible_v<T>) {
    info.clone = [&info](const Component& src) {
      auto c = std::make_unique<T>(static_cast<const T&>(src));
      info.stamp(*c);
      return std::unique_ptr<Component>(std::move(c));
    };
  }
  info.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
  TypeBuilder<T> builder(info);
  if constexpr (requires { T::Describe(builder); }) T::Describe(builder);
  return true;
}

// Creates a registered component by type name and attaches it (null when the type is unknown).
Component* AddComponentByName(GameObject* object, const std::string& typeName);

}  // namespace eng

// Registers a component type under its class name for scene files and Instantiate.
#define ENG_COMPONENT(T) \
  [[maybe_unused]] static const bool eng_registered_##T = ::eng::registerComponentType<T>(#T);
#define ENG_COMPONENT_NAMED(T, NAME) \
  [[maybe_unused]] static const bool eng_registered_##NAME = ::eng::registerComponentType<T>(#NAME);
