// The source side of a copy between contexts: its bitmap and how its pixel
// values become the destination's.
#pragma once

#include <memory>
#include <optional>

#include "draw/DrawTarget.h"

namespace platform::gdi {

struct BlitSource {
  std::shared_ptr<DeviceContext> context;
  std::shared_ptr<Bitmap> bitmap;
  // Where the context's (0, 0) lies in the bitmap.
  POINT origin;
};

// Nothing with ERROR_INVALID_HANDLE for a handle that is no context, and with
// ERROR_NOT_SUPPORTED for the screen's context.
std::optional<BlitSource> SourceOf(HDC dc);

// Monochrome bitmaps meet colour ones through the contexts' colours: a
// monochrome source draws 0 bits in the destination's text colour and 1 bits
// in its background colour; a monochrome destination gets 1 where a colour
// source has the source context's background colour.
ValueMap MapBetween(const BlitSource& source, const DrawTarget& dest);

}  // namespace platform::gdi
