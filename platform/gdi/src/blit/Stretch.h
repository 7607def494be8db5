// Scaled copies: destination pixel d takes source pixel
// floor(d * sourceSize / destSize) on each axis, counted from the corners of
// the two rectangles. StretchBlt and TransparentBlt both draw through here.
#pragma once

#include <optional>

#include "draw/DrawTarget.h"

namespace platform::gdi {

struct StretchRequest {
  Box dest;
  Box source;
  RasterOp op;
  // Source pixels of this colour are left out.
  std::optional<Rgb> key;
};

// Draws the request into the target's clip; rectangles are not empty.
void Stretch(const DrawTarget& target, const Surface& source, const ValueMap& map,
             const StretchRequest& request);

}  // namespace platform::gdi
