/*
 * Hands a web address to xdg-open as a child process: open() filters the address, then the spawner
 * starts the program and keeps its pid for a later reap. True means only that the program started,
 * not that a page appeared.
 */
#include "engine/backends/desktop/XdgBrowser.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <memory>

#include "engine/core/Log.hpp"
#include "engine/platform/WebAddress.hpp"

extern char** environ;

namespace eng {
namespace {

// Children already started; collected without blocking so none stays a zombie.
struct Children {
  std::vector<pid_t> pids;
  void reap() {
    // waitpid gives 0 while a child still runs, so its pid stays; a collected child, or an error
    // such as ECHILD, drops it.
    std::erase_if(pids, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
  }
};

class XdgBrowser final : public Browser {
 public:
  explicit XdgBrowser(Spawner spawner) : spawner_(std::move(spawner)) {}

  bool open(const std::string& url) override {
    if (!isWebAddress(url)) {
      log::warn("browser", "refused to open '", printableAddress(url), "': only http and https addresses");
      return false;
    }
    if (!spawner_({"xdg-open", url})) {
      log::warn("browser", "could not start xdg-open for ", url);
      return false;
    }
    log::info("browser", "opened ", url);
    return true;
  }

 private:
  Spawner spawner_;
};

}  // namespace

Spawner posixSpawner() {
  // Shared because std::function copies its callable: every copy of the spawner then uses one pid
  // list.
  auto children = std::make_shared<Children>();
  return [children](const std::vector<std::string>& argv) {
    children->reap();
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // The error number is the return value; errno is not the place to look.
    int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
      log::warn("browser", "posix_spawnp ", argv[0], ": ", std::strerror(rc));
      return false;
    }
    children->pids.push_back(pid);
    return true;
  };
}

std::unique_ptr<Browser> createXdgBrowser(Spawner spawner) { return std::make_unique<XdgBrowser>(std::move(spawner)); }

}  // namespace eng
