// Creating an image from a rectangle of pixels in any format.
#pragma once

#include <optional>

#include "image/ImageConstruct.h"
#include "image/RectangleConversion.h"

namespace nraster {

// A new owning image of the given description and geometry with the source
// rectangle of srcWidth x srcHeight pixels converted into it at (left, top).
// The new image derives its palette from the source when it is given none,
// and the palette set-up decides how indices pass unless matchPalette says.
NResult ImportImage(const PixelDescription& description, const ImageGeometry& geometry, NUInt left,
                    NUInt top, const SourceRectangle& source, NUInt srcWidth, NUInt srcHeight,
                    HNImage* pHImage, std::optional<NBool> matchPalette = std::nullopt);

}  // namespace nraster
