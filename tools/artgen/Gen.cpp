/*
 * Turns queued drawing jobs into PNG files, thumbnail atlases and JSON descriptions. Worker
 * threads take jobs from a shared counter; each job draws its layers, trims and writes them, then
 * builds its thumbnails from the same layers. Workers share sprites_, thumbs_ and errors_ under
 * mu_. The output folders must be emptied before the workers start, and the atlases are packed
 * only after they have joined, when thumbs_ can be read without the lock. Failed jobs are counted
 * rather than stopping the run.
 */
#include "Gen.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <iostream>
#include <set>
#include <thread>

namespace fs = std::filesystem;

namespace art {

namespace {

// Smallest box holding every pixel that is not fully transparent.
struct Trim {
  // x1 and y1 are one past the last pixel, so x1 - x0 is the width, and x1 <= x0 means an empty
  // box.
  int x0, y0, x1, y1;
};
// The box around the pixels of at least `minAlpha`.
Trim alphaBox(cairo_surface_t* s, uint32_t minAlpha = 1) {
  // Cairo requires a flush before the pixels are read directly.
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  const unsigned char* d = cairo_image_surface_get_data(s);
  // Starts inside out, so a picture without matching pixels comes back with x1 = 0 <= x0 = w.
  Trim t{w, h, 0, 0};
  for (int yy = 0; yy < h; ++yy) {
    // The stride counts bytes, hence the cast after the offset. An ARGB32 pixel is one native
    // 32-bit word with alpha in its top byte.
    const uint32_t* row = reinterpret_cast<const uint32_t*>(d + yy * stride);
    int first = -1, last = -1;
    for (int xx = 0; xx < w; ++xx)
      if ((row[xx] >> 24) >= minAlpha) {
        first = xx;
        break;
      }
    if (first < 0) continue;
    // Must find a pixel, because the one at first already passed the test. A row filled from 3 to
    // 7 gives first 3, last 7 and x1 = 8.
    for (int xx = w - 1; xx >= first; --xx)
      if ((row[xx] >> 24) >= minAlpha) {
        last = xx;
        break;
      }
    t.x0 = std::min(t.x0, first);
    t.x1 = std::max(t.x1, last + 1);
    t.y0 = std::min(t.y0, yy);
    t.y1 = yy + 1;
  }
  return t;
}

// Share of the square that the box around the picture's (at least half) opaque pixels covers.
double opaqueShare(cairo_surface_t* s) {
  const Trim t = alphaBox(s, 128);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  // An 80 x 40 box in a 160 x 160 square gives 3200 / 25600 = 0.125; an empty picture gives 0.
  return t.x1 > t.x0 ? double(t.x1 - t.x0) * (t.y1 - t.y0) / (double(w) * h) : 0.0;
}

// Returns a new surface that the caller must destroy; s is left as it was.
cairo_surface_t* crop(cairo_surface_t* s, int x0, int y0, int w, int h) {
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(out);
  cairo_set_source_surface(cr, s, -x0, -y0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  return out;
}

void writePng(cairo_surface_t* s, const fs::path& p) {
  if (cairo_surface_write_to_png(s, p.c_str()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + p.string());
}

} // namespace

// Layers come first because the thumbnails look up their boxes by layer index. An exception
// abandons the rest of the job and is counted in run.
void Gen::render(const Job& j) {
  std::vector<Box> boxes;
  for (const Layer& l : j.layers) {
    // Trimmed layers get a margin around the frame so buns, wings and tails may leave it.
    const int pad = l.trim ? kFramePad : 0;
    const int cw = l.w + 2 * pad, ch = l.h + 2 * pad;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cw, ch);
    cairo_t* cr = cairo_create(s);
    // Drawing code keeps using frame coordinates; the margin lies at negative ones and past l.w
    // and l.h.
    cairo_translate(cr, pad, pad);
    // An earlier thumbnail may have left the boost above 1.
    setLineBoost(1.0);
    try {
      l.draw(cr);
    } catch (const std::exception& e) {
      cairo_destroy(cr);
      cairo_surface_destroy(s);
      throw std::runtime_error(l.folder + "/" + l.name + ": " + e.what());
    }
    cairo_destroy(cr);
    Trim t = l.trim ? alphaBox(s) : Trim{0, 0, cw, ch};
    if (t.x1 <= t.x0) {
      cairo_surface_destroy(s);
      throw std::runtime_error(l.folder + "/" + l.name + ": nothing drawn");
    }
    if (l.trim) { // one pixel of air keeps filtering from clipping the outline
      t.x0 = std::max(0, t.x0 - 1), t.y0 = std::max(0, t.y0 - 1);
      t.x1 = std::min(cw, t.x1 + 1), t.y1 = std::min(ch, t.y1 + 1);
    }
    // Stored in frame coordinates, without the margin, since thumbnails are fitted in those.
    boxes.push_back({t.x0 - pad, t.y0 - pad, t.x1 - pad, t.y1 - pad});
    // Without trimming c is s itself, so the cleanup below destroys c only when the two differ.
    cairo_surface_t* c = l.trim ? crop(s, t.x0, t.y0, t.x1 - t.x0, t.y1 - t.y0) : s;
    fs::path dir = out_ / l.folder;
    fs::path file = dir / (l.name + ".png");
    writePng(c, file);
    for (auto& a : l.aliases) {
      fs::path af = dir / (a + ".png");
      std::error_code ec;
      // A hard link cannot replace an existing file, so the old alias goes first. If linking
      // fails, a copy is made.
      fs::remove(af, ec);
      fs::create_hard_link(file, af, ec);
      if (ec) fs::copy_file(file, af, fs::copy_options::overwrite_existing);
    }
    // The pivot moves from the frame into the trimmed picture: with ox 200, pad 50 and t.x0 90 it
    // is at x = 160.
    nlohmann::json e = {{"w", t.x1 - t.x0},
                        {"h", t.y1 - t.y0},
                        {"pivot", {l.ox + pad - t.x0, l.oy + pad - t.y0}},
                        {"ppu", 100}};
    if (!l.border.empty()) e["border"] = l.border;
    {
      // The PNG is already written, so the lock covers only the map and encoding runs in parallel.
      std::lock_guard lk(mu_);
      sprites_[l.folder][l.name] = e;
      for (auto& a : l.aliases) sprites_[l.folder][a] = e;
    }
    if (c != s) cairo_surface_destroy(c);
    cairo_surface_destroy(s);
  }
  for (const Thumb& th : j.thumbs) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kThumb, kThumb);
    cairo_t* cr = cairo_create(s);
    setThumbPass(true);
    if (th.custom) {
      setLineBoost(1.0);
      th.custom(cr);
    } else {
      // Starts inside out so that the first min and max take over a layer's box as it is.
      Box b{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
      auto drawLayers = [&](cairo_t* c) {
        for (int i : th.layers) {
          // Save and restore keep one layer's transform or clip from reaching the next. Negative
          // entries pick extras: -1 is extra[0], -2 is extra[1].
          cairo_save(c);
          if (i < 0) th.extra.at(size_t(-i - 1))(c);
          else j.layers.at(size_t(i)).draw(c);
          cairo_restore(c);
        }
      };
      if (th.oneSide) {
        // Measure the half left of the centre line on its own: one earring, not the span of the pair.
        const int cw = kFrameW + 2 * kFramePad, ch = kFrameH + 2 * kFramePad;
        cairo_surface_t* half = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cw, ch);
        cairo_t* hc = cairo_create(half);
        cairo_translate(hc, kFramePad, kFramePad);
        // The clip ends exactly at x = kCx, from -kFramePad plus a width of kFramePad + kCx.
        cairo_rectangle(hc, -kFramePad, -kFramePad, kFramePad + kCx, ch);
        cairo_clip(hc);
        drawLayers(hc);
        cairo_destroy(hc);
        Trim t = alphaBox(half);
        cairo_surface_destroy(half);
        if (t.x1 > t.x0) b = {t.x0 - kFramePad - 1, t.y0 - kFramePad - 1, t.x1 - kFramePad + 1, t.y1 - kFramePad + 1};
      }
      // Also the fallback for oneSide when nothing was drawn left of the centre line.
      if (b.empty())
        for (int i : th.layers) {
          if (i < 0) continue; // an extra drawing, not a layer
          const Box& lb = boxes.at(size_t(i));
          b = {std::min(b.x0, lb.x0), std::min(b.y0, lb.y0), std::max(b.x1, lb.x1), std::max(b.y1, lb.y1)};
        }
      double bw = b.x1 - b.x0, bh = b.y1 - b.y0;
      // The longest side fills th.fit of the square, and minBox limits how far a small drawing is
      // enlarged: fit 0.9 on 160 pixels with a 100 x 60 box and minBox 120 gives 144 / 120 = 1.2.
      double k = th.fit * kThumb / std::max({bw, bh, th.minBox});
      // Cairo applies the last transform first: the box centre moves to the origin, is scaled,
      // then lands in the middle of the square.
      cairo_translate(cr, kThumb / 2.0, kThumb / 2.0);
      cairo_scale(cr, k, k);
      cairo_translate(cr, -(b.x0 + bw / 2), -(b.y0 + bh / 2));
      if (th.oneSide) {
        cairo_rectangle(cr, b.x0, b.y0, bw, bh);
        cairo_clip(cr);
      }
      setLineBoost(std::clamp(1.5 / (5 * k), 1.0, 2.6));
      drawLayers(cr);
    }
    setThumbPass(false);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const double share = opaqueShare(s);
    std::lock_guard lk(mu_);
    // Face parts keep their size on the face (a mouth is small); accessories must fill their square.
    if (share < kMinThumbShare && !th.custom && th.folder.rfind("item_list/acc", 0) == 0) {
      std::cerr << "artgen: " << th.folder << "/" << th.name << ": the thumbnail's drawing spans only " << int(share * 100 + 0.5)
                << "% of its square (at least " << int(kMinThumbShare * 100) << "% reads at list size)\n";
      ++errors_;
    }
    // thumbs_ owns the surface until run packs it. A second thumbnail of the same name replaces
    // the first, which is freed here.
    auto& slot = thumbs_[th.folder][th.name];
    if (slot) cairo_surface_destroy(slot);
    slot = s;
  }
}

