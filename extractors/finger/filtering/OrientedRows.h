// The row kernels of oriented filtering: each pixel the weighted sum of
// the line of source pixels through it along its orientation, divided by
// the kernel set's constant sum where every tap lies inside the image, and
// by the weight of the taps inside it nearer the border. The SSE2 kernels
// give the same bytes as their scalar twins.
#pragma once

#include <cstddef>
#include <cstdint>

#include "NDefs.h"
#include "finger/arithmetic/ExactDivider.h"
#include "finger/filtering/OrientedKernels.h"

namespace nfe {

inline constexpr NInt kNoFilter = -1;

// Source pixels as the kernels read them: widened to 16 bits once
// per row, so that vector kernels load them without unpacking.
using SourceWord = std::uint16_t;

// A kernel row with each tap as an offset from the pixel in the source
// rows, which lie at a fixed stride. Both pixels of a tap have its weight.
// The vector kernels take the taps two at a time: the offsets of both
// taps, and the two weights as a 32-bit value (the first tap's in the low
// half) four times over, as _mm_madd_epi16 takes them in one load; a kernel
// of an odd count ends with a tap of weight 0 at the centre.
struct KernelOffsets {
  static constexpr std::size_t kSlots = sizeof(LongKernelRow::taps) / sizeof(KernelTap);
  static constexpr std::size_t kPairs = (kSlots + 1) / 2;

  NInt centre;
  NInt count;
  std::ptrdiff_t offsets[kSlots];
  NInt weights[kSlots];
  NInt pairCount;
  std::ptrdiff_t pairOffsets[kPairs][2];
  alignas(16) NUInt weightPairs[kPairs][4];
};

// The offsets of a kernel row in source rows stride pixels apart.
template <typename Row>
KernelOffsets OffsetsOf(const Row& row, NULong stride) {
  KernelOffsets kernel{row.centre, row.count, {}, {}, (row.count + 1) / 2, {}, {}};
  for (NInt i = 0; i < row.count; ++i) {
    const std::ptrdiff_t offset =
        static_cast<std::ptrdiff_t>(row.taps[i].dy) * static_cast<std::ptrdiff_t>(stride) + row.taps[i].dx;
    kernel.offsets[i] = offset;
    kernel.weights[i] = row.taps[i].weight;
    kernel.pairOffsets[i / 2][i % 2] = offset;
    // Each weight fills its own 16 bits only; the kernel tables' weights are
    // positive and below 2^15, as the signed lanes of the multiply need.
    const NUInt weight = static_cast<NUInt>(row.taps[i].weight) & 0xFFFFu;
    for (NUInt& pair : kernel.weightPairs[i / 2]) pair |= weight << (16 * (i % 2));
  }
  return kernel;
}

// The taps' weights times the words around pixel.
inline NInt KernelSum(const KernelOffsets& kernel, const SourceWord* pixel) {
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

// out[x] for x in [from, to) whose orientation is not kNoFilter, where
// taps may fall outside the image: centre + x is the source pixel, with
// zeros at the taps outside, and inside + x the same place in words that
// are 1 inside the image and 0 outside, so that the weight of the taps
// inside is a kernel sum too; every tap of every pixel of the range reads
// a valid word.
struct BorderRow {
  const KernelOffsets* kernels;
  const NInt* orientations;
  const SourceWord* centre;
  const SourceWord* inside;
  NByte* out;
};

void FilterBorderScalar(const BorderRow& row, NULong from, NULong to);
void FilterBorderSse2(const BorderRow& row, NULong from, NULong to);

// The kernel for this machine.
inline void FilterBorder(const BorderRow& row, NULong from, NULong to) {
#if defined(__SSE2__)
  FilterBorderSse2(row, from, to);
#else
  FilterBorderScalar(row, from, to);
#endif
}

}  // namespace nfe
