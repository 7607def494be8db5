// The gray of normalised red, green and blue, as the unpack kernel computes
// it: in doubles, unrounded. The direct integer converters compute the same
// value exactly where they can and fall back on this where the double
// rounding decides the packed sample.
#pragma once

namespace nraster {

inline double WeightedGray(double red, double green, double blue) {
  return (299.0 * red + 587.0 * green + 114.0 * blue) / 1000.0;
}

}  // namespace nraster
