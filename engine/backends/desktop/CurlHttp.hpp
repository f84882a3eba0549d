#pragma once
// HTTP GET with libcurl. One worker thread runs every transfer at once (curl's multi
// interface), so overlapping requests never wait for each other and a dead endpoint costs
// at most the timeout.
#include <cstddef>
#include <memory>

#include "engine/platform/Http.hpp"

namespace eng {

struct CurlHttpOptions {
  long timeoutMs = 5000;         // whole transfer
  long connectTimeoutMs = 3000;  // reaching the server
  size_t maxBodyBytes = 1 << 20; // larger answers fail instead of filling memory
  bool offline = false;          // --offline: every request fails at once
};

std::unique_ptr<Http> createCurlHttp(const CurlHttpOptions& options = {});

}  // namespace eng
