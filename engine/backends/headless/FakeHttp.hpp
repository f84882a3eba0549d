#pragma once
// HTTP for tests: answers come from a table, requests are recorded, and completion can be
// held back to test a routine that keeps polling.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Http.hpp"

namespace eng {

namespace http_internal {
class Result;
}

class FakeHttp final : public Http {
 public:
  HttpRequestRef get(const std::string& url) override;

  void respond(const std::string& url, std::string body, int status = 200);
  void fail(const std::string& url, std::string error = "unreachable");
  // While held, requests stay pending until release(); unknown addresses fail.
  void hold(bool on) { holding_ = on; }
  void release();

  const std::vector<std::string>& requested() const { return requested_; }

 private:
  struct Answer {
    bool ok;
    int status;
    std::string body;
    std::string error;
  };
  void answer(http_internal::Result& result) const;

  std::map<std::string, Answer> answers_;
  std::vector<std::string> requested_;
  std::vector<std::shared_ptr<http_internal::Result>> pending_;
  bool holding_ = false;
};

}  // namespace eng
