// The row kernel of oriented filtering: the pixels of an interior row whose
// taps all lie inside the image, each the weighted sum of the line of
// source pixels through it along its orientation, divided by the kernel
// set's constant sum. The SSE2 kernel gives the same bytes as its scalar
// twin.
#pragma once

#include <cstddef>

#include "NDefs.h"
#include "finger/common/ExactDivider.h"
#include "finger/filtering/OrientedKernels.h"

namespace nfe {

inline constexpr NInt kNoFilter = -1;

// A kernel row with each tap as an offset from the pixel in the source
// rows, which lie at a fixed stride. Both pixels of a tap have its weight.
struct KernelOffsets {
  static constexpr std::size_t kSlots = sizeof(LongKernelRow::taps) / sizeof(KernelTap);

  NInt centre;
  NInt count;
  std::ptrdiff_t offsets[kSlots];
  NInt weights[kSlots];
};

// The offsets of a kernel row in source rows stride bytes apart.
template <typename Row>
KernelOffsets OffsetsOf(const Row& row, NULong stride) {
  KernelOffsets kernel{row.centre, row.count, {}, {}};
  for (NInt i = 0; i < row.count; ++i) {
    kernel.offsets[i] = static_cast<std::ptrdiff_t>(row.taps[i].dy) * static_cast<std::ptrdiff_t>(stride) +
                        row.taps[i].dx;
    kernel.weights[i] = row.taps[i].weight;
  }
  return kernel;
}

inline NInt InteriorSum(const KernelOffsets& kernel, const NByte* pixel) {
  NInt sum = kernel.centre * pixel[0];
  for (NInt i = 0; i < kernel.count; ++i) {
    const std::ptrdiff_t offset = kernel.offsets[i];
    sum += kernel.weights[i] * (pixel[offset] + pixel[-offset]);
  }
  return sum;
}

// out[x] for x in [from, to) whose orientation is not kNoFilter: centre + x
// is the source pixel, kernels holds the 128 orientations' offsets, and the
// divider the set's sum (every sum of weights times bytes stays below 2^31).
struct InteriorRow {
  const KernelOffsets* kernels;
  const NInt* orientations;
  const NByte* centre;
  const ExactDivider* divider;
  NByte* out;
};

void FilterInteriorScalar(const InteriorRow& row, NULong from, NULong to);
void FilterInteriorSse2(const InteriorRow& row, NULong from, NULong to);

// The kernel for this machine.
inline void FilterInterior(const InteriorRow& row, NULong from, NULong to) {
#if defined(__SSE2__)
  FilterInteriorSse2(row, from, to);
#else
  FilterInteriorScalar(row, from, to);
#endif
}

}  // namespace nfe
