/*
 * Keeps the game's values in a SQLite file and covers the gap until the browser has stored that
 * file. Setters write to the file object and note the change in changed_; Save() saves the file,
 * moves the notes into unsynced_ and writes those as a journal with a rising sequence number, then
 * asks for a write-back. The next start replays whatever journal is left. The sequence number
 * tells which saves a finished write-back covers.
 */
#include "engine/backends/web/WebStore.hpp"

#include <emscripten.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"

namespace eng {

namespace {

using Json = nlohmann::json;

// Writes the journal (the changes IndexedDB may not hold yet) under `key`, then asks for the
// file system's write-back; the journal goes once a write-back that began after it finished.
// 1 when the journal was written.
EM_JS(int, web_journal_write, (const char* key, const char* json, double seq), {
  var k = UTF8ToString(key);
  var ok = 1;
  try {
    localStorage.setItem(k, JSON.stringify({seq: seq, changes: JSON.parse(UTF8ToString(json))}));
  } catch (e) {
    ok = 0;
  }
  var s = Module.vestoraSync || (Module.vestoraSync = {running: false, wanted: 0, done: 0});
  s.wanted = Math.max(s.wanted, seq);
  var run = function() {
    // One write-back runs at a time; a save made meanwhile just raises wanted, and the run() at
    // the end of the callback picks it up.
    if (s.running || s.done >= s.wanted) return;
    s.running = true;
    // Fixed before the write-back starts, since later saves may miss it. If save 4 comes while 3
    // is being written, done becomes 3, the journal with seq 4 stays, and a second round for 4
    // removes it.
    var upTo = s.wanted;
    FS.syncfs(false, function(err) {
      s.running = false;
      if (err) {
        console.warn("store: the page's storage refused the write-back: " + err);
        setTimeout(run, 1000);  // the journal keeps the changes meanwhile
        return;
      }
      s.done = Math.max(s.done, upTo);
      try {
        var j = JSON.parse(localStorage.getItem(k) || "null");
        if (j && j.seq <= s.done) localStorage.removeItem(k);
      } catch (e) {}
      if (Module.vestoraSynced) Module.vestoraSynced(s.done);
      run();
    });
  };
  run();
  return ok;
});

EM_JS(double, web_synced_seq, (), { return Module.vestoraSync ? Module.vestoraSync.done : 0; });

EM_JS(char*, web_journal_read, (const char* key), {
  var v = null;
  try { v = localStorage.getItem(UTF8ToString(key)); } catch (e) {}
  return v ? stringToNewUTF8(v) : 0;
});

// The kind travels with each value because JSON alone loses it: a float 2.0 goes through the
// page's JSON.parse and JSON.stringify and comes back as 2, which Replay() has to restore as a
// float.
Json ToJson(const std::map<std::string, StoreValue>& changes) {
  Json out = Json::array();
  for (const auto& [key, value] : changes) {
    switch (static_cast<ValueKind>(value.index())) {
      case ValueKind::Int: out.push_back({key, "int", std::get<int32_t>(value)}); break;
      case ValueKind::Float: out.push_back({key, "float", std::get<float>(value)}); break;
      case ValueKind::Text: out.push_back({key, "text", std::get<std::string>(value)}); break;
    }
  }
  return out;
}

}  // namespace

WebStore::WebStore(const std::filesystem::path& file) {
  SqliteStore::Options options;
  options.wal = false;
  file_ = std::make_unique<SqliteStore>(file, options);
  journalKey_ = "vestora-journal:" + file.string();
  Replay();
}

WebStore::~WebStore() { Save(); }

// Changes a closed page saved but IndexedDB never received: newer than the file's, so they win.
void WebStore::Replay() {
  char* text = web_journal_read(journalKey_.c_str());
  if (!text) return;
  // With exceptions turned off, broken text gives a discarded value that is not an object, so it
  // ends in the warning below.
  Json doc = Json::parse(text, nullptr, false);
  free(text);
  const Json* changes = doc.is_object() ? &doc["changes"] : nullptr;
  if (!changes || !changes->is_array()) {
    log::warn("store", "the page's journal of unsaved changes is unreadable; the file's values stand");
    return;
  }
  size_t n = 0;
  for (const Json& c : *changes) {
    if (!c.is_array() || c.size() != 3 || !c[0].is_string() || !c[1].is_string()) continue;
    const std::string& key = c[0].get_ref<const std::string&>();
    const std::string& kind = c[1].get_ref<const std::string&>();
    const Json& v = c[2];
    if (kind == "int" && v.is_number_integer() && v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX)
      SetInt(key, v.get<int32_t>());
    else if (kind == "float" && v.is_number())
      SetFloat(key, v.get<float>());
    else if (kind == "text" && v.is_string())
      SetString(key, v.get<std::string>());
    else
      continue;
    ++n;
  }
  // The setters above refilled changed_, so the Save() below puts the values in the file and
  // writes a new journal over the old one.
  if (n == 0) return;
  log::info("store", n, " changes the page saved before it closed were taken back from its journal");
  Save();
}

void WebStore::SetInt(const std::string& key, int32_t value) {
  file_->SetInt(key, value);
  changed_[key] = value;
}
void WebStore::SetFloat(const std::string& key, float value) {
  file_->SetFloat(key, value);
  changed_[key] = value;
}
void WebStore::SetString(const std::string& key, const std::string& value) {
  file_->SetString(key, value);
  changed_[key] = value;
}

bool WebStore::Save() {
  if (changed_.empty()) return file_->Save();
  if (!file_->Save()) return false;  // the changes stay for the next Save, in both places
  // Earlier changes are dropped only when the newest save is covered; otherwise they stay in the
  // map, because the next journal replaces the previous one whole.
  if (web_synced_seq() >= lastSeq_) unsynced_.clear();  // all of them are in IndexedDB now
  for (auto& [k, v] : changed_) unsynced_[k] = std::move(v);
  changed_.clear();
  lastSeq_ += 1;
  // A refused journal does not fail the save: the file is already saved and the write-back is
  // asked for all the same.
  if (!web_journal_write(journalKey_.c_str(), ToJson(unsynced_).dump().c_str(), lastSeq_))
    log::warn("store", "the page's local storage refused the journal: this save is kept once IndexedDB has it");
  return true;
}

}  // namespace eng
