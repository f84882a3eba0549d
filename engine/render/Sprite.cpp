/*
 * Finds sprites by "folder/name" and turns the pages they lie on into renderer textures when these
 * are first needed. folder() reads a folder's metadata once and caches the outcome, and find()
 * takes assets from it or builds them from single PNG files. texture() and finishDecode() both
 * lead to decode(), which leaves a page with a texture, marked as failed, or unsettled while its
 * file is on its way. Pages live in three separate places: an atlas folder's list, the map by
 * file, and the run-time sprites. Code that releases or counts textures must visit all three.
 */
#include "engine/render/Sprite.hpp"

#include <algorithm>
#include <fstream>
#include <set>

#include "engine/content/SceneFile.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/ContentFiles.hpp"
#include "engine/platform/ImageCodec.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/internal/PictureLoader.hpp"

namespace eng {

namespace {

// Sprite::name() returns a reference, so an empty sprite needs a string that outlives the call.
const std::string kEmpty;

// Width and height from a PNG's header, without decoding it.
bool pngSize(const std::filesystem::path& file, int& w, int& h) {
  std::ifstream in(file, std::ios::binary);
  // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type, then
  // width and height at 4 each.
  unsigned char b[24];
  if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return false;
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(sig, sig + 8, b) || std::string(reinterpret_cast<char*>(b + 12), 4) != "IHDR") return false;
  // The bytes are big-endian: 0, 0, 2, 28 give 2 * 256 + 28 = 540. A value with its top bit set
  // turns negative and is refused below.
  w = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
  h = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
  return w > 0 && h > 0;
}

// "ui/buttons" or "ui/buttons/pill": plain relative names only.
bool safeName(const std::string& s) {
  if (s.empty() || s.front() == '/' || s.back() == '/' || s.find('\\') != std::string::npos) return false;
  size_t start = 0;
  while (start <= s.size()) {
    size_t end = s.find('/', start);
    std::string part = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // "a//b" yields an empty part and is refused, as is "ui/../x", so a name cannot step up to a
    // parent folder.
    if (part.empty() || part == "." || part == "..") return false;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return true;
}

float num(const Json& j, const char* key, float def) {
  // A missing key or a value of another type gives the default instead of an exception.
  auto it = j.find(key);
  return (it != j.end() && it->is_number()) ? it->get<float>() : def;
}

void readCommon(SpriteAsset& a, const Json& e) {
  a.pixelsPerUnit = num(e, "ppu", 100.0f);
  if (a.pixelsPerUnit <= 0) a.pixelsPerUnit = 100;
  // The rect must be filled in before this call, because the default pivot is its centre: a 200 by
  // 80 sprite gets (100, 40). Only an array of exactly two numbers replaces it.
  a.pivot = {a.rect.w * 0.5f, a.rect.h * 0.5f};
  if (auto p = e.find("pivot"); p != e.end() && p->is_array() && p->size() == 2 && (*p)[0].is_number() && (*p)[1].is_number())
    a.pivot = {(*p)[0].get<float>(), (*p)[1].get<float>()};
  if (auto b = e.find("border"); b != e.end() && b->is_array() && b->size() == 4)
    for (int i = 0; i < 4; ++i) a.border[i] = (*b)[i].is_number() ? std::max(0.0f, (*b)[i].get<float>()) : 0.0f;
}

}  // namespace

const std::string& Sprite::name() const { return asset_ ? asset_->key : kEmpty; }
bool Sprite::hasBorder() const {
  return asset_ && (asset_->border[0] > 0 || asset_->border[1] > 0 || asset_->border[2] > 0 || asset_->border[3] > 0);
}

SpriteLibrary::Folder& SpriteLibrary::folder(const std::string& name) {
  auto it = folders_.find(name);
  if (it != folders_.end()) return it->second;
  // The entry is stored before the disk is looked at, so a missing folder is remembered too. One
  // created later is not noticed.
  Folder& f = folders_[name];
  std::filesystem::path dir = root / name;
  std::error_code ec;
  f.exists = safeName(name) && std::filesystem::is_directory(dir, ec);
  if (!f.exists) return f;
  std::filesystem::path atlas = dir / "_atlas.json";
  try {
    if (std::filesystem::exists(atlas, ec)) {
      // Set before the file is read, so a folder with a broken atlas still counts as an atlas and
      // find() does not turn to loose PNG files there.
      f.atlas = true;
      Json doc = ReadJsonFile(atlas.string(), name + "/_atlas.json");
      const Json& pages = doc.value("pages", Json::array());
      for (auto& p : pages) {
        if (!p.is_string() || !safeName(p.get<std::string>())) throw SceneError(name + "/_atlas.json: a page must be a file name");
        auto page = std::make_shared<TexturePage>();
        page->file = dir / p.get<std::string>();
        f.pages.push_back(page);
      }
      const Json& sprites = doc.value("sprites", Json::object());
      for (auto& [sname, e] : sprites.items()) {
        int pageIndex = e.value("page", 0);
        // Pages are read before sprites so that this check has the full count: with two pages,
        // index 2 is refused.
        if (pageIndex < 0 || pageIndex >= static_cast<int>(f.pages.size()))
          throw SceneError(name + "/_atlas.json: sprite '" + sname + "' names page " + std::to_string(pageIndex) + " of " +
                           std::to_string(f.pages.size()));
        auto a = std::make_shared<SpriteAsset>();
        a->key = name + "/" + sname;
        a->page = f.pages[pageIndex];
        a->rect = {e.value("x", 0), e.value("y", 0), e.value("w", 0), e.value("h", 0)};
        if (a->rect.w <= 0 || a->rect.h <= 0) throw SceneError(name + "/_atlas.json: sprite '" + sname + "' has no size");
        readCommon(*a, e);
        // The map's reference is the one releaseUnused() expects: a use count of 1 means nobody
        // else holds the sprite.
        f.sprites[sname] = a;
      }
    } else if (std::filesystem::exists(dir / "_sprites.json", ec)) {
      f.meta = ReadJsonFile((dir / "_sprites.json").string(), name + "/_sprites.json");
      if (!f.meta.is_object()) throw SceneError(name + "/_sprites.json: must hold an object of sprites");
    }
  } catch (const SceneError& e) {
    // The folder stays usable with whatever was read before the error. As the entry is cached, the
    // message is logged once, not at every lookup.
    f.error = e.what();
    log::error("sprites", f.error);
  } catch (const Json::exception& e) {
    f.error = name + ": bad sprite metadata: " + e.what();
    log::error("sprites", f.error);
  }
  return f;
}

Sprite SpriteLibrary::find(const std::string& key, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return Sprite();
  };
  auto slash = key.rfind('/');
  // The last slash splits the key: "ui/buttons/pill" is sprite "pill" in folder "ui/buttons".
  if (slash == std::string::npos || !safeName(key)) return fail("not a sprite name: '" + key + "' (expected folder/name)");
  std::string folderName = key.substr(0, slash), name = key.substr(slash + 1);
  Folder& f = folder(folderName);
  if (!f.exists) return fail("no sprite folder '" + folderName + "' for sprite '" + key + "'");
  // A sprite that was built before is handed out again, so equal keys share one asset and one
  // page.
  if (auto it = f.sprites.find(name); it != f.sprites.end()) return Sprite(it->second);
  if (f.atlas) return fail("no sprite '" + key + "' in its folder's atlas");
  std::filesystem::path file = root / folderName / (name + ".png");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return fail("no sprite '" + key + "' (" + file.string() + ")");
  auto a = std::make_shared<SpriteAsset>();
  a->key = key;
  // Indexing inserts a null entry for a new file. It has to be filled at once, since
  // releaseUnused() and the other walks dereference every entry. A page may already be here
  // without its sprite when an earlier call failed at the size check.
  auto page = pageByFile_[file];
  if (!page) {
    page = std::make_shared<TexturePage>();
    page->file = file;
    pageByFile_[file] = page;
  }
  a->page = page;
  Json e = f.meta.is_object() ? f.meta.value(name, Json::object()) : Json::object();
  int w = e.value("w", 0), h = e.value("h", 0);
  // A size in the metadata saves opening the picture. If either number is missing or not positive,
  // both come from the PNG header.
  if (w <= 0 || h <= 0) {
    if (!pngSize(file, w, h)) return fail("sprite '" + key + "' is not a PNG picture");
  }
  a->rect = {0, 0, w, h};
  readCommon(*a, e);
  // Cached only on success, so a name that failed is tried again at the next call.
  f.sprites[name] = a;
  return Sprite(a);
}

