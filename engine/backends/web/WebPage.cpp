#include "engine/backends/web/WebPage.hpp"

#include <emscripten.h>

#include "engine/core/Log.hpp"

namespace eng::web {

namespace {

EM_JS(void, web_offer_download, (const char* path), {
  var p = UTF8ToString(path);
  var bytes = FS.readFile(p);
  var name = p.substring(p.lastIndexOf("/") + 1);
  var type = name.toLowerCase().endsWith(".png") ? "image/png" : "image/jpeg";
  var blob = new Blob([bytes], {type: type});
  // The picture lives on in the player's downloads; the page's copy is let go.
  try { FS.unlink(p); } catch (e) {}
  Module.vestoraDeliver(blob, name);  // the page's share sheet or download (page/loader.js)
});

EM_JS(void, web_first_frame, (), {
  if (Module.vestoraFirstFrame) Module.vestoraFirstFrame();
});

EM_JS(void, web_game_over, (int status), {
  if (Module.vestoraGameOver) Module.vestoraGameOver(status);
});

}  // namespace

void OfferDownload(const std::filesystem::path& file) {
  log::info("gallery", "offered ", file.filename().string(), " as a download");
  web_offer_download(file.c_str());
}

void FirstFrame() { web_first_frame(); }

void GameOver(int status) { web_game_over(status); }

}  // namespace eng::web
