/*
 * Runs the HTTP client against a small server on this machine and checks how each request ends. A
 * get returns at once with a request object, which is polled until it is done and then holds the
 * status, text and error. The cases cover success, error pages, a dead address, a timeout, offline
 * mode and a client destroyed during a transfer.
 */
#include "engine/backends/desktop/CurlHttp.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/LoopbackServer.hpp"

namespace {

// Polls as a routine would, once a "frame", for at most ten seconds.
bool waitDone(const eng::HttpRequest& r) {
  // 1000 sleeps of 10 ms make the ten seconds. A request that is still running then gives false,
  // so a hang fails the test and does not block it.
  for (int i = 0; i < 1000 && !r.isDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return r.isDone();
}

TEST(CurlHttp, BodyArrivesAsTextAndFailuresGiveAnEmptyBody) {
  test::LoopbackServer server({{"/flag", "keloNo"}, {"/flag2", "keloNo\n"}});
  auto http = eng::createCurlHttp();

  struct Case {
    std::string url;
    bool ok;
    int status;
    std::string text;
  } cases[] = {
      {server.url("/flag"), true, 200, "keloNo"},
      {server.url("/flag2"), true, 200, "keloNo\n"},
      {server.url("/status/500"), false, 500, ""},  // an error page is a failure
      {server.url("/nothing"), false, 404, ""},
      {test::LoopbackServer::deadUrl(), false, 0, ""},
      {"ftp://127.0.0.1/flag", false, 0, ""},
  };
  // All at once: the requests overlap as the start-up attempts do.
  std::vector<eng::HttpRequestRef> requests;
  for (const auto& c : cases) requests.push_back(http->get(c.url));
  for (size_t i = 0; i < requests.size(); ++i) {
    SCOPED_TRACE(cases[i].url);
    ASSERT_TRUE(waitDone(*requests[i]));
    EXPECT_EQ(requests[i]->succeeded(), cases[i].ok);
    EXPECT_EQ(requests[i]->status(), cases[i].status);
    EXPECT_EQ(requests[i]->text(), cases[i].text);
    // The error text must be empty exactly when the request succeeded.
    EXPECT_EQ(requests[i]->error().empty(), cases[i].ok);
  }
}

TEST(CurlHttp, ASilentServerTimesOut) {
  test::LoopbackServer server(std::map<std::string, std::string>{});
  eng::CurlHttpOptions options;
  options.timeoutMs = 300;
  auto http = eng::createCurlHttp(options);
  auto start = std::chrono::steady_clock::now();
  auto r = http->get(server.url("/hang"));
  EXPECT_FALSE(r->isDone());
  ASSERT_TRUE(waitDone(*r));
  EXPECT_FALSE(r->succeeded());
  EXPECT_EQ(r->text(), "");
  // Five seconds is well above the 300 ms limit but below the ten of waitDone, so a slow finish
  // cannot pass as a timeout.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(CurlHttp, OfflineAndShutdownNeverLeaveARequestPending) {
  test::LoopbackServer server(std::map<std::string, std::string>{{"/flag", "yes"}});
  eng::CurlHttpOptions offline;
  offline.offline = true;
  // The client is a temporary and is gone after this line, while the request lives on. The error
  // "offline" shows that the request was refused and not merely ended by that.
  auto r = eng::createCurlHttp(offline)->get(server.url("/flag"));
  EXPECT_TRUE(r->isDone());
  EXPECT_EQ(r->error(), "offline");

  // Declared outside the block so that it outlives the client.
  eng::HttpRequestRef pending;
  {
    auto http = eng::createCurlHttp();
    pending = http->get(server.url("/hang"));
  }  // destroying the client ends its transfers
  EXPECT_TRUE(pending->isDone());
  EXPECT_FALSE(pending->succeeded());
}

}  // namespace