std::vector<std::string> SpriteLibrary::names(const std::string& folderName) {
  // The set sorts the names and merges sprites already built with the same files found on disk.
  std::set<std::string> out;
  Folder& f = folder(folderName);
  if (!f.exists) return {};
  for (auto& [n, a] : f.sprites) out.insert(n);
  if (!f.atlas) {
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(root / folderName, ec)) {
      auto p = entry.path();
      // Files starting with an underscore are left out of the listing.
      if (p.extension() == ".png" && p.stem().string().front() != '_') out.insert(p.stem().string());
    }
  }
  return {out.begin(), out.end()};
}

Sprite SpriteLibrary::fromImage(const std::string& key, Image image, float pixelsPerUnit) {
  if (!image.valid()) return Sprite();
  auto page = std::make_shared<TexturePage>();
  // The size is copied before the image is moved away, and the rect and pivot below read it from
  // the page.
  page->width = image.width;
  page->height = image.height;
  page->pixels = std::move(image);
  auto a = std::make_shared<SpriteAsset>();
  a->key = key;
  a->page = page;
  a->rect = {0, 0, page->width, page->height};
  a->pivot = {page->width * 0.5f, page->height * 0.5f};
  a->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  // Held here and not in a folder, so find() does not see it by its key. This reference keeps the
  // page reachable until releaseUnused() can destroy its texture.
  runtime_.push_back(a);
  return Sprite(a);
}

