#pragma once
// The render module of a world: the renderer and codec the host gave, the game's screen size,
// the sprite library, and the draw list a frame is recorded into before it is drawn. A frame
// whose draw list equals the last one is not drawn again (a still screen costs almost nothing).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"

namespace eng {

class World;
class ImageCodec;
class PictureLoader;
class PictureWorkers;

// One recorded drawing command.
struct DrawCmd {
  enum class Kind : uint8_t { Quad, Clip, NoClip, Triangles };
  Kind kind = Kind::Quad;
  QuadDraw quad;      // Quad; Triangles use quad.texture
  IntRect clip;       // Clip
  uint32_t first = 0, count = 0;  // Triangles: range in DrawList::vertices
  bool operator==(const DrawCmd&) const = default;
};

struct DrawList {
  Color clearColor = Color::black();
  std::vector<DrawCmd> cmds;
  std::vector<Vertex> vertices;

  void clear() {
    cmds.clear();
    vertices.clear();
  }
  void quad(const QuadDraw& q) { cmds.push_back({DrawCmd::Kind::Quad, q, {}, 0, 0}); }
  void clip(const IntRect& r) { cmds.push_back({DrawCmd::Kind::Clip, {}, r, 0, 0}); }
  void noClip() { cmds.push_back({DrawCmd::Kind::NoClip, {}, {}, 0, 0}); }
  void triangles(TextureId tex, const Vertex* v, uint32_t n);
  bool operator==(const DrawList& o) const;
  // Plays the list into the renderer's current target (cleared first, where nothing opaque
  // covers it).
  void execute(Renderer& r) const;
  // Repaints only these areas of the current target from the list (a frame that changed a little).
  void executeIn(Renderer& r, const std::vector<IntRect>& areas) const;

 private:
  void play(Renderer& r, const IntRect& area, bool whole) const;
};

class Graphics {
 public:
  Renderer* renderer = nullptr;  // owned by the host; null draws nothing
  ImageCodec* codec = nullptr;
  int screenWidth = 540;  // the game's screen in pixels (the letterboxed area of a window)
  int screenHeight = 960;
  SpriteLibrary sprites;

  // Anything that changes what a texture id shows bumps this, so an equal draw list is redrawn.
  uint64_t textureEpoch = 0;
  bool forceRedraw = true;  // the window was exposed or resized

  // Frame statistics.
  uint64_t framesDrawn = 0;
  uint64_t framesSkipped = 0;
  uint64_t framesPartial = 0;  // drawn frames that repainted only what changed
  bool drewThisFrame = false;
  std::vector<IntRect> repainted;  // the last drawn frame's areas (the whole screen when drawn whole)
  // Areas drawn with a stand-in last frame (see Renderer::takeStandIns): repainted next frame.
  std::vector<IntRect> standIns;

  DrawList current, previous;
  uint64_t previousEpoch = ~0ull;

  // A frame whose pictures are still decoding on the workers is not shown: the screen keeps the
  // last frame (and input waits) for at most this long, then the frame waits for them. 0 waits
  // at once, on the workers and this thread together (headless runs: the same frames on every
  // machine).
  double pictureHoldSeconds = 0;
  bool holding = false;     // the screen shows an earlier frame than the world's
  double holdStartedAt = 0;  // seconds on the drawer's clock
  double holdAgainAt = 0;    // no frame is held before this (after a hold that ran out)
  uint64_t framesHeld = 0;  // frames not shown because a picture was not decoded yet
  // The frame from which freed memory is given back to the system (0: nothing to do).
  uint64_t returnMemoryAt = 0;
  // Workers the picture loader starts when first asked (0: a picture decodes on this thread
  // when a frame waits for it).
  int decodeThreads = 2;
  // With no workers (a browser page has none), the seconds of each frame this thread spends on
  // the queued pictures whose files are here (0: none until a frame waits for them).
  double frameDecodeSeconds = 0;
  // Decoders outside the program for a page without threads (null: none); they outlive this.
  PictureWorkers* pictureWorkers = nullptr;

  Graphics() = default;
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;
  ~Graphics();  // frees the sprites' textures (the renderer outlives the world)

  static Graphics& of(World& world);
  TextureId textureOf(const Sprite& sprite);
  // While the screen's frame is recorded, a picture not decoded yet is asked of the workers and
  // drawn as nothing (textureOf gives 0); the frame is then held or waits (see above).
  void beginDeferredDecodes();
  // The pages asked for and not ready; ends the deferral.
  std::vector<std::shared_ptr<TexturePage>> endDeferredDecodes();
  // A page's texture once its decode is done (counted as a change of what textures show); false
  // while a worker is still at it and `block` is off. Blocking, this thread decodes a page no
  // worker took yet.
  bool finishDecode(TexturePage& page, bool block);
  // Waits for those pages.
  void finishDecodes(const std::vector<std::shared_ptr<TexturePage>>& pages);
  // True when a page's file is still being fetched, or its picture is decoding outside the
  // program (a browser page's workers): nothing to wait for here.
  static bool waitingElsewhere(const std::vector<std::shared_ptr<TexturePage>>& pages);
  // The workers that decode a loading scene's pictures off the frame thread.
  PictureLoader& pictureLoader();
  // Once a frame: queued pictures decoded on this thread for frameDecodeSeconds.
  void decodeQueued();

 private:
  std::unique_ptr<PictureLoader> loader_;
  bool deferring_ = false;
  std::vector<std::shared_ptr<TexturePage>> missing_;
};

// The game's screen as code reads it.
namespace Screen {
int width();
int height();
}  // namespace Screen

// Resources by folder and name.
namespace Resources {
Sprite LoadSprite(const std::string& key);  // empty (and a log line) when unknown
// Every sprite of a folder, sorted by name.
std::vector<Sprite> LoadAllSprites(const std::string& folder);
}  // namespace Resources

}  // namespace eng
