#pragma once
// Decoders outside this program (a browser page's workers, fed by the browser's own picture
// decoders): a picture handed to them decodes while frames go on, and comes back in the
// renderer's pixel layout. The desktop has threads of its own and installs none.
#include <cstdint>
#include <filesystem>

#include "engine/render/Renderer.hpp"

namespace eng {

class PictureWorkers {
 public:
  virtual ~PictureWorkers() = default;
  // True when these workers give pictures in `renderer`'s layout (else the loader decodes).
  virtual bool suits(const Renderer& renderer) const = 0;
  // Starts decoding the file (at hand: its fetch is over); a ticket, or 0 when it cannot be
  // taken (the caller decodes it itself).
  virtual uint32_t start(const std::filesystem::path& file) = 0;
  enum class State { Busy, Done, Failed };
  // Done moves the picture into `out`; Done and Failed end the ticket. A failure is not
  // explained here: the caller decodes the file itself and reports what its decoder says.
  virtual State take(uint32_t ticket, DecodedPicture& out) = 0;
  // The picture is no longer wanted (the ticket ends).
  virtual void cancel(uint32_t ticket) = 0;
};

}  // namespace eng