namespace {

// Gives false when the renderer returns no texture, as its default does for decoded pictures, and
// decode() then tries its next way.
bool takePicture(TexturePage& page, Renderer& renderer, DecodedPicture&& picture) {
  page.width = picture.width;
  page.height = picture.height;
  page.texture = renderer.createTexture(std::move(picture));
  return page.texture != 0;
}

}  // namespace

bool SpriteLibrary::decode(TexturePage& page, Renderer& renderer, ImageCodec& codec) {
  if (page.texture) return true;
  if (page.failed) return false;
  // The pixels are dropped after this single attempt, whether or not it worked, so a run-time page
  // is uploaded at most once.
  if (page.file.empty()) {  // made at run time: its pixels are all there is
    if (page.pixels.valid()) page.texture = renderer.createTexture(page.pixels);
    page.pixels = Image{};
    if (!page.texture) page.failed = true;
    return page.texture != 0;
  }
  // Asked for on a worker already: wait for it rather than decode twice. A file still on its
  // way from a web page's server is no failure: it is drawn once it is here.
  if (page.pending ? !FinishPictureJob(*page.pending) : !ContentReady(page.file)) return false;
  std::string error;
  // Moving the job out clears page.pending whatever the outcome. A job that brought no usable
  // picture falls through to reading the file here.
  if (auto job = std::move(page.pending); job && job->result && takePicture(page, renderer, std::move(*job->result))) return true;
  // One read, then the renderer's own decoder into its pixel layout; a renderer without one
  // (tests' recorders) goes through the codec's RGBA picture.
  std::vector<uint8_t> bytes;
  // The steps share `error`, so the log line carries the last reason written.
  if (readWholeFile(page.file, bytes, &error)) {
    if (auto picture = renderer.decodePicture(bytes, &error); picture && takePicture(page, renderer, std::move(*picture)))
      return true;
    if (auto img = codec.decode(bytes, &error); img && img->valid()) {
      page.texture = renderer.createTexture(*img);
      page.width = img->width;
      page.height = img->height;
      if (page.texture) return true;
      error = "the renderer could not hold it";
    }
  }
  // Later calls then give no texture at once, without reading the file or logging again.
  page.failed = true;
  log::error("sprites", "cannot decode ", page.file.string(), ": ", error);
  return false;
}

void SpriteLibrary::requestDecode(TexturePage& page, Renderer& renderer, PictureLoader& loader) {
  // Keeps a page from being submitted twice. The page must have a file: run-time pages have none,
  // and Graphics::textureOf() filters them out before calling.
  if (page.texture || page.failed || page.pending) return;
  page.pending = loader.submit(page.file, renderer);
}

bool SpriteLibrary::finishDecode(TexturePage& page, Renderer& renderer, ImageCodec& codec, bool block) {
  if (page.texture || page.failed) return true;
  // With `block` off, only a running job is left alone. A page without a job is decoded right
  // here, on the calling thread.
  if (!block && page.pending && !page.pending->done) return false;
  decode(page, renderer, codec);  // waits for a worker's decode still under way
  return page.texture || page.failed;  // not yet when its file is still being fetched
}

TextureId SpriteLibrary::texture(const Sprite& sprite, Renderer& renderer, ImageCodec& codec) {
  const SpriteAsset* a = sprite.asset();
  if (!a || !a->page) return 0;
  TexturePage& page = *a->page;
  if (!page.texture && !page.failed) decode(page, renderer, codec);
  return page.texture;
}

