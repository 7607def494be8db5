// The SSE2 arithmetic of the orientation and coherence of eight pixels
// from their tensor means, which the row kernels share: the means'
// arithmetic in 32-bit lanes, four at a time, and the angle from its table
// index on in 16-bit lanes, the scalar arithmetic made exact by the ranges
// the means keep (at most 2340900 in magnitude):
// - divisions by constants use ExactDivider's multiplication on magnitudes,
//   and the division of a mean by 36 a single-precision product
//   (DivideBy36);
// - quotients of two integers below 2^31 come from double-precision
//   division, truncated (DivideLanes);
// - squares and the sum of two squares of 16-bit values come from
//   _mm_madd_epi16;
// - the nearest root of v (capped at 255, so v above 2^16 counts as 2^16)
//   is the single-precision square root rounded to nearest: for v <= 2^16
//   the root lies at least 1/2048 from a half, far above its rounding.
// The angle table is read four lanes at a time through general registers.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "finger/arithmetic/ExactDividerSse2.h"
#include "finger/orientation/TensorOrientation.h"
#include "finger/rows/LanesSse2.h"

namespace nfe::orientation_lanes {

inline __m128i Abs(__m128i value) {
  const __m128i sign = _mm_srai_epi32(value, 31);
  return _mm_sub_epi32(_mm_xor_si128(value, sign), sign);
}

// The nearest integer to the square root of v >= 0, or at least 256 when
// v >= 2^16.
inline __m128i NearestRoot(__m128i value) {
  const __m128i most = _mm_set1_epi32(1 << 16);
  const __m128i bounded = SelectLanes(_mm_cmpgt_epi32(value, most), most, value);
  return _mm_cvtps_epi32(_mm_sqrt_ps(_mm_cvtepi32_ps(bounded)));
}

// How GradientOrientation brings a pair of values into the table: once the
// larger exceeds the table's last index (49 with the older quantisation),
// it becomes that index and the smaller its share of it, rounded as the
// quantisation rounds.
template <bool Old>
struct Quantisation {
  static constexpr NInt kTop = Old ? 49 : 63;

  // old: (49 smaller + larger / 2) / larger; new: (126 smaller + larger) /
  // (2 larger). Lanes whose larger is at most kTop give garbage.
  static __m128i Share(__m128i smaller, __m128i larger) {
    if constexpr (Old) {
      const __m128i times49 =
          _mm_add_epi32(_mm_sub_epi32(_mm_slli_epi32(smaller, 6), _mm_slli_epi32(smaller, 4)), smaller);
      return DivideLanes(_mm_add_epi32(times49, _mm_srli_epi32(larger, 1)), larger);
    }
    const __m128i times126 = _mm_sub_epi32(_mm_slli_epi32(smaller, 7), _mm_slli_epi32(smaller, 1));
    return DivideLanes(_mm_add_epi32(times126, larger), _mm_add_epi32(larger, larger));
  }
};

// The angle's arithmetic on four tensor means in 32-bit lanes, up to what
// the table index needs: the rest fits 16 bits.
struct AngleTerms {
  __m128i difference;  // xx - yy
  __m128i xy;
  __m128i cLarger;  // |xx - yy| > |2 xy|
  __m128i larger;
  __m128i smaller;
  __m128i share;  // the smaller scaled into the table
};

template <bool Old>
[[gnu::always_inline]] inline AngleTerms AngleTermsOf(__m128i xx, __m128i yy, __m128i xy) {
  const __m128i difference = _mm_sub_epi32(xx, yy);
  const __m128i c = Abs(difference), e = Abs(_mm_add_epi32(xy, xy));
  const __m128i cLarger = _mm_cmpgt_epi32(c, e);
  const __m128i larger = SelectLanes(cLarger, c, e);
  const __m128i smaller = _mm_xor_si128(_mm_xor_si128(c, e), larger);
  return {difference, xy, cLarger, larger, smaller, Quantisation<Old>::Share(smaller, larger)};
}

// Eight lanes of 16 bits, each the byte of table at that index: the
// indexes read four at a time through general registers, which extract and
// insert them cheaper than lane by lane.
inline __m128i Gather(const NByte* table, __m128i indexes) {
  const auto four = [table](std::uint64_t at) {
    return std::uint64_t{table[at & 0xFFFF]} | std::uint64_t{table[(at >> 16) & 0xFFFF]} << 16 |
           std::uint64_t{table[(at >> 32) & 0xFFFF]} << 32 | std::uint64_t{table[at >> 48]} << 48;
  };
  const auto low = static_cast<std::uint64_t>(_mm_cvtsi128_si64(indexes));
  const auto high = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(indexes, indexes)));
  return _mm_unpacklo_epi64(_mm_cvtsi64_si128(static_cast<long long>(four(low))),
                            _mm_cvtsi64_si128(static_cast<long long>(four(high))));
}

