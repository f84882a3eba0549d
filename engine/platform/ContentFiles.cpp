/*
 * Keeps one process-wide pointer without owning it; release and acquire let a reading thread see
 * the object fully set up.
 */
#include "engine/platform/ContentFiles.hpp"

#include <atomic>

namespace eng {

namespace {
std::atomic<ContentFiles*> remote{nullptr};
}  // namespace

ContentFiles* RemoteContent() { return remote.load(std::memory_order_acquire); }
void SetRemoteContent(ContentFiles* files) { remote.store(files, std::memory_order_release); }

}  // namespace eng
