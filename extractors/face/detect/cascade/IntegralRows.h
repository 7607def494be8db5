// One row of an integral image: row[x] = above[x] + pixels[0] + ... +
// pixels[x], in 32-bit entries that wrap as the integral image's do. The
// vector kernel forms the running sum sixteen pixels at a time by shifted
// additions; integer sums are exact in any order, so both kernels give the
// same entries.
#pragma once

#include <cstddef>

#include "NDefs.h"
#include "face/detect/cascade/IntegralImage.h"

namespace nle {

void IntegralRowScalar(const NByte* pixels, const NleIntegralEntry* above, NleIntegralEntry* row,
                       std::size_t width);
void IntegralRowSse2(const NByte* pixels, const NleIntegralEntry* above, NleIntegralEntry* row,
                     std::size_t width);

// The kernel for this machine.
inline void IntegralRow(const NByte* pixels, const NleIntegralEntry* above, NleIntegralEntry* row,
                        std::size_t width) {
#if defined(__SSE2__)
  IntegralRowSse2(pixels, above, row, width);
#else
  IntegralRowScalar(pixels, above, row, width);
#endif
}

}  // namespace nle
