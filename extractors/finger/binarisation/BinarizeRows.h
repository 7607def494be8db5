// The row kernels of binarisation: each pixel becomes background (255)
// when it is at least the mean it is compared with, ridge (0) otherwise;
// the mean is one window's, the halved sum of two windows', or the window
// the ridge density chooses. The SSE2 kernels give the same bytes as their
// scalar twins.
#pragma once

#include "NDefs.h"

namespace nfe {

inline NByte Threshold(NByte value, NUInt mean) { return value >= mean ? 255 : 0; }

// The window of a density: 0 from high on, 1 from low on, 2 below.
inline int DensityWindow(NByte density, NInt high, NInt low) { return density >= high ? 0 : density >= low ? 1 : 2; }

// out[x] = Threshold(values[x], means[x]).
void ThresholdRowScalar(const NByte* values, const NByte* means, NByte* out, NULong width);
void ThresholdRowSse2(const NByte* values, const NByte* means, NByte* out, NULong width);

// out[x] = Threshold(values[x], (first[x] + second[x]) / 2).
void ThresholdByPairRowScalar(const NByte* values, const NByte* first, const NByte* second, NByte* out,
                              NULong width);
void ThresholdByPairRowSse2(const NByte* values, const NByte* first, const NByte* second, NByte* out,
                            NULong width);

// out[x] = Threshold(values[x], means[DensityWindow(densities[x], high, low)][x]).
void ThresholdByDensityRowScalar(const NByte* values, const NByte* densities, const NByte* const means[3], NInt high,
                                 NInt low, NByte* out, NULong width);
void ThresholdByDensityRowSse2(const NByte* values, const NByte* densities, const NByte* const means[3], NInt high,
                               NInt low, NByte* out, NULong width);

// The kernels for this machine.
inline void ThresholdRow(const NByte* values, const NByte* means, NByte* out, NULong width) {
#if defined(__SSE2__)
  ThresholdRowSse2(values, means, out, width);
#else
  ThresholdRowScalar(values, means, out, width);
#endif
}

inline void ThresholdByPairRow(const NByte* values, const NByte* first, const NByte* second, NByte* out,
                               NULong width) {
#if defined(__SSE2__)
  ThresholdByPairRowSse2(values, first, second, out, width);
#else
  ThresholdByPairRowScalar(values, first, second, out, width);
#endif
}

inline void ThresholdByDensityRow(const NByte* values, const NByte* densities, const NByte* const means[3], NInt high,
                                  NInt low, NByte* out, NULong width) {
#if defined(__SSE2__)
  ThresholdByDensityRowSse2(values, densities, means, high, low, out, width);
#else
  ThresholdByDensityRowScalar(values, densities, means, high, low, out, width);
#endif
}

}  // namespace nfe
