/*
 * Formats log lines, prints them to stderr and passes them to registered sinks, with one mutex
 * guarding the sinks and the echo setting.
 */
#include "engine/core/Log.hpp"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

namespace eng::log {
namespace {
std::mutex g_mutex;  // lines may come from worker threads (http, checkpoints)
std::map<int, Sink> g_sinks;
int g_nextId = 1;
bool g_echoInfo = true;
}  // namespace

void write(Level level, std::string_view module, std::string_view message) {
  std::string line;
  line.reserve(module.size() + message.size() + 10);
  line.append(module);
  line.append(": ");
  if (level == Level::Warn) line.append("warning: ");
  if (level == Level::Error) line.append("error: ");
  line.append(message);
  // The lock is held while sinks run and is not recursive, so a sink must not log or add or remove
  // sinks.
  std::lock_guard lock(g_mutex);
  if (level != Level::Info || g_echoInfo) std::fprintf(stderr, "%s\n", line.c_str());
  // Sinks also get info lines when their echo to stderr is off.
  for (auto& [id, sink] : g_sinks) sink(level, line);
}

int addSink(Sink sink) {
  std::lock_guard lock(g_mutex);
  // Ids start at 1 and are not reused after removal.
  int id = g_nextId++;
  g_sinks.emplace(id, std::move(sink));
  return id;
}

void removeSink(int id) {
  std::lock_guard lock(g_mutex);
  g_sinks.erase(id);
}

void setEchoInfo(bool on) {
  std::lock_guard lock(g_mutex);
  g_echoInfo = on;
}

bool echoInfo() {
  std::lock_guard lock(g_mutex);
  return g_echoInfo;
}

void detail_abort() { std::abort(); }

}  // namespace eng::log
