/*
 * Turns parsed scene or prefab JSON into trees of objects that no world tree holds yet, so no
 * component wakes while fields are being filled. BuildObjects runs a Builder, which walks the
 * entries depth first, creates or clones each object, applies its keys, then its components, then
 * its children. Work that fields put off runs once the whole tree stands. A "prefab" entry leads
 * back through LoadPrefab to BuildObjects with a fresh Builder, and the finished template stays in
 * a per-world cache to be cloned. Failures travel as SceneError and gain their location on the way
 * up.
 */
#include "engine/content/SceneFile.hpp"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/ContentDirs.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/World.hpp"

namespace eng {

namespace {

Vec2 vec2(const Json& j, const char* key) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
    throw SceneError(std::string("'") + key + "' must be [x, y]");
  return {j[0].get<float>(), j[1].get<float>()};
}
Vec3 vec3(const Json& j, const char* key) {
  // One number scales x and y alike and leaves z at 1: "scale": 2 gives (2, 2, 1).
  if (j.is_number()) return {j.get<float>(), j.get<float>(), 1};
  if (!j.is_array() || (j.size() != 2 && j.size() != 3)) throw SceneError(std::string("'") + key + "' must be [x, y] or [x, y, z]");
  for (auto& v : j)
    if (!v.is_number()) throw SceneError(std::string("'") + key + "' must hold numbers");
  // A missing z takes the neutral value for its key: [2, 3] becomes (2, 3, 1) as a scale but (2,
  // 3, 0) as a position. A z scale of 0 would flatten everything below the object.
  return {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : (std::string(key) == "scale" ? 1.0f : 0.0f)};
}

// Holds the state of one file's build: the context handed to field readers and the roots made so
// far. The context points at roots_, so the Builder must outlive the reading and the deferred
// work.
class Builder {
 public:
  Builder(World& w, std::string file) : world_(w) { ctx_.file = std::move(file); }

  std::vector<std::unique_ptr<GameObject>> build(const Json& doc) {
    if (!doc.is_object()) throw SceneError(ctx_.file + ": the file must hold an object with \"objects\"");
    // Unknown keys are errors, so a misspelt "objects" is reported instead of loading as an empty
    // scene.
    for (auto& [k, v] : doc.items())
      if (k != "objects" && k != "comment") throw SceneError(ctx_.file + ": unknown key '" + k + "'");
    // value() returns a copy, which the const reference keeps alive to the end of the function. A
    // missing key gives an empty list and so no roots.
    const Json& objects = doc.value("objects", Json::array());
    if (!objects.is_array()) throw SceneError(ctx_.file + ": \"objects\" must be a list");
    ctx_.roots = &roots_;
    for (auto& entry : objects) buildObject(entry, nullptr, "");
    // Deferred work has to wait for the loop above, because a field may refer to an object that
    // comes later in the file. Its errors have not passed through buildObject, so the file name is
    // added here.
    try {
      ctx_.runLater();
    } catch (const SceneError& e) {
      throw SceneError(ctx_.file + ": " + e.what());
    }
    return std::move(roots_);
  }

 private:
  void buildObject(const Json& entry, GameObject* parent, const std::string& parentPath) {
    std::string name = entry.is_object() ? entry.value("name", std::string()) : std::string();
    // The name is settled before the try block so that errors can quote it. A prefab entry without
    // a name uses the prefab's: {"prefab": "ItemButton"} under Canvas gets the path
    // "Canvas/ItemButton".
    if (name.empty() && entry.is_object() && entry.contains("prefab") && entry["prefab"].is_string())
      name = entry["prefab"].get<std::string>();
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    try {
      if (!entry.is_object()) throw SceneError("an object entry must be a JSON object");
      GameObject* go = nullptr;
      if (entry.contains("prefab")) {
        go = fromPrefab(entry["prefab"], parent);
        if (!name.empty()) go->name = name;
        else path = parentPath.empty() ? go->name : parentPath + "/" + go->name;
      } else {
        if (name.empty()) throw SceneError("an object needs a \"name\"");
        go = create(name, parent);
      }
      // Field readers see the object and path through the context. Components are read before the
      // children, since the recursive calls overwrite both values and they are not restored.
      ctx_.current = go;
      ctx_.currentPath = path;
      applyObject(*go, entry);
      if (entry.contains("components")) {
        const Json& comps = entry["components"];
        if (!comps.is_array()) throw SceneError("\"components\" must be a list");
        // These are added to the components a prefab copy already has; they do not replace them.
        for (auto& cs : comps) addComponent(*go, cs);
      }
      if (entry.contains("children")) {
        const Json& kids = entry["children"];
        if (!kids.is_array()) throw SceneError("\"children\" must be a list");
        for (auto& k : kids) buildObject(k, go, path);
      }
    } catch (const SceneError& e) {
      std::string msg = e.what();
      // An error from a nested child passes through this handler once per ancestor. The innermost
      // call adds the file and full path, and the prefix test stops outer calls from adding theirs
      // again.
      if (msg.rfind(ctx_.file + ": ", 0) == 0) throw;  // already placed
      throw SceneError(ctx_.file + ": " + (path.empty() ? "(unnamed)" : path) + ": " + msg);
    }
  }