int Gen::run(int threads) {
  std::set<std::string> folders;
  // A set, because jobs can share a folder and it must be emptied once, before anything is written
  // to it.
  for (auto& j : jobs_) {
    for (auto& l : j.layers) folders.insert(l.folder);
    for (auto& t : j.thumbs) folders.insert(t.folder);
  }
  for (auto& f : folders) { // start each owned folder empty so removed items leave nothing behind
    std::error_code ec;
    fs::remove_all(out_ / f, ec);
    fs::create_directories(out_ / f);
  }
  std::atomic<size_t> next{0};
  auto work = [&] {
    // The atomic increment hands each job to exactly one worker.
    for (size_t i; (i = next++) < jobs_.size();) {
      try {
        render(jobs_[i]);
      } catch (const std::exception& e) {
        std::lock_guard lk(mu_);
        std::cerr << "artgen: " << e.what() << "\n";
        ++errors_;
      }
    }
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < std::max(1, threads); ++t) pool.emplace_back(work);
  for (auto& t : pool) t.join();

  // Thumbnails: one atlas per folder, pages of at most 8 x 8 squares (1280 pixels): a list
  // decodes the pages its visible rows use, not a 14 MiB page for a screenful of buttons.
  std::vector<std::function<void()>> pages;
  std::vector<cairo_surface_t*> pageSurfaces;
  for (auto& [folder, imgs] : thumbs_) {
    nlohmann::json atlas = {{"pages", nlohmann::json::array()}, {"sprites", nlohmann::json::object()}};
    const int cols = 8, perPage = 64;
    size_t n = imgs.size(), idx = 0;
    cairo_surface_t* page = nullptr;
    cairo_t* pc = nullptr;
    for (auto& [name, img] : imgs) {
      size_t p = idx / perPage, local = idx % perPage;
      if (local == 0) {
        if (pc) cairo_destroy(pc);
        size_t left = std::min<size_t>(perPage, n - idx);
        // Both sizes shrink to fit the last page: with 70 thumbnails the second page holds 6, so
        // it gets (6 + 7) / 8 = 1 row and 6 columns.
        int rows = int((left + cols - 1) / cols), c = int(std::min<size_t>(left, cols));
        page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, c * kThumb, rows * kThumb);
        pc = cairo_create(page);
        cairo_set_operator(pc, CAIRO_OPERATOR_SOURCE);
        std::string file = "_atlas" + std::to_string(p) + ".png";
        atlas["pages"].push_back(file);
        fs::path path = out_ / folder / file;
        pageSurfaces.push_back(page);
        // Writing is only queued here; pageSurfaces keeps the page alive until the writers have
        // joined.
        pages.push_back([page, path] { writePng(page, path); });
      }
      int x = int(local % cols) * kThumb, yy = int(local / cols) * kThumb;
      cairo_set_source_surface(pc, img, x, yy);
      cairo_rectangle(pc, x, yy, kThumb, kThumb); // SOURCE paints only this square
      cairo_fill(pc);
      atlas["sprites"][name] = {{"page", p}, {"x", x}, {"y", yy}, {"w", kThumb}, {"h", kThumb},
                                {"pivot", {kThumb / 2, kThumb / 2}}, {"ppu", 100}};
      cairo_surface_destroy(img);
      ++idx;
    }
    if (pc) cairo_destroy(pc);
    std::ofstream(out_ / folder / "_atlas.json") << atlas.dump(1) << "\n";
  }
  // The surfaces were destroyed while packing, so the map holds dead pointers until this.
  thumbs_.clear();
  next = 0;
  auto writePages = [&] {
    for (size_t i; (i = next++) < pages.size();) pages[i]();
  };
  // Joined threads must leave the pool, since joining them again would throw.
  pool.clear();
  for (int t = 0; t < std::max(1, threads); ++t) pool.emplace_back(writePages);
  for (auto& t : pool) t.join();
  for (auto* s : pageSurfaces) cairo_surface_destroy(s);

  for (auto& [folder, m] : sprites_) std::ofstream(out_ / folder / "_sprites.json") << m.dump(1) << "\n";
  return errors_;
}

} // namespace art
