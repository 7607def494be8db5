// The one constructor that every image creation ends in.
#pragma once

#include "image/PixelDescription.h"

namespace nraster {

struct ImageGeometry {
  NUInt width;
  NUInt height;
  // 0 pads rows to a multiple of 4 bytes.
  NUInt stride;
  float horzResolution;
  float vertResolution;
};

// Creates an image of the given description and geometry. Without planes the
// image allocates its own (not cleared); with planes it takes the first
// plane-count pointers and owns them when ownsPixels is set. paletteSource
// describes where pixels of the image will come from (pixel format 0 when
// from nowhere): an indexed image given no palette derives one from it, and
// *pMatchPalette (when not NULL) receives the match-palette flag to convert
// those pixels with. On failure *pHImage, when not NULL, is set to NULL.
NResult NImageConstruct(const PixelDescription& description, const ImageGeometry& geometry,
                        void* const* planes, NBool ownsPixels,
                        const PixelDescription& paletteSource, NBool* pMatchPalette,
                        HNImage* pHImage);

}  // namespace nraster