std::vector<std::shared_ptr<TexturePage>> SpriteLibrary::pagesNamedIn(const Json& scene) {
  std::vector<std::shared_ptr<TexturePage>> out;
  std::set<const TexturePage*> seen;
  // An explicit stack of pointers into `scene` replaces recursion, so deep nesting does not use up
  // the call stack.
  std::vector<const Json*> stack{&scene};
  while (!stack.empty()) {
    const Json* j = stack.back();
    stack.pop_back();
    if (j->is_object() || j->is_array()) {
      for (auto& v : *j) stack.push_back(&v);
    } else if (j->is_string()) {
      const std::string& s = j->get_ref<const std::string&>();
      auto slash = s.rfind('/');
      // Any string with a slash may be a sprite name, wherever it stands in the scene. Overlong
      // ones and those that cannot be names are dropped before the disk is touched.
      if (slash == std::string::npos || s.size() > 200 || !safeName(s)) continue;
      // Strings that merely look like names usually end here, and since folder() remembers misses,
      // repeats cost one lookup.
      if (!folder(s.substr(0, slash)).exists) continue;
      Sprite sp = find(s);
      // Two sprites on the same atlas page add that page once.
      if (sp && sp.asset()->page && seen.insert(sp.asset()->page.get()).second) out.push_back(sp.asset()->page);
    }
  }
  return out;
}

size_t SpriteLibrary::releaseUnused(Renderer& renderer) {
  std::set<const TexturePage*> used;
  // The folder's map holds one reference, so a count above 1 means a Sprite is held somewhere. One
  // such sprite keeps its whole atlas page, neighbours included.
  for (auto& [n, f] : folders_)
    for (auto& [sn, a] : f.sprites)
      if (a.use_count() > 1 && a->page) used.insert(a->page.get());
  size_t freed = 0;
  // Only the texture goes: the page and its assets stay, so a later use decodes the file again. A
  // job still running is left for a later call to drop.
  auto release = [&](TexturePage& p) {
    if (used.count(&p)) return;
    if (p.texture) {
      renderer.destroyTexture(p.texture);
      p.texture = 0;
      ++freed;
    }
    // A decode asked for by a screen that has gone: its pixels wait for nobody.
    if (p.pending && p.pending->done) p.pending.reset();
  };
  for (auto& [n, f] : folders_)
    for (auto& p : f.pages) release(*p);
  for (auto& [file, p] : pageByFile_) release(*p);
  // Run-time sprites nobody holds any more go for good.
  for (auto it = runtime_.begin(); it != runtime_.end();) {
    // A count of 1 is this list's own reference. The texture must be destroyed before the erase,
    // which may free the page holding its id.
    if (it->use_count() == 1) {
      release(*(*it)->page);
      it = runtime_.erase(it);
    } else {
      ++it;
    }
  }
  return freed;
}

size_t SpriteLibrary::loadedPages() const {
  // Each comparison adds 0 or 1. No page sits in two of the three places, so none is counted
  // twice.
  size_t n = 0;
  for (auto& [n2, f] : folders_)
    for (auto& p : f.pages) n += p->texture != 0;
  for (auto& [file, p] : pageByFile_) n += p->texture != 0;
  for (auto& a : runtime_) n += a->page->texture != 0;
  return n;
}

void SpriteLibrary::releaseAll(Renderer& renderer) {
  auto release = [&](TexturePage& p) {
    if (p.texture) renderer.destroyTexture(p.texture);
    // Zeroing the id keeps a second call from destroying the same texture again.
    p.texture = 0;
  };
  for (auto& [n, f] : folders_)
    for (auto& p : f.pages) release(*p);
  for (auto& [file, p] : pageByFile_) release(*p);
  for (auto& a : runtime_) release(*a->page);
}

void SpriteLibrary::forgetTextures() {
  // Unlike releaseAll(), this makes no renderer call and merely drops the ids. Pages with a file
  // decode again when next drawn.
  for (auto& [n, f] : folders_)
    for (auto& p : f.pages) p->texture = 0;
  for (auto& [file, p] : pageByFile_) p->texture = 0;
  for (auto& a : runtime_) a->page->texture = 0;
}

void FieldCodec<Sprite>::read(Sprite& v, const Json& j, LoadContext&) {
  // Null and "" both mean no sprite and are not errors.
  if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
    v = Sprite();
    return;
  }
  if (!j.is_string()) throw SceneError("expected a sprite name such as \"ui/buttons/pill\"");
  std::string error;
  // The lookup uses the current world, not the load context. An unknown name stops the load with
  // an exception, where Resources::LoadSprite() logs it and returns an empty sprite.
  v = Graphics::of(World::current()).sprites.find(j.get<std::string>(), &error);
  if (!v) throw SceneError(error);
}

}  // namespace eng
