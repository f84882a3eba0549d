/*
 * Finishes requests from a table filled by respond() and fail(), at once or, while holding_ is
 * set, at release() in request order. The table is read on finishing, so an answer set after a
 * held get() still counts.
 */
#include "engine/backends/headless/FakeHttp.hpp"

#include "engine/platform/internal/HttpResult.hpp"

namespace eng {

HttpRequestRef FakeHttp::get(const std::string& url) {
  requested_.push_back(url);
  auto result = std::make_shared<http_internal::Result>(url);
  if (holding_) pending_.push_back(result);
  else answer(*result);
  return result;
}

void FakeHttp::respond(const std::string& url, std::string body, int status) {
  // From 400 up the request fails but keeps its body: 404 gives the error "HTTP 404", 399 none.
  answers_[url] = Answer{status < 400, status, std::move(body), status < 400 ? "" : "HTTP " + std::to_string(status)};
}

void FakeHttp::fail(const std::string& url, std::string error) { answers_[url] = Answer{false, 0, {}, std::move(error)}; }

void FakeHttp::release() {
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& r : pending) answer(*r);
}

void FakeHttp::answer(http_internal::Result& result) const {
  auto it = answers_.find(result.url());
  if (it == answers_.end()) {
    result.finish(false, 0, {}, "no answer for this address");
    return;
  }
  const Answer& a = it->second;
  result.finish(a.ok, a.status, a.body, a.error);
}

}  // namespace eng
