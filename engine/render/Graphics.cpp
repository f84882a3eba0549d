/*
 * Records and replays a frame's draw commands, and turns sprites into texture ids for them. A
 * DrawList keeps triangle vertices in one shared array that its commands index, and play() paints
 * the clear colour where it still shows before drawing the commands in order. Graphics sits
 * between that recording and the sprite library: between beginDeferredDecodes() and
 * endDeferredDecodes(), textureOf() queues undecoded pages and collects them, and finishDecode()
 * settles them afterwards. Each texture that appears through either call raises textureEpoch.
 */
#include "engine/render/Graphics.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/ContentFiles.hpp"
#include "engine/render/internal/DirtyRects.hpp"
#include "engine/render/internal/PictureLoader.hpp"

namespace eng {

void DrawList::triangles(TextureId tex, const Vertex* v, uint32_t n) {
  DrawCmd c;
  c.kind = DrawCmd::Kind::Triangles;
  c.quad.texture = tex;
  // Taken before the insert, so it marks the start of the new vertices: with 6 stored and n = 3,
  // first is 6 and count 3. `v` must not point into `vertices`, which may move as it grows.
  c.first = static_cast<uint32_t>(vertices.size());
  c.count = n;
  vertices.insert(vertices.end(), v, v + n);
  cmds.push_back(c);
}

bool DrawList::operator==(const DrawList& o) const {
  // Equal sizes are settled first because both loops index the two lists together.
  if (!(clearColor == o.clearColor) || cmds.size() != o.cmds.size() || vertices.size() != o.vertices.size()) return false;
  for (size_t i = 0; i < cmds.size(); ++i)
    if (!(cmds[i] == o.cmds[i])) return false;
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vertex &a = vertices[i], &b = o.vertices[i];
    if (!(a.pos == b.pos) || !(a.uv == b.uv) || !(a.color == b.color)) return false;
  }
  return true;
}

void DrawList::execute(Renderer& r) const {
  play(r, {0, 0, r.targetWidth(), r.targetHeight()}, true);
}

void DrawList::executeIn(Renderer& r, const std::vector<IntRect>& areas) const {
  IntRect target{0, 0, r.targetWidth(), r.targetHeight()};
  for (const IntRect& a : areas) {
    IntRect in = Intersect(a, target);
    if (!in.empty()) play(r, in, false);
  }
}

void DrawList::play(Renderer& r, const IntRect& area, bool whole) const {
  // The clear colour only where no opaque draw will paint over it.
  std::vector<IntRect> bare = detail::UncoveredParts(*this, r, area);
  // A full clear fits only when the whole target is bare. A partial repaint must leave pixels
  // outside its area alone, so it fills rectangles instead.
  if (whole && bare.size() == 1 && bare[0] == area) {
    r.clear(clearColor);
  } else {
    for (const IntRect& b : bare) r.fillRect(b, clearColor);
  }
  // Draws outside the area are skipped; those inside are clipped to it.
  IntRect clip = area, applied{-1, -1, -1, -1};
  bool clipped = false, appliedNone = false;
  // Sets the renderer's clip just before a draw and only when it differs from the one in force, so
  // clip commands with no visible draw after them cost nothing.
  auto apply = [&] {
    if (whole && !clipped) {
      if (!appliedNone) r.setClip(nullptr);
      appliedNone = true;
      return;
    }
    if (appliedNone || !(applied == clip)) r.setClip(&clip);
    applied = clip;
    appliedNone = false;
  };
  r.setClip(nullptr);
  appliedNone = true;
  for (const DrawCmd& c : cmds) {
    switch (c.kind) {
      case DrawCmd::Kind::Clip:
        clipped = true;
        // Clips do not nest: each replaces the one before and is cut to the area. In area
        // {0,0,50,50}, a clip {40,40,20,20} becomes {40,40,10,10}.
        clip = Intersect(c.clip, area);
        continue;
      case DrawCmd::Kind::NoClip:
        clipped = false;
        clip = area;
        continue;
      default: break;
    }
    if (clip.empty() || Intersect(detail::DrawBounds(c, vertices), clip).empty()) continue;
    apply();
    if (c.kind == DrawCmd::Kind::Quad) r.drawQuad(c.quad);
    else r.drawTriangles(c.quad.texture, vertices.data() + c.first, static_cast<int>(c.count));
  }
  r.setClip(nullptr);
}