// The ridge orientations (0 .. 127) of eight pixels, in 16-bit lanes, from
// the terms of their two halves. Packing saturates, which keeps every sign,
// every comparison with the table's last index, and every value the table
// reads (the larger when it is at most that index, the smaller below it,
// the share).
template <bool Old>
[[gnu::always_inline]] inline __m128i Orientations(const AngleTerms& low, const AngleTerms& high, const NByte* atan) {
  const __m128i top = _mm_set1_epi16(Quantisation<Old>::kTop);
  const __m128i larger = _mm_packs_epi32(low.larger, high.larger);
  const __m128i scaled = _mm_cmpgt_epi16(larger, top);
  // The indexes of the larger and the smaller, then the table's column and
  // row: the column is |xx - yy|'s.
  const __m128i largerIndex = _mm_min_epi16(larger, top);
  const __m128i smallerIndex =
      SelectLanes(scaled, _mm_packs_epi32(low.share, high.share), _mm_packs_epi32(low.smaller, high.smaller));
  const __m128i swap =
      _mm_and_si128(_mm_xor_si128(largerIndex, smallerIndex), _mm_packs_epi32(low.cLarger, high.cLarger));
  const __m128i column = _mm_xor_si128(smallerIndex, swap), row = _mm_xor_si128(largerIndex, swap);
  const __m128i d = Gather(atan, _mm_add_epi16(_mm_slli_epi16(row, 6), column));
  // The gradient's doubled angle d (0 .. 32) lies in the quarter the signs
  // give; the ridge runs across it, a quarter turn on: d + 64 for xx > yy
  // and xy >= 0, 64 - d for xx > yy and xy < 0, -d for xx <= yy and xy > 0,
  // d for xx <= yy and xy <= 0, modulo 128.
  const __m128i zero = _mm_setzero_si128();
  const __m128i difference = _mm_packs_epi32(low.difference, high.difference);
  const __m128i xy = _mm_packs_epi32(low.xy, high.xy);
  const __m128i alongX = _mm_cmpgt_epi16(difference, zero);
  const __m128i negate = SelectLanes(alongX, _mm_cmpgt_epi16(zero, xy), _mm_cmpgt_epi16(xy, zero));
  const __m128i turned = _mm_add_epi16(_mm_sub_epi16(_mm_xor_si128(d, negate), negate),
                                       _mm_and_si128(alongX, _mm_set1_epi16(64)));
  return _mm_and_si128(turned, _mm_set1_epi16(127));
}

// 1/36 rounded to single precision, which lies above it by a factor under
// 1 + 2^-23.
inline constexpr float kAbove36th = 0x1.c71c72p-6F;

// n / 36 truncated towards zero in each lane, for |n| <= the largest mean
// (tensor_detail::kLargestMean): the single-precision product of n (exact
// below 2^24) and kAbove36th, truncated. The product never falls below
// n / 36 (rounding keeps whole numbers below 2^24) and exceeds it by under
// 2340901 / 36 x 2^-23 plus half an ulp below 2^16, under 2^-6 in all,
// while a quotient n / 36 that is not whole lies at least 1/36 below the
// next whole number. Negative lanes mirror positive ones. A test checks
// every n.
inline __m128i DivideBy36(__m128i n) {
  return _mm_cvttps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(n), _mm_set1_ps(kAbove36th)));
}

// The coherence (0 .. 255) of four tensor means, as CoherenceOf.
class Coherence {
 public:
  explicit Coherence(NInt minModule)
      : weakest_(_mm_set1_epi32(minModule * minModule)), byEnergy_(ExactDivider(65025)) {}

  // xx, yy >= 0.
  __m128i Of(__m128i xx, __m128i yy, __m128i xy) const {
    const __m128i zero = _mm_setzero_si128();
    const __m128i f = DivideBy36(xx), g = DivideBy36(yy);
    const __m128i weak = _mm_cmpgt_epi32(weakest_, _mm_add_epi32(f, g));
    const __m128i f4 = _mm_srai_epi32(f, 2), g4 = _mm_srai_epi32(g, 2);
    const __m128i energy = _mm_add_epi32(f4, g4);  // below 2^15
    const __m128i scale = byEnergy_.Divide(_mm_madd_epi16(energy, energy));
    const __m128i h = _mm_slli_epi32(_mm_srai_epi32(DivideBy36(xy), 2), 1);
    const __m128i pairs = _mm_or_si128(_mm_and_si128(h, _mm_set1_epi32(0xFFFF)), _mm_slli_epi32(_mm_sub_epi32(f4, g4), 16));
    const __m128i root = NearestRoot(DivideLanes(_mm_madd_epi16(pairs, pairs), scale));
    return _mm_andnot_si128(_mm_or_si128(weak, _mm_cmpeq_epi32(scale, zero)), root);
  }

 private:
  __m128i weakest_;
  ExactDividerSse2 byEnergy_;
};

// Eight 16-bit lanes saturated to bytes, written at out.
inline void StoreEight(NByte* out, __m128i lanes) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(lanes, lanes));
}

// The tensor means of four pixels.
struct FourMeans {
  __m128i xx;
  __m128i yy;
  __m128i xy;
};

// The orientations (and, WithCoherence, the coherences) of eight pixels
// written at orientations and coherences.
template <bool Old, bool WithCoherence>
class EightPixels {
 public:
  explicit EightPixels(const OrientationSettings& settings)
      : coherence_(settings.minModule), atan_(&NfeFingerLookups().atan[0][0]) {}

  [[gnu::always_inline]] void Orient(const FourMeans& low, const FourMeans& high, NByte* orientations,
                                     NByte* coherences) const {
    StoreEight(orientations, Orientations<Old>(AngleTermsOf<Old>(low.xx, low.yy, low.xy),
                                               AngleTermsOf<Old>(high.xx, high.yy, high.xy), atan_));
    if constexpr (WithCoherence) {
      StoreEight(coherences,
                 _mm_packs_epi32(coherence_.Of(low.xx, low.yy, low.xy), coherence_.Of(high.xx, high.yy, high.xy)));
    }
  }

 private:
  Coherence coherence_;
  const NByte* atan_;
};

// Calls body.template operator()<Old, WithCoherence>() for the settings and
// whether coherences are wanted, so that each kernel is compiled for all
// four.
template <typename Body>
auto ForSettings(const OrientationSettings& settings, bool withCoherence, Body body) {
  if (settings.useOldOrients) {
    return withCoherence ? body.template operator()<true, true>() : body.template operator()<true, false>();
  }
  return withCoherence ? body.template operator()<false, true>() : body.template operator()<false, false>();
}

}  // namespace nfe::orientation_lanes
