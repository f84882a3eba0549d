/*
 * Keeps the table of component types, fills component fields from JSON and copies object trees.
 * Reading has two phases: codecs store plain values at once and queue path lookups on the
 * LoadContext, and runLater resolves those when the tree exists. Copying also has two passes:
 * cloneTree duplicates objects and components while recording old and new ids, then cloneDetached
 * redirects the registered fields through that record. Queued work holds raw pointers to the
 * fields and the context, so both must stay in place until runLater has run.
 */
#include "engine/core/Reflect.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"

namespace eng {

// ---------------------------------------------------------------- registry

TypeRegistry& TypeRegistry::get() {
  // Built on first use, so registrations running during static initialisation of other source
  // files find it ready.
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::add(const std::string& name, const std::type_info& type) {
  // A repeated name reuses the existing TypeInfo, so pointers to it held by components and by the
  // create and clone functions stay valid.
  auto& slot = types_[name];
  if (!slot) slot = std::make_unique<TypeInfo>();
  slot->name = name;
  byType_[std::type_index(type)] = slot.get();
  return *slot;
}

const TypeInfo* TypeRegistry::find(const std::string& name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(const std::type_info& type) const {
  auto it = byType_.find(std::type_index(type));
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::names() const {
  std::vector<std::string> out;
  for (auto& [n, t] : types_) out.push_back(n);
  return out;
}

const OpInfo* TypeInfo::findOp(const std::string& op) const {
  auto it = ops.find(op);
  return it == ops.end() ? nullptr : &it->second;
}

Component* AddComponentByName(GameObject* object, const std::string& typeName) {
  const TypeInfo* info = TypeRegistry::get().find(typeName);
  if (!info || !object) return nullptr;
  return object->AddComponent(info->create());
}

// ---------------------------------------------------------------- load context

void LoadContext::later(std::function<void()> fn) { pending_.push_back({currentPath, std::move(fn)}); }

void LoadContext::runLater() {
  // The list is moved out first, so a callback that calls later() queues for the next run instead
  // of changing the vector being walked. If a callback throws, the remaining ones are dropped.
  auto list = std::move(pending_);
  pending_.clear();
  for (auto& p : list) {
    try {
      p.fn();
    } catch (const SceneError& e) {
      // The path was saved when the work was queued, because currentPath may name another object
      // by now.
      throw SceneError(p.path + ": " + e.what());
    }
  }
}

GameObject* LoadContext::findObject(const std::string& path) const {
  if (roots) {
    // "Canvas/Popup" splits into the root name "Canvas" and the rest "Popup". Roots may share a
    // name: when one has no such descendant, the search goes on to the next.
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto& r : *roots) {
      if (r->name != head) continue;
      if (slash == std::string::npos) return r.get();
      if (auto* f = r->Find(std::string_view(path).substr(slash + 1))) return f;
    }
  }
  // Persistent objects (services) are reachable from every scene.
  World& w = World::current();
  if (auto* f = w.Find(path); f && f->isPersistent()) return f;
  return nullptr;
}

namespace {
std::string typeLabel(const std::type_info* t) {
  if (!t) return "object";
  if (auto* info = TypeRegistry::get().find(*t)) return info->name;
  return t->name();
}

float number(const Json& j, const char* what) {
  if (!j.is_number()) throw SceneError(std::string("expected a number for ") + what);
  return j.get<float>();
}
}  // namespace

// A null type asks for the object itself, and isType is then not called, so it may be null as
// well. Otherwise the first component that passes isType wins. The callers have already checked
// that j is a string.
ObjectId resolveReference(const Json& j, LoadContext& ctx, const std::type_info* type, bool (*isType)(Component*)) {
  std::string path = j.get<std::string>();
  GameObject* go = ctx.findObject(path);
  if (!go) throw SceneError("no object at '" + path + "'");
  if (!type) return go->id();
  for (auto& c : go->components())
    if (isType(c.get())) return c->id();
  throw SceneError("'" + path + "' has no " + typeLabel(type));
}

void FieldCodec<Vec2>::read(Vec2& v, const Json& j, LoadContext&) {
  if (!j.is_array() || j.size() != 2) throw SceneError("expected [x, y]");
  v = {number(j[0], "x"), number(j[1], "y")};
}
void FieldCodec<Vec3>::read(Vec3& v, const Json& j, LoadContext&) {
  if (!j.is_array() || (j.size() != 2 && j.size() != 3)) throw SceneError("expected [x, y] or [x, y, z]");
  // Two numbers set z to 0, whatever the field held before.
  v = {number(j[0], "x"), number(j[1], "y"), j.size() == 3 ? number(j[2], "z") : 0.0f};
}
void FieldCodec<Color>::read(Color& v, const Json& j, LoadContext&) {
  if (j.is_string()) {
    auto c = Color::fromHex(j.get<std::string>());
    if (!c) throw SceneError("expected a colour such as \"F9D4CA\" or \"#F9D4CA80\"");
    v = *c;
    return;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw SceneError("expected a colour");
  v = {number(j[0], "r"), number(j[1], "g"), number(j[2], "b"), j.size() == 4 ? number(j[3], "a") : 1.0f};
}

// ---------------------------------------------------------------- bindings

void FieldCodec<Binding>::read(Binding& b, const Json& j, LoadContext& ctx) {
  if (!j.is_object() || !j.contains("call") || !j["call"].is_string())
    throw SceneError("a binding is {\"call\": \"Type.Operation\", \"args\": [...]}");
  for (auto& [k, v] : j.items())
    if (k != "call" && k != "args" && k != "target") throw SceneError("unknown binding key '" + k + "'");
  b.call = j["call"].get<std::string>();
  auto dot = b.call.find('.');
  if (dot == std::string::npos) throw SceneError("binding '" + b.call + "' is not Type.Operation");
  std::string typeName = b.call.substr(0, dot), opName = b.call.substr(dot + 1);
  const TypeInfo* type = TypeRegistry::get().find(typeName);
  if (!type) throw SceneError("unknown component type '" + typeName + "' in binding '" + b.call + "'");
  // This points into the type's ops map, whose entries do not move when others are added, so the
  // binding can keep it.
  b.op = type->findOp(opName);
  if (!b.op) throw SceneError("unknown operation '" + b.call + "'");
  Json args = j.value("args", Json::array());
  if (!args.is_array()) throw SceneError("args of '" + b.call + "' must be a list");
  // The counts must agree, because the loop below and the later call both index the arguments by
  // parameter position.
  if (args.size() != b.op->argKinds.size())
    throw SceneError("'" + b.call + "' takes " + std::to_string(b.op->argKinds.size()) + " argument(s), got " +
                     std::to_string(args.size()));
  b.args.clear();
  b.args.resize(args.size());
  for (size_t i = 0; i < args.size(); ++i) {
    // The stored alternative has to match the kind, since argGet uses std::get, which throws on a
    // mismatch. A float parameter given 2 therefore stores 2.0f, while an int parameter refuses
    // 2.5.
    const std::string& kind = b.op->argKinds[i];
    const Json& a = args[i];
    auto bad = [&] { return SceneError("argument " + std::to_string(i + 1) + " of '" + b.call + "' must be " + kind); };
    if (kind == "int") {
      if (!a.is_number_integer()) throw bad();
      b.args[i] = a.get<int>();
    } else if (kind == "float") {
      if (!a.is_number()) throw bad();
      b.args[i] = a.get<float>();
    } else if (kind == "bool") {
      if (!a.is_boolean()) throw bad();
      b.args[i] = a.get<bool>();
    } else if (kind == "text") {
      if (!a.is_string()) throw bad();
      b.args[i] = a.get<std::string>();
    } else {
      if (!a.is_string() && !a.is_null()) throw bad();
      // A null argument stays an empty reference, which reaches the operation as a null pointer.
      b.args[i] = Ref<GameObject>();
      if (a.is_string()) {
        // The queued work writes through this pointer and index, so args must not be resized
        // before runLater. A list of bindings meets the same need by being sized before its
        // elements are read.
        Binding* bp = &b;
        Json copy = a;
        ctx.later([bp, i, copy, &ctx] { bp->args[i] = Ref<GameObject>::fromId(resolveReference(copy, ctx, nullptr, nullptr)); });
      }
    }
  }
  Binding* bp = &b;
  // The target waits as well, because its object may come later in the file.
  Json target = j.value("target", Json());
  ctx.later([bp, type, target, &ctx] {
    if (target.is_string()) {
      std::string path = target.get<std::string>();
      GameObject* go = ctx.findObject(path);
      if (!go) throw SceneError("binding '" + bp->call + "': no object at '" + path + "'");
      for (auto& c : go->components())
        if (type->isInstance(c.get())) {
          // The first match in component order is taken; isInstance uses dynamic_cast, so a
          // derived type also qualifies.
          bp->target = c.get();
          return;
        }
      throw SceneError("binding '" + bp->call + "': '" + path + "' has no " + type->name);
    }
    // Without a target: the first such component in the file being read, else a persistent one.
    if (ctx.roots)
      for (auto& r : *ctx.roots)
        for (auto* c : r->GetComponentsInChildren<Component>(true))
          if (type->isInstance(c)) {
            bp->target = c;
            return;
          }
    for (auto& r : World::current().roots())
      if (r->isPersistent())
        for (auto* c : r->GetComponentsInChildren<Component>(true))
          if (type->isInstance(c)) {
            bp->target = c;
            return;
          }
    throw SceneError("binding '" + bp->call + "': no " + type->name + " in the scene");
  });
}

void FieldCodec<Binding>::remap(Binding& b, const RemapContext& m) {
  // An id that is not in the map comes back unchanged, so a copied button still calls a target
  // outside the copied tree.
  b.target = Ref<Component>::fromId(m.lookup(b.target.id()));
  for (auto& a : b.args)
    if (auto* r = std::get_if<Ref<GameObject>>(&a)) *r = Ref<GameObject>::fromId(m.lookup(r->id()));
}

void Binding::Invoke() const {
  Component* c = target.get();
  // The target is resolved at each call, so a component destroyed since loading gives null here
  // and the call is only logged.
  if (!c || !op) {
    log::error("binding", "the target of '", call, "' is gone");
    return;
  }
  op->call(*c, args);
}

// ---------------------------------------------------------------- instantiate

std::unique_ptr<GameObject> World::cloneTree(const GameObject* src, RemapContext& map, std::vector<Component*>& made) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(src->name));
  GameObject* go = owned.get();
  go->transform = src->transform;
  go->rect = src->rect;
  go->hasRect = src->hasRect;
  go->layer = src->layer;
  go->tag = src->tag;
  go->activeSelf_ = src->activeSelf_;
  // Recorded for objects as well as components, since fields may refer to either.
  map.map[RemapContext::key(src->id())] = go->id();
  for (auto& c : src->components_) {
    const TypeInfo* info = c->typeInfo();
    // A type that is not copy constructible has no clone function. Its component is skipped, and
    // the rest of the object is still copied.
    if (!info || !info->clone) {
      log::error("object", "cannot copy a component of '", src->path(), "': its type is not registered as copyable");
      continue;
    }
    auto copy = info->clone(*c);
    copy->gameObject_ = go;
    map.map[RemapContext::key(c->id())] = copy->id();
    // Collected across the whole recursion, so the remap pass need not walk the tree again.
    made.push_back(copy.get());
    go->components_.push_back(std::move(copy));
  }
  for (auto& ch : src->children_) {
    auto child = cloneTree(ch.get(), map, made);
    child->parent_ = go;
    go->children_.push_back(std::move(child));
  }
  return owned;
}

std::unique_ptr<GameObject> World::cloneDetached(const GameObject* original) {
  RemapContext map;
  std::vector<Component*> made;
  // The whole tree is copied before any field is remapped, because a component may refer to an
  // object that is cloned after it.
  auto copy = cloneTree(original, map, made);
  // References that pointed into the original now point into the copy.
  for (Component* c : made)
    if (auto* info = c->typeInfo())
      for (auto& [name, field] : info->fields) field.remap(*c, map);
  return copy;
}

GameObject* World::Instantiate(const GameObject* original, GameObject* parent) {
  if (!original) return nullptr;
  auto copy = cloneDetached(original);
  // Taken before the move below empties the unique_ptr; the list then owns the copy.
  GameObject* raw = copy.get();
  auto& list = parent ? parent->children_ : roots_;
  raw->parent_ = parent;
  // Set only for a copy placed among the roots.
  raw->inWorld_ = (parent == nullptr);
  list.push_back(std::move(copy));
  liveDirty_ = true;
  markChanged();
  // Activation comes last, when references already point into the copy and it sits under its
  // parent. An inactive copy is added without being activated.
  if (raw->activeInHierarchy()) activateTree(raw);
  return raw;
}

}  // namespace eng