Graphics::~Graphics() {
  loader_.reset();  // no worker is left decoding for a page that goes away
  if (renderer) sprites.releaseAll(*renderer);
}

PictureLoader& Graphics::pictureLoader() {
  // Made at the first call, so later changes to decodeThreads or pictureWorkers have no effect on
  // it.
  if (!loader_) loader_ = std::make_unique<PictureLoader>(std::max(0, decodeThreads), pictureWorkers);
  return *loader_;
}

void Graphics::decodeQueued() {
  if (loader_ && frameDecodeSeconds > 0) loader_->runQueued(frameDecodeSeconds);
}

Graphics& Graphics::of(World& world) {
  Graphics& g = world.module<Graphics>();
  if (g.sprites.root.empty()) g.sprites.root = world.generatedDir / "sprites";
  return g;
}

TextureId Graphics::textureOf(const Sprite& sprite) {
  if (!renderer || !codec || !sprite) return 0;
  const SpriteAsset* a = sprite.asset();
  // Noted before any decode, so that the epoch rises only when this call made the texture.
  bool had = a->page && a->page->texture;
  if (deferring_ && !had && a->page && !a->page->failed && !a->page->file.empty()) {
    TexturePage& page = *a->page;
    sprites.requestDecode(page, *renderer, pictureLoader());
    // A job that is already done falls through and becomes a texture below. Sprites sharing an
    // atlas page list it once.
    if (page.pending && !page.pending->done) {
      if (std::find(missing_.begin(), missing_.end(), a->page) == missing_.end()) missing_.push_back(a->page);
      return 0;
    }
  }
  TextureId t = sprites.texture(sprite, *renderer, *codec);
  if (!had && t) ++textureEpoch;
  return t;
}

void Graphics::beginDeferredDecodes() {
  deferring_ = renderer && codec;
  missing_.clear();
}

std::vector<std::shared_ptr<TexturePage>> Graphics::endDeferredDecodes() {
  deferring_ = false;
  return std::move(missing_);
}

bool Graphics::finishDecode(TexturePage& page, bool block) {
  // True means the page is settled, not that it has a texture: a failed page counts too.
  if (!renderer || !codec || page.texture || page.failed) return true;
  if (!sprites.finishDecode(page, *renderer, *codec, block)) return false;
  if (page.texture) ++textureEpoch;
  return true;
}

void Graphics::finishDecodes(const std::vector<std::shared_ptr<TexturePage>>& pages) {
  // The result is ignored: a page whose file is still being fetched stays without a texture even
  // here.
  for (auto& page : pages) finishDecode(*page, true);
}

bool Graphics::waitingElsewhere(const std::vector<std::shared_ptr<TexturePage>>& pages) {
  return std::any_of(pages.begin(), pages.end(), [](const auto& p) {
    return !ContentReady(p->file) || (p->pending && p->pending->away && !p->pending->done);
  });
}

namespace Screen {
int width() { return Graphics::of(World::current()).screenWidth; }
int height() { return Graphics::of(World::current()).screenHeight; }
}  // namespace Screen

namespace Resources {
Sprite LoadSprite(const std::string& key) {
  std::string error;
  Sprite s = Graphics::of(World::current()).sprites.find(key, &error);
  if (!s) log::error("resources", error);
  return s;
}

std::vector<Sprite> LoadAllSprites(const std::string& folder) {
  auto& lib = Graphics::of(World::current()).sprites;
  std::vector<Sprite> out;
  // Names that give no sprite are left out without a message from here.
  for (auto& n : lib.names(folder))
    if (Sprite s = lib.find(folder + "/" + n)) out.push_back(s);
  return out;
}
}  // namespace Resources

}  // namespace eng
