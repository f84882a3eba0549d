#pragma once
// HTTP GET in the background. get() returns at once; a routine polls isDone() once a frame
// and then reads the body. A failed request (no network, timeout, an HTTP error status)
// completes with an empty body and says why in error().
#include <memory>
#include <string>

namespace eng {

class HttpRequest {
 public:
  virtual ~HttpRequest() = default;
  virtual bool isDone() const = 0;
  // The rest is meaningful once isDone() is true.
  virtual bool succeeded() const = 0;
  virtual int status() const = 0;                // HTTP status, 0 when none arrived
  virtual const std::string& text() const = 0;   // the body; empty after a failure
  virtual const std::string& error() const = 0;  // empty after success
  virtual const std::string& url() const = 0;
};
using HttpRequestRef = std::shared_ptr<const HttpRequest>;

class Http {
 public:
  virtual ~Http() = default;
  // Only http:// and https:// addresses are fetched; anything else completes as a failure.
  virtual HttpRequestRef get(const std::string& url) = 0;
};

}  // namespace eng
