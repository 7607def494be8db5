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
#include "finger/filtering/StrideKernels.h"

namespace nfe {

inline constexpr NInt kNoFilter = -1;

// Source pixels as the kernels read them: widened to 16 bits once
// per row, so that vector kernels load them without unpacking.
using SourceWord = std::uint16_t;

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
// is the source pixel, kernels the set at the source's stride, and the
// divider the set's sum (every sum of weights times bytes stays below 2^31).
struct InteriorRow {
  const StrideKernels* kernels;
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
  const StrideKernels* kernels;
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
