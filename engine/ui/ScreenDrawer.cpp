#include "engine/ui/ScreenDrawer.hpp"

#include <chrono>

#include "engine/core/SceneManager.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Memory.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/internal/DirtyRects.hpp"
#include "engine/render/internal/WorldIndex.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/TextSystem.hpp"
#include "engine/ui/internal/CanvasWalk.hpp"

namespace eng::ui {

namespace {

struct Batch {
  int sortingOrder = 0;
  DrawList list;
  bool clipOn = false;
  IntRect clip;
};

// What recording a frame works in, kept from frame to frame (a frame allocates nothing for it
// once the lists have grown to the screen's size).
struct RecordScratch {
  detail::WorldContents contents;
  std::vector<Batch> batches;
  size_t used = 0;  // batches of this frame
  std::vector<size_t> order;
};

// A stable sort of the few cameras or canvas batches, in place (std::stable_sort asks for a buffer).
template <class T, class Less>
void stableSortSmall(std::vector<T>& v, Less less) {
  for (size_t i = 1; i < v.size(); ++i)
    for (size_t j = i; j > 0 && less(v[j], v[j - 1]); --j) std::swap(v[j], v[j - 1]);
}

bool overlaps(const FRect& r, const IntRect& c) {
  return r.x < c.x + c.w && r.x + r.w > c.x && r.y < c.y + c.h && r.y + r.h > c.y;
}

}  // namespace

void RecordScreen(World& world, DrawList& out, int w, int h) {
  Graphics& g = Graphics::of(world);
  out.clear();
  out.clearColor = Color::black();
  // Cameras from low to high depth; the first one's background is the clear colour.
  RecordScratch& scratch = world.module<RecordScratch>();
  detail::WorldContents& contents = scratch.contents;
  detail::CollectWorld(world, contents);
  std::vector<Camera*>& cams = contents.cameras;
  stableSortSmall(cams, [](Camera* a, Camera* b) { return a->depth < b->depth; });
  for (size_t i = 0; i < cams.size(); ++i) {
    if (i == 0 && cams[i]->clearBackground) out.clearColor = cams[i]->backgroundColor;
    cams[i]->record(out, w, h, i != 0, &contents.layers);
  }
  // Canvases, each batch on its own list, then merged by sorting order.
  std::vector<Batch>& batches = scratch.batches;
  scratch.used = 0;
  WalkVisitor v;
  v.beginBatch = [&](int b, int sorting) {
    if (batches.size() <= static_cast<size_t>(b)) batches.resize(static_cast<size_t>(b) + 1);
    for (; scratch.used <= static_cast<size_t>(b); ++scratch.used) {  // a batch of this frame starts empty
      Batch& fresh = batches[scratch.used];
      fresh.list.clear();
      fresh.clipOn = false;
    }
    batches[b].sortingOrder = sorting;
  };
  IntRect screenClip{0, 0, w, h};
  v.visit = [&](int b, const NodeState& n) {
    Batch& batch = batches[b];
    GraphicContext ctx;
    ctx.graphics = &g;
    ctx.out = &batch.list;
    ctx.screen = n.screenRect();
    ctx.canvasScale = n.canvasScale;
    ctx.scaleX = n.canvasScale * std::abs(n.toCanvas.sx);
    ctx.scaleY = n.canvasScale * std::abs(n.toCanvas.sy);
    ctx.alpha = n.alpha;
    ctx.angle = -n.angle;
    bool any = false;
    for (auto* gr : n.kinds->graphics)
      if (gr->enabled()) any = true;
    if (!any || n.alpha <= 0.002f) return;
    if (ctx.angle == 0) {
      if (n.clipped && !overlaps(ctx.screen, n.clip)) return;  // scrolled out of its viewport
      if (!overlaps(ctx.screen, screenClip) && !(ctx.screen.w == 0 && ctx.screen.h == 0)) return;
    }
    if (n.clipped && (!batch.clipOn || !(batch.clip == n.clip))) {
      batch.list.clip(n.clip);
      batch.clipOn = true;
      batch.clip = n.clip;
    } else if (!n.clipped && batch.clipOn) {
      batch.list.noClip();
      batch.clipOn = false;
    }
    for (auto* gr : n.kinds->graphics)
      if (gr->enabled()) gr->record(ctx);
  };
  WalkCanvases(world, w, h, v);
  std::vector<size_t>& order = scratch.order;
  order.resize(scratch.used);
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  stableSortSmall(order, [&](size_t a, size_t b) { return batches[a].sortingOrder < batches[b].sortingOrder; });
  for (size_t i : order) {
    Batch& b = batches[i];
    for (const DrawCmd& c : b.list.cmds) {
      if (c.kind == DrawCmd::Kind::Triangles) {
        out.triangles(c.quad.texture, b.list.vertices.data() + c.first, c.count);
      } else {
        out.cmds.push_back(c);
      }
    }
    if (b.clipOn) out.noClip();
  }
}

std::optional<eng::Image> CaptureScreen(World& world) {
  Graphics& g = Graphics::of(world);
  if (!g.renderer) return std::nullopt;
  int w = g.screenWidth, h = g.screenHeight;
  TextureId target = g.renderer->createTarget(w, h);
  if (!target) return std::nullopt;
  TextSystem::of(world).setRenderer(g.renderer);
  DrawList list;
  RecordScreen(world, list, w, h);
  TextureId before = g.renderer->target();
  g.renderer->setTarget(target);
  list.execute(*g.renderer);
  std::vector<IntRect> standIns;
  g.renderer->takeStandIns(standIns);  // the picture is taken as it is; the screen keeps its own
  auto img = g.renderer->readPixels({0, 0, w, h});
  g.renderer->setTarget(before);
  g.renderer->destroyTexture(target);
  return img;
}

std::optional<eng::Image> PresentedScreen(World& world) {
  Graphics& g = Graphics::of(world);
  if (!g.renderer || !g.renderer->keepsScreen() || g.previousEpoch == ~0ull) return CaptureScreen(world);
  TextureId before = g.renderer->target();
  g.renderer->setTarget(0);
  auto img = g.renderer->readPixels({0, 0, g.screenWidth, g.screenHeight});
  g.renderer->setTarget(before);
  return img;
}

namespace {
constexpr uint64_t kSettleFrames = 30;
}  // namespace

void InstallScreenDrawer(World& world) {
  // A background load decodes the next scene's pictures on workers, all asked for at once; each
  // task then makes one finished picture's texture (one copy) on the frame thread.
  world.scenes().addPollingPreparer([&world](const nlohmann::json& scene, std::vector<SceneManager::PollingTask>& tasks) {
    Graphics& g = Graphics::of(world);
    if (!g.renderer || !g.codec) return;
    for (auto& page : g.sprites.pagesNamedIn(scene)) {
      g.sprites.requestDecode(*page, *g.renderer, g.pictureLoader());
      tasks.push_back([&world, page](bool block) { return Graphics::of(world).finishDecode(*page, block); });
    }
  });
  world.scenes().sceneLoaded.connect([&world](const std::string&) {
    Graphics& g = Graphics::of(world);
    if (g.renderer) g.sprites.releaseUnused(*g.renderer);
    g.returnMemoryAt = static_cast<uint64_t>(world.time.frameCount) + kSettleFrames;
  });
  world.addFrameStep(FrameStep::Draw, [](World& w) {
    Graphics& g = Graphics::of(w);
    TextSystem& ts = TextSystem::of(w);
    g.drewThisFrame = false;
    if (!g.renderer) {
      LayoutNow(w);
      return;
    }
    ts.setRenderer(g.renderer);
    if (ts.refreshFetchedFonts()) g.forceRedraw = true;
    g.decodeQueued();
    // Pictures this frame needs for the first time decode on the workers, all at once; until they
    // are there the screen keeps its last frame (input waits with it), then the frame waits.
    g.beginDeferredDecodes();
    RecordScreen(w, g.current, g.screenWidth, g.screenHeight);
    auto missing = g.endDeferredDecodes();
    InputState& input = InputState::of(w);
    if (!missing.empty()) {
      double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
      if (!g.holding) g.holdStartedAt = now;
      // Nothing on the screen yet: nothing to keep showing, and this thread helps decode. A
      // picture whose file is still being fetched, or that decodes on a web page's workers,
      // cannot be waited for: held.
      if (Graphics::waitingElsewhere(missing) ||
          (g.framesDrawn > 0 && now >= g.holdAgainAt && now - g.holdStartedAt < g.pictureHoldSeconds)) {
        g.holding = true;
        input.held = true;
        ++g.framesHeld;
        ts.sweep();
        return;
      }
      // A hold that ran out (something asks for new pictures frame after frame): for a while
      // frames wait for theirs instead, so the screen keeps moving rather than freeze again.
      if (g.holding) g.holdAgainAt = now + 1.0;
      g.finishDecodes(missing);
      RecordScreen(w, g.current, g.screenWidth, g.screenHeight);
    }
    g.holding = false;
    input.held = false;
    Renderer& r = *g.renderer;
    const int sw = g.screenWidth, sh = g.screenHeight;
    // A screen that keeps its pixels repaints only where this frame's draws differ from the last
    // one's; a GPU's screen is drawn whole or not at all.
    bool whole = g.forceRedraw || !r.keepsScreen() || g.previousEpoch == ~0ull;
    std::vector<IntRect> areas;
    // A still screen costs one comparison of the two lists, not a search for changed areas.
    const bool still = g.standIns.empty() && g.previousEpoch == g.textureEpoch && g.current == g.previous;
    if (!whole && !still) {
      areas = detail::ChangedAreas(g.previous, g.current, sw, sh);
      areas.insert(areas.end(), g.standIns.begin(), g.standIns.end());
      areas = detail::MergeAreas(areas, sw, sh);
      // Mostly changed: one pass over the list is cheaper than one per area.
      if (detail::AreaOf(areas) * 10 > static_cast<long long>(sw) * sh * 6) whole = true;
    }
    bool same = whole ? (!g.forceRedraw && still) : areas.empty();
    // Once a new screen has settled, what the last one and the way in left freed goes back to
    // the system (a few ms): in a frame that shows nothing new, or after a while regardless.
    const auto frame = static_cast<uint64_t>(w.time.frameCount);
    if (g.returnMemoryAt && frame >= g.returnMemoryAt && (same || frame >= g.returnMemoryAt + 3 * kSettleFrames)) {
      ReturnFreedMemory();
      g.returnMemoryAt = 0;
    }
    if (same) {
      ++g.framesSkipped;
    } else {
      r.setTarget(0);
      if (whole) {
        g.current.execute(r);
        g.repainted.assign(1, IntRect{0, 0, sw, sh});
      } else {
        g.current.executeIn(r, areas);
        g.repainted = std::move(areas);
        ++g.framesPartial;
      }
      r.takeStandIns(g.standIns);
      std::swap(g.current, g.previous);
      g.previousEpoch = g.textureEpoch;
      g.forceRedraw = false;
      g.drewThisFrame = true;
      ++g.framesDrawn;
    }
    w.consumeChanged();
    ts.sweep();
  });
}

}  // namespace eng::ui
