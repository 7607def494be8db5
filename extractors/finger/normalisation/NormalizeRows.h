// The row kernels of contrast normalisation: the distances between the
// image and its smoothed version that enter the window, and the stretch of
// each pixel over the range its smoothed value spans plus or minus the
// spread (the mean distance around it). Each has a scalar twin and an SSE2
// kernel that gives the same bytes.
#pragma once

#include "NDefs.h"

namespace nfe {

// The pixel stretched over smoothed - spread .. smoothed + spread (cut to
// 0 .. 255): 0 at or below the range, 255 at or above it, the pixel itself
// when the range is empty.
inline NByte StretchPixel(NInt pixel, NInt smoothed, NInt spread) {
  const NInt lo = smoothed < spread ? 0 : smoothed - spread;
  const NInt hi = smoothed > 255 - spread ? 255 : smoothed + spread;
  if (lo == hi) return static_cast<NByte>(pixel);
  if (pixel <= lo) return 0;
  if (pixel >= hi) return 255;
  return static_cast<NByte>((pixel - lo) * 255 / (hi - lo));
}

// distances[x] = |smoothed[x] - pixels[x]|.
void DistanceRowScalar(const NByte* pixels, const NByte* smoothed, NByte* distances, NULong width);
void DistanceRowSse2(const NByte* pixels, const NByte* smoothed, NByte* distances, NULong width);

// smoothed[x] = StretchPixel(pixels[x], smoothed[x], spreads[x]).
void StretchRowScalar(const NByte* pixels, const NByte* spreads, NByte* smoothed, NULong width);
void StretchRowSse2(const NByte* pixels, const NByte* spreads, NByte* smoothed, NULong width);

// The kernels for this machine.
inline void DistanceRow(const NByte* pixels, const NByte* smoothed, NByte* distances, NULong width) {
#if defined(__SSE2__)
  DistanceRowSse2(pixels, smoothed, distances, width);
#else
  DistanceRowScalar(pixels, smoothed, distances, width);
#endif
}

inline void StretchRow(const NByte* pixels, const NByte* spreads, NByte* smoothed, NULong width) {
#if defined(__SSE2__)
  StretchRowSse2(pixels, spreads, smoothed, width);
#else
  StretchRowScalar(pixels, spreads, smoothed, width);
#endif
}

}  // namespace nfe
