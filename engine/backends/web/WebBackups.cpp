// Backups on a browser page: a download of the export, and the page's file picker for a
// restore (its answer waits in the page until a frame takes it).
#include <emscripten.h>

#include <map>
#include <memory>

#include "engine/core/Log.hpp"
#include "engine/platform/Backups.hpp"

namespace eng {

namespace {

EM_JS(void, web_offer_text, (const char* name, const char* text), {
  var blob = new Blob([UTF8ToString(text)], {type: "application/json"});
  var n = UTF8ToString(name);
  Module.vestoraDeliver(blob, n);  // the page's share sheet or download (page/loader.js)
});

// The picker opens within the player's tap (browsers allow it for a few seconds after one). Its
// answer waits in the page until the next frame takes it (web_take_picked).
EM_JS(void, web_pick_text, (int id), {
  var answers = Module.vestoraPicked || (Module.vestoraPicked = []);
  var answer = function(text) { answers.push({id: id, text: text == null ? null : String(text)}); };
  if (Module.vestoraPick) { Module.vestoraPick(answer); return; }
  var input = document.createElement("input");
  input.type = "file";
  input.accept = ".json,application/json";
  var done = false;
  input.onchange = function() {
    done = true;
    var f = input.files && input.files[0];
    if (!f || f.size > 64 * 1024 * 1024) { answer(null); return; }
    f.text().then(answer, function() { answer(null); });
  };
  // No change event when the player closes the picker: the page's focus coming back says so.
  window.addEventListener("focus", function() {
    setTimeout(function() { if (!done) { done = true; answer(null); } }, 1000);
  }, {once: true});
  input.click();
});

// The oldest answer that arrived: its id (0 for none), and its text through `text` (null when the
// player chose no file; the caller frees it).
EM_JS(int, web_take_picked, (char** text), {
  var answers = Module.vestoraPicked;
  if (!answers || !answers.length) return 0;
  var a = answers.shift();
  HEAPU32[text >> 2] = a.text == null ? 0 : stringToNewUTF8(a.text);
  return a.id;
});

EM_JS(void, web_restart, (), {
  var go = function() { if (Module.vestoraRestart) Module.vestoraRestart(); else location.reload(); };
  var s = Module.vestoraSync;
  if (!s || s.done >= s.wanted) { go(); return; }
  var prev = Module.vestoraSynced;
  Module.vestoraSynced = function(n) { if (prev) prev(n); if (n >= s.wanted) go(); };
  setTimeout(go, 5000);  // the journal keeps the restore should the write-back be slow
});

class WebBackups final : public Backups {
 public:
  void offer(const std::string& fileName, const std::string& text) override {
    web_offer_text(fileName.c_str(), text.c_str());
    log::info("backup", "offered ", fileName, " as a download");
  }
  void pick(std::function<void(std::optional<std::string>)> done) override {
    int id = next_++;
    waiting_[id] = std::move(done);
    web_pick_text(id);
  }
  void restart() override { web_restart(); }
  void update() override {
    char* text = nullptr;
    while (int id = web_take_picked(&text)) {
      std::optional<std::string> picked;
      if (text) picked = std::string(text);
      free(text);
      text = nullptr;
      auto it = waiting_.find(id);
      if (it == waiting_.end()) continue;
      auto done = std::move(it->second);
      waiting_.erase(it);
      if (done) done(std::move(picked));
    }
  }

 private:
  int next_ = 1;
  std::map<int, std::function<void(std::optional<std::string>)>> waiting_;
};

}  // namespace

std::unique_ptr<Backups> createWebBackups() { return std::make_unique<WebBackups>(); }

}  // namespace eng
