// The iris ring unrolled into a strip of Width columns (angle) by Height rows
// (from the pupil outwards), with a parallel mask: 255 marks an unusable
// sample, 0 a usable one. Both buffers are Width x Height bytes, row-major.
#pragma once

#include "iris/edges/NeeImage.h"

namespace nee {

// A circle given by its bounding block, as the record stores the boundaries.
struct NeeBlock {
  NInt left;
  NInt top;
  NInt width;
  NInt height;
};

// Interlaced frames show the eye twice, half a field apart: when even and
// odd rows differ by 10 or more on average (rounded), every odd row becomes
// the mean of its neighbours (the row above already replaced). In place.
void NeeDeinterlace(const NeeImage& image);

// Samples Height points on each of Width rays from the inner circle's centre
// to the outer circle, bilinearly. Samples outside the image or touching a
// non-zero exclusion pixel are masked; so is every column whose ray meets no
// outer circle (a pupil centre outside it) and the last column of an odd
// Width, which no ray reaches. exclusion NULL: -11 "imageMask is NULL".
NResult NeeNormalizeCircles(const NeeImage& image, const NeeImage* exclusion,
                            const NeeBlock& innerBlock, const NeeBlock& outerBlock, NInt width,
                            NInt height, NByte* strip, NByte* stripMask);

// Maps every image pixel between the two contours of the model (74 floats)
// to the strip cells around its position and averages them; cells no pixel
// reached are sampled on their ray. A cell touched by an excluded pixel, or
// whose ray sample falls outside the image, is masked. exclusion may be
// NULL.
NResult NeeNormalizeContours(const NeeImage& image, const NeeImage* exclusion,
                             const float* contourModel, NInt width, NInt height, NByte* strip,
                             NByte* stripMask);

}  // namespace nee
