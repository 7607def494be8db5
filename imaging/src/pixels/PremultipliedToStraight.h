// Premultiplied 8-bit colour to straight alpha, gray or RGB on both sides:
// every colour sample divided by its pixel's alpha, through a table of the
// general path's own results for each pair of sample and alpha, so that the
// bytes are the general path's without its clamps and divisions per pixel.
#pragma once

#include "pixels/FastConverters.h"
#include "pixels/PixelConversion.h"

namespace nraster {

// The converter for the two sides, or NULL where they are not 8-bit
// premultiplied and straight forms of the same colour space. It takes the
// arguments of the fast converters and ignores the palettes.
NPixelFastConverter FindPremultipliedToStraight(const NPixelConversionSide& dst,
                                                const NPixelConversionSide& src);

}  // namespace nraster
