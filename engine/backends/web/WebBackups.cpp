// Backups on a browser page: a download of the export, and the page's file picker for a
// restore (its answer comes back through vestora_backup_picked on a later frame).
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
  if (Module.vestoraDeliver) { Module.vestoraDeliver(blob, n); return; }
  var url = URL.createObjectURL(blob);
  var a = document.createElement("a");
  a.href = url;
  a.download = n;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
});

// The picker opens within the player's tap (browsers allow it for a few seconds after one).
EM_JS(void, web_pick_text, (int id), {
  var answer = function(text) {
    var p = text == null ? 0 : stringToNewUTF8(text);
    Module._vestora_backup_picked(id, p);
    if (p) _free(p);
  };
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
    waiting()[id] = std::move(done);
    web_pick_text(id);
  }
  void restart() override { web_restart(); }

  static std::map<int, std::function<void(std::optional<std::string>)>>& waiting() {
    static std::map<int, std::function<void(std::optional<std::string>)>> w;
    return w;
  }

 private:
  int next_ = 1;
};

}  // namespace

std::unique_ptr<Backups> createWebBackups() { return std::make_unique<WebBackups>(); }

}  // namespace eng

extern "C" EMSCRIPTEN_KEEPALIVE void vestora_backup_picked(int id, const char* text) {
  auto& waiting = eng::WebBackups::waiting();
  auto it = waiting.find(id);
  if (it == waiting.end()) return;
  auto done = std::move(it->second);
  waiting.erase(it);
  if (done) done(text ? std::optional<std::string>(text) : std::nullopt);
}
