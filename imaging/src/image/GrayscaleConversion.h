// Reading an image row by row as 8-bit gray, for the image writers that
// store gray pixels whatever the image holds.
#pragma once

#include "rasterlib/ImageLayout.h"
#include "pixels/PixelConversion.h"

namespace nraster {

// A conversion of the image's rows, top to bottom, into NPF_GRAY8 with the
// default range: every NPixelConversionRun writes the next row into the one
// row that arDstRow points at. The caller frees it with NPixelConversionFree.
NResult NImageCreateGrayscaleConversion(HNImage hImage, void* const* arDstRow,
                                        NPixelConversion** ppConversion);

}  // namespace nraster
