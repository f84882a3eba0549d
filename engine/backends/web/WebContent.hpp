#pragma once
// The page's content as it arrives: the loader lists every picture, sound and font the server
// has (with a stand-in file of the right name, and for pictures their size, in the page's file
// system) and fetches each one the first time the game asks for it.
#include "engine/platform/ContentFiles.hpp"

namespace eng {

class WebContent final : public ContentFiles {
 public:
  bool ready(const std::filesystem::path& file) override;
  uint64_t arrivals() const override;
};

}  // namespace eng
