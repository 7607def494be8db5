// The best weak classifier of one feature: an interval of feature values and
// the side of it that votes "face", chosen to minimise the weighted error.
#pragma once

#include <cstdint>
#include <span>

#include "NDefs.h"

namespace cascadetrain {

// Feature values are differences of two means of 8-bit pixels.
inline constexpr int kLowestValue = -255;
inline constexpr int kValueCount = 511;

struct IntervalSplit {
  NInt low = 0;
  NUInt width = 0;
  // True: values inside the interval vote "face"; false: values outside.
  bool votesInside = true;
  double error = 1.0;
};

inline bool Votes(const IntervalSplit& split, NInt value) {
  const bool inside = static_cast<NUInt>(value) - static_cast<NUInt>(split.low) <= split.width;
  return inside == split.votesInside;
}

// The weighted error of every interval is the total weight of the faces it
// misses plus that of the non-faces it accepts; the best one is the densest
// run of value bins, found in one pass for either side.
IntervalSplit BestInterval(std::span<const std::int16_t> values,
                           std::span<const std::uint8_t> isFace, std::span<const double> weights);

// The error of a given interval under the weights.
double IntervalError(const IntervalSplit& split, std::span<const std::int16_t> values,
                     std::span<const std::uint8_t> isFace, std::span<const double> weights);

}  // namespace cascadetrain
