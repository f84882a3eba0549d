#pragma once
// Content files a host may have to fetch before they can be read: a web page's pictures,
// sounds and fonts come from its server as they are needed. The desktop and the tests have
// every file at hand and install nothing here (every file is ready).
#include <cstdint>
#include <filesystem>

namespace eng {

class ContentFiles {
 public:
  virtual ~ContentFiles() = default;
  // True when `file` can be read now. Otherwise the host starts fetching it (once) and a later
  // call turns true when it has arrived, or when its fetch failed for good (the read then
  // fails as a missing file's would). Files the host does not serve are always ready.
  virtual bool ready(const std::filesystem::path& file) = 0;
  // Counts finished fetches, so a waiter knows when to look again.
  virtual uint64_t arrivals() const = 0;
};

// The process's fetched content, or null where every file is at hand.
ContentFiles* RemoteContent();
void SetRemoteContent(ContentFiles* files);

// True when the file can be read now (always, without fetched content).
inline bool ContentReady(const std::filesystem::path& file) {
  ContentFiles* remote = RemoteContent();
  return !remote || remote->ready(file);
}

}  // namespace eng
