#include "engine/platform/Gallery.hpp"

#include <vector>

namespace eng {

int Gallery::addListener(GalleryListener listener) {
  int id = nextId_++;
  listeners_.emplace(id, std::move(listener));
  return id;
}

void Gallery::removeListener(int id) { listeners_.erase(id); }

// Listeners may remove themselves while being told, so each event walks a copy.
void Gallery::fireSaved(const std::string& message) {
  std::vector<GalleryListener> copy;
  for (auto& [id, l] : listeners_) copy.push_back(l);
  for (auto& l : copy)
    if (l.saved) l.saved(message);
}

void Gallery::fireFailed(const std::string& error) {
  std::vector<GalleryListener> copy;
  for (auto& [id, l] : listeners_) copy.push_back(l);
  for (auto& l : copy)
    if (l.failed) l.failed(error);
}

}  // namespace eng
