#pragma once
// What kinds of components an object has, worked out once and reused while its component
// list stays the same: the per-frame walks would otherwise spend most of a still frame in
// dynamic_cast. An entry is checked against the object's components (address and type) on
// every use, so it never goes stale.
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/GameObject.hpp"

namespace eng::detail {

// Kinds: a default-constructible struct with void add(Component*).
template <class Kinds>
class KindCache {
 public:
  const Kinds& of(const GameObject* go) {
    Entry& e = map_[go];
    const auto& comps = go->components();
    bool valid = e.filled && e.sig.size() == comps.size();
    for (size_t i = 0; valid && i < comps.size(); ++i) {
      const Component* c = comps[i].get();
      const Component& obj = *c;  // typeid of a named object: no side effects to warn about
      valid = e.sig[i].first == c && e.sig[i].second == &typeid(obj);
    }
    if (!valid) {
      e.sig.clear();
      e.kinds = Kinds{};
      for (auto& c : comps) {
        const Component& obj = *c;
        e.sig.emplace_back(c.get(), &typeid(obj));
        e.kinds.add(c.get());
      }
      e.filled = true;
    }
    ++touched_;
    return e.kinds;
  }
  // After a walk: forget everything when most entries belong to objects long gone.
  void endPass() {
    if (map_.size() > 4 * touched_ + 256) map_.clear();
    touched_ = 0;
  }

 private:
  struct Entry {
    std::vector<std::pair<const Component*, const std::type_info*>> sig;
    Kinds kinds;
    bool filled = false;
  };
  std::unordered_map<const GameObject*, Entry> map_;
  size_t touched_ = 0;
};

}  // namespace eng::detail
