/*
 * Walks the object tree depth first, parents before children, and gathers enabled cameras and
 * sprite layers. Each object's component kinds come from a cache kept as a world module, so they
 * carry over between calls. Enabled flags are read on every walk because the cache holds only
 * pointers.
 */
#include "engine/render/internal/WorldIndex.hpp"

#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/internal/KindCache.hpp"

namespace eng::detail {

namespace {

struct RenderKinds {
  Camera* camera = nullptr;
  std::vector<SpriteRenderer*> sprites;
  void add(Component* c) {
    if (auto* cam = dynamic_cast<Camera*>(c)) camera = cam;
    else if (auto* s = dynamic_cast<SpriteRenderer*>(c)) sprites.push_back(s);
  }
};

struct RenderKindCache {
  KindCache<RenderKinds> cache;
};

void walk(GameObject* go, KindCache<RenderKinds>& cache, WorldContents& out) {
  // Returning here drops the whole subtree, even children that are active themselves.
  if (!go->activeSelf() || go->isPendingDestroy()) return;
  const RenderKinds& k = cache.of(go);
  if (k.camera && k.camera->enabled()) out.cameras.push_back(k.camera);
  for (auto* s : k.sprites)
    if (s->enabled()) out.layers.push_back(s);
  for (auto& ch : go->children()) walk(ch.get(), cache, out);
}

}  // namespace

void CollectWorld(World& world, WorldContents& out) {
  out.cameras.clear();
  out.layers.clear();
  auto& cache = world.module<RenderKindCache>().cache;
  for (auto& r : world.roots()) walk(r.get(), cache, out);
  cache.endPass();
}

}  // namespace eng::detail
