// The rectangle routine that every conversion between images and memory goes
// through.
#pragma once

#include "image/PixelDescription.h"

namespace nraster {

// One side of a rectangle conversion: the pixel description, the planes with
// their stride, and the rectangle's top-left pixel.
template <typename Plane>
struct RectangleSide {
  PixelDescription description;
  NUInt stride;
  Plane* const* planes;
  NUInt left;
  NUInt top;
};

using SourceRectangle = RectangleSide<const void>;
using DestinationRectangle = RectangleSide<void>;

inline SourceRectangle SourceRectangleOf(const NImage& image, NUInt left, NUInt top) {
  return {DescriptionOf(image), image.stride, image.planes, left, top};
}

inline DestinationRectangle DestinationRectangleOf(const NImage& image, NUInt left, NUInt top) {
  return {DescriptionOf(image), image.stride, image.planes, left, top};
}

// Converts width x height pixels of the source rectangle into the
// destination rectangle. Rectangles may start and end inside a byte: the
// destination bits around them keep their values. Source and destination may
// share memory. The rectangles are not tested against any size; rows
// converted before a failure stay written.
NResult ConvertRectangle(const DestinationRectangle& destination, const SourceRectangle& source,
                         NUInt width, NUInt height, NBool matchPalette);

}  // namespace nraster