  GameObject* create(const std::string& name, GameObject* parent) {
    if (!parent) return world_.CreateDetached(name, roots_);
    // CreateDetached hands ownership to a list, so a child goes through a temporary one before
    // moving under its parent. The raw pointer stays valid because only the owner changes, not the
    // object.
    std::vector<std::unique_ptr<GameObject>> tmp;
    GameObject* go = world_.CreateDetached(name, tmp);
    attachDetached(std::move(tmp.back()), parent);
    return go;
  }

  // Children of a detached tree are linked directly: nothing in it is awake yet.
  static void attachDetached(std::unique_ptr<GameObject> child, GameObject* parent);

  GameObject* fromPrefab(const Json& nameJson, GameObject* parent) {
    if (!nameJson.is_string()) throw SceneError("\"prefab\" must name a prefab");
    GameObject* templ = LoadPrefab(world_, nameJson.get<std::string>());
    // LoadPrefab has already logged the cause. Throwing here makes the file that uses the prefab
    // fail too, with the path of the entry that asked for it.
    if (!templ) throw SceneError("no prefab '" + nameJson.get<std::string>() + "'");
    // The entry's overrides are written to a clone, so the cached template stays as loaded for
    // later uses.
    std::unique_ptr<GameObject> owned = cloneDetached(templ);
    GameObject* copy = owned.get();
    if (!parent) {
      roots_.push_back(std::move(owned));
    } else {
      attachDetached(std::move(owned), parent);
    }
    return copy;
  }

  std::unique_ptr<GameObject> cloneDetached(const GameObject* templ);

  void applyObject(GameObject& go, const Json& entry) {
    static const char* known[] = {"name", "prefab", "active", "position", "scale", "rotation", "layer", "tag",
                                  "rect", "components", "children", "comment"};
    // The keys are checked before anything is written. Below, only keys that are present are
    // assigned, so a prefab copy keeps the template's value for the rest.
    for (auto& [k, v] : entry.items()) {
      bool ok = false;
      for (auto* n : known) ok = ok || k == n;
      if (!ok) throw SceneError("unknown key '" + k + "'");
    }
    if (entry.contains("active")) {
      if (!entry["active"].is_boolean()) throw SceneError("'active' must be true or false");
      setActiveDetached(go, entry["active"].get<bool>());
    }
    if (entry.contains("position")) go.transform.localPosition = vec3(entry["position"], "position");
    if (entry.contains("scale")) go.transform.localScale = vec3(entry["scale"], "scale");
    if (entry.contains("rotation")) {
      if (!entry["rotation"].is_number()) throw SceneError("'rotation' must be a number");
      go.transform.localRotation = entry["rotation"].get<float>();
    }
    if (entry.contains("layer")) go.layer = entry["layer"].get<int>();
    if (entry.contains("tag")) go.tag = entry["tag"].get<std::string>();
    if (entry.contains("rect")) {
      const Json& r = entry["rect"];
      if (!r.is_object()) throw SceneError("'rect' must be an object");
      go.hasRect = true;
      // The JSON object iterates in sorted key order, so "anchor" comes before "anchorMax" and
      // "anchorMin", and the specific keys win. With anchor [0.5, 0.5] and anchorMax [1, 0.5], the
      // minimum stays (0.5, 0.5) and the maximum ends at (1, 0.5).
      for (auto& [k, v] : r.items()) {
        if (k == "anchorMin") go.rect.anchorMin = vec2(v, "anchorMin");
        else if (k == "anchorMax") go.rect.anchorMax = vec2(v, "anchorMax");
        else if (k == "anchor") go.rect.anchorMin = go.rect.anchorMax = vec2(v, "anchor");
        else if (k == "pivot") go.rect.pivot = vec2(v, "pivot");
        else if (k == "pos") go.rect.anchoredPosition = vec2(v, "pos");
        else if (k == "size") go.rect.sizeDelta = vec2(v, "size");
        else throw SceneError("unknown rect key '" + k + "'");
      }
    }
  }

