#pragma once
// Sprites by folder and name: "ui/buttons/pill" is the picture generated/sprites/ui/buttons/pill.png
// (or an entry of that folder's atlas). Metadata is read when a sprite is first named; pixels are
// decoded on first draw (or while a background scene load prepares) and released again when no
// loaded scene and no code holds the sprite any more.
//
// A folder's _sprites.json: {"<name>": {"w": W, "h": H, "pivot": [px, py], "ppu": 100, "border": [l, t, r, b]}}
// (pivot in pixels from the picture's top-left; missing entries: pivot at the centre, ppu 100, no border).
// An atlas folder's _atlas.json: {"pages": ["_atlas0.png"], "sprites": {"<name>": {"page": 0, "x", "y", "w", "h",
// "pivot": [px, py], "ppu": 100, "border": [...]}}}.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/platform/Image.hpp"
#include "engine/render/Renderer.hpp"

namespace eng {

class ImageCodec;
class PictureLoader;
struct PictureJob;

// One picture file: an atlas page or a sprite's own PNG.
struct TexturePage {
  std::filesystem::path file;
  TextureId texture = 0;
  int width = 0, height = 0;
  bool failed = false;  // decoding failed once: not tried again
  Image pixels;         // a picture made at run time: uploaded on first draw, then dropped
  std::shared_ptr<PictureJob> pending;  // decoding on a worker
};

struct SpriteAsset {
  std::string key;  // "folder/name"
  std::shared_ptr<TexturePage> page;
  IntRect rect;     // inside the page, top-left origin
  Vec2 pivot;       // pixels from the sprite's top-left
  float pixelsPerUnit = 100;
  float border[4] = {0, 0, 0, 0};  // left, top, right, bottom in pixels (9-slice)
};

// A handle to a sprite; empty means no sprite. Copies share the asset.
class Sprite {
 public:
  Sprite() = default;
  explicit Sprite(std::shared_ptr<const SpriteAsset> a) : asset_(std::move(a)) {}

  explicit operator bool() const { return asset_ != nullptr; }
  bool operator==(const Sprite& o) const { return asset_ == o.asset_; }
  const std::string& name() const;  // "folder/name", "" when empty
  int width() const { return asset_ ? asset_->rect.w : 0; }
  int height() const { return asset_ ? asset_->rect.h : 0; }
  Vec2 pivot() const { return asset_ ? asset_->pivot : Vec2{}; }
  float pixelsPerUnit() const { return asset_ ? asset_->pixelsPerUnit : 100.0f; }
  bool hasBorder() const;
  const SpriteAsset* asset() const { return asset_.get(); }

 private:
  std::shared_ptr<const SpriteAsset> asset_;
};

class SpriteLibrary {
 public:
  // Where folders are looked up (generated/sprites by default).
  std::filesystem::path root;

  // The sprite named "folder/name"; empty with `error` set when there is none.
  Sprite find(const std::string& key, std::string* error = nullptr);
  // A sprite of a picture made at run time (a decoded photo): pivot at the centre. Its texture
  // is freed with the unused ones once no handle holds the sprite any more.
  Sprite fromImage(const std::string& key, Image image, float pixelsPerUnit = 100);
  // Names of every sprite of a folder, sorted.
  std::vector<std::string> names(const std::string& folderName);
  // The picture's texture, decoding on first use; 0 when it cannot be decoded (logged once).
  TextureId texture(const Sprite& sprite, Renderer& renderer, ImageCodec& codec);
  bool decode(TexturePage& page, Renderer& renderer, ImageCodec& codec);
  // Starts decoding a page on the loader's workers (nothing when it has a texture or is on its way).
  void requestDecode(TexturePage& page, Renderer& renderer, PictureLoader& loader);
  // The page's texture from a finished worker decode (or a decode here when none was asked for);
  // false while the worker is still at it and `block` is off.
  bool finishDecode(TexturePage& page, Renderer& renderer, ImageCodec& codec, bool block);
  // Pages named by a scene file's sprites, for the background preparer.
  std::vector<std::shared_ptr<TexturePage>> pagesNamedIn(const Json& scene);
  // Frees the textures of pages no sprite handle outside the library uses.
  size_t releaseUnused(Renderer& renderer);
  size_t loadedPages() const;
  // Drops every texture (the renderer is going away); metadata stays.
  void forgetTextures();
  // Frees every texture.
  void releaseAll(Renderer& renderer);

 private:
  struct Folder {
    bool exists = false;
    bool atlas = false;
    Json meta;  // the folder's _sprites.json entries, when not an atlas
    std::vector<std::shared_ptr<TexturePage>> pages;
    std::map<std::string, std::shared_ptr<SpriteAsset>> sprites;
    std::string error;  // a broken metadata file
  };
  Folder& folder(const std::string& name);
  std::map<std::string, Folder> folders_;
  std::map<std::filesystem::path, std::shared_ptr<TexturePage>> pageByFile_;
  std::vector<std::shared_ptr<SpriteAsset>> runtime_;
};

// Scene files name sprites as "folder/name"; an unknown sprite is a load error.
template <>
struct FieldCodec<Sprite> {
  static void read(Sprite& v, const Json& j, LoadContext& ctx);
  static void remap(Sprite&, const RemapContext&) {}
};

}  // namespace eng
