// HTTP GET through the page's fetch(): the request runs in the browser, and isDone() asks the
// page whether its answer is in (polled once a frame, as the game does).
#include <emscripten.h>

#include <memory>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/platform/Http.hpp"
#include "engine/platform/WebAddress.hpp"

namespace eng {

namespace {

// Starts the request and returns its id at once; the answer lands later in the entry kept under
// that id. Ids start at 1, which leaves 0 free for requests that never reach the page. The timer
// is cleared only once everything has settled, so timeoutMs covers reading the body as well as
// waiting for the headers.
EM_JS(int, web_fetch_start, (const char* url, int timeoutMs), {
  var reqs = Module.vestoraRequests || (Module.vestoraRequests = {next: 1, all: {}});
  var id = reqs.next++;
  var r = {done: false, status: 0, text: "", error: ""};
  reqs.all[id] = r;
  var ctl = typeof AbortController !== "undefined" ? new AbortController() : null;
  var timer = setTimeout(function() { if (ctl) ctl.abort(); }, timeoutMs);
  fetch(UTF8ToString(url), {cache: "no-store", signal: ctl ? ctl.signal : undefined})
    .then(function(resp) {
      // fetch() also resolves for error statuses, so resp.ok decides: a 404 leaves status 404,
      // empty text and the error "HTTP 404", while a request that got no answer keeps status 0.
      r.status = resp.status;
      return resp.text().then(function(t) {
        if (resp.ok) r.text = t; else r.error = "HTTP " + resp.status;
      });
    })
    .catch(function(e) { r.error = (e && e.name === "AbortError") ? "timed out" : "no answer (" + e + ")"; })
    .finally(function() { clearTimeout(timer); r.done = true; });
  return id;
});

EM_JS(int, web_fetch_done, (int id), { var r = Module.vestoraRequests.all[id]; return r && r.done ? 1 : 0; });
EM_JS(int, web_fetch_status, (int id), { return Module.vestoraRequests.all[id].status; });
// Returns a heap copy the caller frees. Reading the error drops the entry, so status and text have
// to be taken before it.
EM_JS(char*, web_fetch_take, (int id, int which), {
  var r = Module.vestoraRequests.all[id];
  var s = which ? r.error : r.text;
  if (which) delete Module.vestoraRequests.all[id];  // the error is read last
  return stringToNewUTF8(s);
});

class FetchRequest final : public HttpRequest {
 public:
  FetchRequest(std::string url, int id, std::string failure)
      : url_(std::move(url)), id_(id), error_(std::move(failure)), done_(id_ == 0) {}
  // The first poll that finds the answer moves it into the mutable fields and logs it; until then
  // status(), text() and error() hold their starting values. done_ also keeps the page from being
  // asked again about an id whose entry is gone.
  bool isDone() const override {
    if (!done_ && web_fetch_done(id_)) {
      status_ = web_fetch_status(id_);
      char* t = web_fetch_take(id_, 0);
      text_ = t;
      free(t);
      char* e = web_fetch_take(id_, 1);
      error_ = e;
      free(e);
      if (!error_.empty()) text_.clear();
      done_ = true;
      if (error_.empty()) log::info("http", "GET ", url_, ": ", status_);
      else log::info("http", "GET ", printableAddress(url_), " failed: ", error_);
    }
    return done_;
  }
  bool succeeded() const override { return done_ && error_.empty(); }
  int status() const override { return status_; }
  const std::string& text() const override { return text_; }
  const std::string& error() const override { return error_; }
  const std::string& url() const override { return url_; }

 private:
  std::string url_;
  int id_;
  mutable int status_ = 0;
  mutable std::string text_;
  mutable std::string error_;
  mutable bool done_;
};

class FetchHttp final : public Http {
 public:
  explicit FetchHttp(bool offline) : offline_(offline) {}
  // A refused address still yields a request: id 0 makes it done from the start, with the reason
  // as its error, so callers can treat it like any other failure.
  HttpRequestRef get(const std::string& url) override {
    if (!isWebAddress(url)) return std::make_shared<FetchRequest>(url, 0, "not an http or https address");
    if (offline_) return std::make_shared<FetchRequest>(url, 0, "offline");
    return std::make_shared<FetchRequest>(url, web_fetch_start(url.c_str(), 10000), "");
  }

 private:
  bool offline_;
};

}  // namespace

std::unique_ptr<Http> createFetchHttp(bool offline) { return std::make_unique<FetchHttp>(offline); }

}  // namespace eng