  // Only the flag changes: a detached root is not in the world, so the object counts as inactive
  // before and after and SetActive starts no callbacks.
  static void setActiveDetached(GameObject& go, bool active) { go.SetActive(active); }

  void addComponent(GameObject& go, const Json& cs) {
    if (!cs.is_object() || !cs.contains("type") || !cs["type"].is_string())
      throw SceneError("a component entry needs a \"type\"");
    std::string type = cs["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::get().find(type);
    if (!info) throw SceneError("unknown component type '" + type + "'");
    // The object is detached, so attaching does not wake the component, and its fields are filled
    // before Awake can run. The object owns it from here on, even if a field below throws.
    Component* c = go.AddComponent(info->create());
    for (auto& [k, v] : cs.items()) {
      if (k == "type" || k == "comment") continue;
      if (k == "enabled") {
        if (!v.is_boolean()) throw SceneError(type + ".enabled must be true or false");
        c->setEnabled(v.get<bool>());
        continue;
      }
      auto f = info->fields.find(k);
      if (f == info->fields.end()) throw SceneError(type + " has no field '" + k + "'");
      try {
        f->second.read(*c, v, ctx_);
      } catch (const SceneError& e) {
        // Adds the type and field; buildObject then puts the file and object path in front, giving
        // "file: path: Type.field: reason".
        throw SceneError(type + "." + k + ": " + e.what());
      }
    }
  }

  World& world_;
  LoadContext ctx_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace

// World's private tree links are reached through these two helpers only.
struct DetachedTree {
  static void attach(std::unique_ptr<GameObject> child, GameObject* parent) { World::attachDetachedChild(std::move(child), parent); }
  static std::unique_ptr<GameObject> clone(World& w, const GameObject* templ) { return w.cloneDetached(templ); }
};

// Defined outside the class because the body needs DetachedTree, which is declared after Builder.
void Builder::attachDetached(std::unique_ptr<GameObject> child, GameObject* parent) {
  DetachedTree::attach(std::move(child), parent);
}
std::unique_ptr<GameObject> Builder::cloneDetached(const GameObject* templ) { return DetachedTree::clone(world_, templ); }

std::vector<std::unique_ptr<GameObject>> BuildObjects(World& world, const Json& doc, const std::string& file) {
  // Each file gets its own Builder, so loading a prefab in the middle of a scene leaves the
  // scene's current object, path and roots alone.
  Builder b(world, file);
  return b.build(doc);
}

std::string ContentFile(const World& world, const std::string& relative) {
  std::filesystem::path own = world.contentDir / relative;
  std::error_code ec;
  // With the error code overload, a folder that cannot be examined counts as not having the file
  // instead of throwing.
  if (std::filesystem::exists(own, ec)) return own.string();
  std::filesystem::path built = DefaultContentDir() / relative;
  if (std::filesystem::exists(built, ec)) return built.string();
  // When neither folder has the file, the world's own path is returned, so the later read error
  // names the place looked in first.
  return own.string();
}

Json ReadJsonFile(const std::string& path, const std::string& label) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SceneError(label + ": cannot read " + path);
  // The whole text is read before parsing. An empty file is not valid JSON and ends in the
  // SceneError below.
  std::stringstream buf;
  buf << in.rdbuf();
  try {
    return Json::parse(buf.str());
  } catch (const Json::parse_error& e) {
    throw SceneError(label + ": not valid JSON: " + e.what());
  }
}

namespace {
// Owns the template trees by prefab name. Pointers from LoadPrefab point into these trees, so they
// last only as long as the entry.
struct PrefabCache {
  std::map<std::string, std::vector<std::unique_ptr<GameObject>>> trees;
};
}  // namespace

GameObject* LoadPrefab(World& world, const std::string& name) {
  auto& cache = world.module<PrefabCache>();
  if (auto it = cache.trees.find(name); it != cache.trees.end())
    return it->second.empty() ? nullptr : it->second.front().get();
  std::string label = name + ".json";
  try {
    Json doc = ReadJsonFile(ContentFile(world, "prefabs/" + label), label);
    auto roots = BuildObjects(world, doc, label);
    if (roots.empty()) throw SceneError(label + ": a prefab needs one object");
    // Only the first root is the template; further roots are kept but not returned. Moving the
    // list into the cache moves the owners and not the objects, so this pointer stays good.
    GameObject* first = roots.front().get();
    cache.trees[name] = std::move(roots);
    return first;
  } catch (const SceneError& e) {
    // A failed load stores nothing in the cache, so the next request for the same name reads the
    // file again.
    log::error("scene", e.what());
    return nullptr;
  }
}

}  // namespace eng
