// The oriented filters' kernel tables: for each of 128 orientations, a
// point-symmetric kernel that spreads a line of samples through the centre
// pixel over the pixels the line covers. The rows are generated source
// (models/, written by tools/generators/finger-kernels) because only a few
// of them are given; the rest follow from the same line-overlap
// construction.
#pragma once

#include <cstddef>

#include "NDefs.h"

namespace nfe {

// One tap stands for the two pixels (y + dy, x + dx) and (y - dy, x - dx),
// both with weight; listed taps have dy < 0, or dy == 0 and dx < 0.
struct KernelTap {
  NInt dy;
  NInt dx;
  NInt weight;
};

template <std::size_t Slots>
struct KernelRow {
  NInt centre;
  NInt count;
  KernelTap taps[Slots];
};

inline constexpr NInt kKernelOrientations = 128;

// The long set (full pipeline): 11 samples, each worth 10201, reach 6.
using LongKernelRow = KernelRow<18>;
inline constexpr NInt kLongKernelSum = 112211;
inline constexpr NInt kLongKernelReach = 6;
extern const LongKernelRow kLongKernels[kKernelOrientations];

// The short set (light pipeline): 5 samples, each worth 5151, reach 3.
using ShortKernelRow = KernelRow<9>;
inline constexpr NInt kShortKernelSum = 25755;
inline constexpr NInt kShortKernelReach = 3;
extern const ShortKernelRow kShortKernels[kKernelOrientations];

}  // namespace nfe
