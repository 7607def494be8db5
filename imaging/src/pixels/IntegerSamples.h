// What the general path makes of unsigned 8- and 16-bit samples with the
// default ranges, in integer arithmetic. The general path unpacks a sample v
// of maximum S to the double v / S, composites colour over black by
// multiplying it with alpha, weighs red, green and blue into gray, and packs
// x into a sample of maximum D as floor(x D + 1/2). Each function here gives
// the same sample for every input: the exact value's rounding is computed
// in integers, and where the exact value lies so close to a rounding
// boundary that the doubles' error could carry it across (ties above all),
// the doubles are evaluated as the general path evaluates them.
#pragma once

#include <cstdint>
#include <limits>

#include "pixels/NormalisedGray.h"
#include "pixels/SampleRange.h"

namespace nraster {

template <typename T>
constexpr std::uint64_t kFullScale = std::numeric_limits<T>::max();

// The general path's unpack of one sample with the default range.
template <typename T>
double UnitOf(T sample) {
  return SampleRange<T>(0, std::numeric_limits<T>::max()).ToUnit(sample);
}

// The general path's pack of a normalised value with the default range.
template <typename T>
T SampleOf(double unit) {
  return SampleRange<T>(0, std::numeric_limits<T>::max()).FromUnit(unit);
}

// floor(v D / S + 1/2). From 8 to 16 bits v D / S = 257 v; from 16 to 8 bits
// no v / 257 lies on a half, and (255 v + 32895) >> 16 rounds it.
template <typename Dst, typename Src>
constexpr Dst Rescaled(Src v) {
  if constexpr (sizeof(Src) == sizeof(Dst)) {
    return static_cast<Dst>(v);
  } else if constexpr (sizeof(Src) < sizeof(Dst)) {
    return static_cast<Dst>(v * 257u);
  } else {
    return static_cast<Dst>((v * 255u + 32895u) >> 16);
  }
}

// Colour over black: floor(v a D / S^2 + 1/2). S^2 is odd, so the exact value
// is never a half; it lies at least 1 / (2 S^2) from one, more than the
// doubles' error (about 10^-11 of D).
template <typename Dst, typename Src>
constexpr Dst Composited(Src v, Src alpha) {
  constexpr std::uint64_t kS2 = kFullScale<Src> * kFullScale<Src>;
  return static_cast<Dst>((2 * std::uint64_t{v} * alpha * kFullScale<Dst> + kS2) / (2 * kS2));
}

// The general path's gray, for the values the integers leave to it. Kept out
// of line: it runs for about a thousandth of the pixels, and inlined it would
// keep the per-pixel integer path from being inlined into its loop.
template <typename Dst, typename Src, bool kComposite>
[[gnu::noinline]] Dst WeightedGrayThroughDoubles(Src red, Src green, Src blue, Src alpha) {
  double gray = WeightedGray(UnitOf(red), UnitOf(green), UnitOf(blue));
  if constexpr (kComposite) gray *= UnitOf(alpha);
  return SampleOf<Dst>(gray);
}

// Gray of red, green and blue, composited over black when kComposite:
// floor(n D / Q + 1/2) with n = 299 R + 587 G + 114 B (times alpha) and
// Q = 1000 S (times S). Values within 2^-32 of a half (a thousandth of the
// pixels, mostly exact ties) are left to the doubles, whose error stays
// below 10^-10.
template <typename Dst, typename Src, bool kComposite>
inline Dst WeightedGrayOf(Src red, Src green, Src blue, Src alpha) {
  if constexpr (kComposite && sizeof(Src) == 1 && sizeof(Dst) == 1) {
    // With S = D = 255 the value is n / 255000 + 1/2, and the band holds the
    // exact halves only: (n + 127500) / 255000, which stays below 2^26, so
    // 32-bit arithmetic suffices (its division by the constant compiles to a
    // multiply and a shift).
    const std::uint32_t weighted = 299u * red + 587u * green + 114u * blue;
    const std::uint32_t shifted = weighted * alpha + 127500u;
    const std::uint32_t quotient = shifted / 255000u;
    if (shifted != quotient * 255000u) return static_cast<Dst>(quotient);
  } else {
    constexpr std::uint64_t kS = kFullScale<Src>;
    constexpr std::uint64_t kTwiceQ = 2000 * kS * (kComposite ? kS : 1);
    const std::uint64_t weighted = 299 * std::uint64_t{red} + 587 * std::uint64_t{green} +
                                   114 * std::uint64_t{blue};
    const std::uint64_t numerator =
        2 * weighted * (kComposite ? alpha : 1) * kFullScale<Dst> + kTwiceQ / 2;
    const std::uint64_t remainder = numerator % kTwiceQ;
    constexpr std::uint64_t kBand = (kTwiceQ >> 32) + 1;
    if (remainder >= kBand && kTwiceQ - remainder >= kBand) {
      return static_cast<Dst>(numerator / kTwiceQ);
    }
  }
  return WeightedGrayThroughDoubles<Dst, Src, kComposite>(red, green, blue, alpha);
}

}  // namespace nraster
