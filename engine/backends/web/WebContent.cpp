#include "engine/backends/web/WebContent.hpp"

#include <emscripten.h>

namespace eng {

namespace {

// The loader's table (page/loader.js): 1 when the file is here, failed for good, or not one
// it serves; 0 while it is on its way (the first ask starts the fetch).
EM_JS(int, web_content_ready, (const char* path), {
  var c = Module.vestoraContent;
  return c ? c.ready(UTF8ToString(path)) : 1;
});
EM_JS(double, web_content_arrivals, (), {
  var c = Module.vestoraContent;
  return c ? c.arrivals : 0;
});

}  // namespace

bool WebContent::ready(const std::filesystem::path& file) { return web_content_ready(file.c_str()) != 0; }
uint64_t WebContent::arrivals() const { return static_cast<uint64_t>(web_content_arrivals()); }

}  // namespace eng
