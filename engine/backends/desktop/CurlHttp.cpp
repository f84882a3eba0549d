/*
 * Turns each GET into a shared result that the caller keeps and the worker thread completes.
 * Accepted requests go into a queue under the mutex, and a wakeup makes the worker take them,
 * attach them to the multi handle and drive them until curl reports them done. Only the queue and
 * the stop flag are shared under that mutex; the transfers themselves belong to the worker alone.
 * Refused and offline requests are finished on the calling thread and never reach the queue.
 */
#include "engine/backends/desktop/CurlHttp.hpp"

#include <curl/curl.h>

#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/platform/WebAddress.hpp"
#include "engine/platform/internal/HttpResult.hpp"

namespace eng {
namespace {

using http_internal::Result;

// Owned by the worker from start() until its result is finished; curl holds raw pointers to it
// meanwhile, so it must stay at one address.
struct Transfer {
  std::shared_ptr<Result> result;
  CURL* easy = nullptr;
  std::string body;
  size_t limit = 0;
  bool tooBig = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  // Checked before appending, so the body never grows past the limit: with 1048576 allowed, a body
  // of exactly that size passes and one more byte ends the transfer.
  if (t->body.size() + n > t->limit) {
    t->tooBig = true;
    return 0;  // makes curl stop with a write error
  }
  t->body.append(data, n);
  return n;
}

class CurlHttp final : public Http {
 public:
  explicit CurlHttp(const CurlHttpOptions& options) : options_(options) {
    // Global setup must run once per process and before other curl calls, however many clients are
    // created.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    // Started last, because run() uses the multi handle straight away.
    worker_ = std::thread([this] { run(); });
  }

  ~CurlHttp() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    // Cuts short a poll that could otherwise hold the join for up to a second. The multi handle
    // may be freed only after the join, since the worker uses it until it returns.
    curl_multi_wakeup(multi_);
    worker_.join();
    curl_multi_cleanup(multi_);
  }

  HttpRequestRef get(const std::string& url) override {
    auto result = std::make_shared<Result>(url);
    if (!isWebAddress(url)) {
      log::warn("http", "refused '", printableAddress(url), "': not an http or https address");
      result->finish(false, 0, {}, "not an http or https address");
      return result;
    }
    if (options_.offline) {
      log::info("http", "GET ", url, ": offline");
      result->finish(false, 0, {}, "offline");
      return result;
    }
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(result);
    }
    curl_multi_wakeup(multi_);
    return result;
  }

 private:
  void run() {
    std::vector<Transfer*> active;
    for (;;) {
      std::vector<std::shared_ptr<Result>> incoming;
      {
        std::lock_guard lock(mutex_);
        if (stopping_) break;
        // Takes the whole queue in one swap, so the lock is not held during network work and get()
        // never waits for a transfer.
        incoming.swap(queue_);
      }
      for (auto& r : incoming) active.push_back(start(std::move(r)));

      int running = 0;
      curl_multi_perform(multi_, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        // The result code is passed by value because msg becomes invalid once finish() removes the
        // handle from the multi.
        finish(*t, msg->data.result);
        std::erase(active, t);
        delete t;
      }
      // Sleeps until a socket is ready, a wakeup arrives or a second passes. A wakeup sent before
      // the poll begins is remembered, so a request queued just after the swap is still picked up
      // promptly.
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    // Leaving: whatever is still under way completes as a failure so no poller waits forever.
    for (Transfer* t : active) {
      curl_multi_remove_handle(multi_, t->easy);
      curl_easy_cleanup(t->easy);
      t->result->finish(false, 0, {}, "cancelled");
      delete t;
    }
    // Requests queued after the last swap never became transfers, so they are completed here from
    // the queue itself.
    std::lock_guard lock(mutex_);
    for (auto& r : queue_) r->finish(false, 0, {}, "cancelled");
    queue_.clear();
  }

  Transfer* start(std::shared_ptr<Result> result) {
    auto* t = new Transfer;
    t->result = std::move(result);
    t->limit = options_.maxBodyBytes;
    t->easy = curl_easy_init();
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, t->result->url().c_str());
    // Lets the completion loop get back from curl's handle to this transfer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, t);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t);
    // Keeps curl from using signals for timeouts, which would be unsafe in a program with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, options_.timeoutMs);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "vestora");
    // This machine's own addresses never go through a proxy from the environment.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_multi_add_handle(multi_, e);
    return t;
  }

  // Ends one transfer: reads the status while the handle still exists, releases the handle, then
  // completes the result. The caller deletes the Transfer afterwards.
  void finish(Transfer& t, CURLcode code) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(multi_, t.easy);
    curl_easy_cleanup(t.easy);
    const std::string& url = t.result->url();
    // Tested before the curl code, since an oversized body also arrives as a write error and would
    // otherwise be reported with that vaguer text.
    if (t.tooBig) {
      log::warn("http", "GET ", url, " failed: answer larger than ", options_.maxBodyBytes, " bytes");
      t.result->finish(false, static_cast<int>(status), {}, "answer too large");
    } else if (code != CURLE_OK) {
      std::string why = curl_easy_strerror(code);
      log::warn("http", "GET ", url, " failed: ", why);
      t.result->finish(false, static_cast<int>(status), {}, why);
    } else if (status >= 400) {
      log::warn("http", "GET ", url, " failed: HTTP ", status);
      t.result->finish(false, static_cast<int>(status), {}, "HTTP " + std::to_string(status));
    } else {
      log::info("http", "GET ", url, ": ", status, ", ", t.body.size(), " bytes");
      t.result->finish(true, static_cast<int>(status), std::move(t.body), {});
    }
  }

  CurlHttpOptions options_;
  CURLM* multi_ = nullptr;
  std::thread worker_;
  std::mutex mutex_;
  bool stopping_ = false;
  std::vector<std::shared_ptr<Result>> queue_;
};

}  // namespace

std::unique_ptr<Http> createCurlHttp(const CurlHttpOptions& options) { return std::make_unique<CurlHttp>(options); }

}  // namespace eng
