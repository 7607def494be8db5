/*
 * Works pixel by pixel in plain integer arithmetic. The SSE2 kernels finish the last width % 16
 * pixels of a row here, so results must agree exactly.
 */
#include <cstdlib>

#include "finger/normalisation/NormalizeRows.h"

namespace nfe {

void DistanceRowScalar(const NByte* pixels, const NByte* smoothed, NByte* distances, NULong width) {
  for (NULong x = 0; x < width; ++x) distances[x] = static_cast<NByte>(std::abs(smoothed[x] - pixels[x]));
}

void StretchRowScalar(const NByte* pixels, const NByte* spreads, NByte* smoothed, NULong width) {
  for (NULong x = 0; x < width; ++x) smoothed[x] = StretchPixel(pixels[x], smoothed[x], spreads[x]);
}

}  // namespace nfe
