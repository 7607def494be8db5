// Resolutions as a JP2 resolution box stores them: grid points per metre as
// numerator / denominator x 10^exponent, with 16-bit numerator and
// denominator and an 8-bit signed exponent.
#pragma once

#include <cstdint>

namespace nraster {

struct Jp2Resolution {
  std::uint16_t numerator = 0;
  std::uint16_t denominator = 0;
  std::int8_t exponent = 0;
};

// The stored form of a finite resolution above 0 in pixels per inch: the
// value scaled by powers of 10 into [0.1, 1] and approximated by the last
// continued-fraction convergent whose terms fit, or the first within 1e-7.
Jp2Resolution Jp2ResolutionFromPixelsPerInch(float pixelsPerInch);

// Pixels per inch; 0 for a denominator of 0 and for values beyond a float.
float PixelsPerInchFromJp2Resolution(const Jp2Resolution& resolution);

}  // namespace nraster
