// The row kernel of oriented filtering: the pixels of an interior row whose
// taps all lie inside the image, each the weighted sum of the line of
// source pixels through it along its orientation, divided by the kernel
// set's constant sum. The SSE2 kernel gives the same bytes as its scalar
// twin.
#pragma once

#include <cstddef>
#include <cstdint>

#include "NDefs.h"
#include "finger/arithmetic/ExactDivider.h"
#include "finger/filtering/OrientedKernels.h"

namespace nfe {

inline constexpr NInt kNoFilter = -1;

// Source pixels as the interior kernels read them: widened to 16 bits once
// per row, so that vector kernels load them without unpacking.
using SourceWord = std::uint16_t;

// A kernel row with each tap as an offset from the pixel in the source
// rows, which lie at a fixed stride. Both pixels of a tap have its weight;
// the weights also come two taps to a 32-bit value (the first tap's in the
// low half, 0 after the last tap), as _mm_madd_epi16 takes them.
struct KernelOffsets {
  static constexpr std::size_t kSlots = sizeof(LongKernelRow::taps) / sizeof(KernelTap);

  NInt centre;
  NInt count;
  std::ptrdiff_t offsets[kSlots];
  NInt weights[kSlots];
  NUInt weightPairs[(kSlots + 1) / 2];
};

// The offsets of a kernel row in source rows stride pixels apart.
template <typename Row>
KernelOffsets OffsetsOf(const Row& row, NULong stride) {
  KernelOffsets kernel{row.centre, row.count, {}, {}, {}};
  for (NInt i = 0; i < row.count; ++i) {
    kernel.offsets[i] = static_cast<std::ptrdiff_t>(row.taps[i].dy) * static_cast<std::ptrdiff_t>(stride) +
                        row.taps[i].dx;
    kernel.weights[i] = row.taps[i].weight;
    kernel.weightPairs[i / 2] |= static_cast<NUInt>(row.taps[i].weight) << (16 * (i % 2));
  }
  return kernel;
}

inline NInt InteriorSum(const KernelOffsets& kernel, const SourceWord* pixel) {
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
  const SourceWord* centre;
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
