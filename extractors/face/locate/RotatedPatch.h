// Sampling a turned rectangle of an image into an upright patch.
#pragma once

#include "NDefs.h"
#include "NImage.h"

// Fills every pixel of pPatch (8 bits per pixel, W x H) from the rectangle of
// pImage (8 bits per pixel) of half sizes halfWidth x halfHeight centred on
// (cx, cy) and turned by angle degrees (clockwise as displayed): patch pixel
// (j, i) shows the source at (cx, cy) + R(angle)(2A j / W - A, 2B i / H - B),
// bilinear, truncated; positions without four source neighbours read 0. A
// source without pixels is refused with -10 "pImage is invalid".
NResult NleSampleRotatedPatch(HNImage pImage, NInt cx, NInt cy, float angle, NInt halfWidth,
                              NInt halfHeight, HNImage pPatch);

namespace nfeatures {
struct GrayRaster;
}  // namespace nfeatures

namespace nle {

struct MagnifiedRaster;

// NleSampleRotatedPatch from a raster that may be magnified; a source
// without pixels gives a patch of zeros.
void SampleRotatedPatch(const MagnifiedRaster& source, NInt cx, NInt cy, float angle,
                        NInt halfWidth, NInt halfHeight, const nfeatures::GrayRaster& patch);

}  // namespace nle
