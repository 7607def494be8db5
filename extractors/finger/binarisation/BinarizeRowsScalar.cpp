/*
 * Binarises a row one pixel at a time; the SSE2 kernels also hand these loops their last pixels,
 * fewer than sixteen.
 */
#include "finger/binarisation/BinarizeRows.h"

namespace nfe {

void ThresholdRowScalar(const NByte* values, const NByte* means, NByte* out, NULong width) {
  for (NULong x = 0; x < width; ++x) out[x] = Threshold(values[x], means[x]);
}

void ThresholdByPairRowScalar(const NByte* values, const NByte* first, const NByte* second, NByte* out,
                              NULong width) {
  // The sum is widened to NUInt so it cannot wrap, and halving rounds down: means 100 and 101 give
  // 100.
  for (NULong x = 0; x < width; ++x) out[x] = Threshold(values[x], (NUInt{first[x]} + second[x]) / 2);
}

void ThresholdByDensityRowScalar(const NByte* values, const NByte* densities, const NByte* const means[3], NInt high,
                                 NInt low, NByte* out, NULong width) {
  for (NULong x = 0; x < width; ++x) out[x] = Threshold(values[x], means[DensityWindow(densities[x], high, low)][x]);
}

}  // namespace nfe
