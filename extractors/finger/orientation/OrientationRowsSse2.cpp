// Four pixels at a time, in 32-bit lanes, with the scalar arithmetic made
// exact by the ranges the means keep (at most 2340900 in magnitude):
// - divisions by constants use ExactDivider's multiplication on magnitudes;
// - quotients of two integers below 2^31 come from double-precision
//   division, truncated (DivideLanes);
// - squares and the sum of two squares of 16-bit values come from
//   _mm_madd_epi16;
// - the nearest root of v (capped at 255, so v above 2^16 counts as 2^16)
//   is the single-precision square root rounded to nearest: for v <= 2^16
//   the root lies at least 1/2048 from a half, far above its rounding.
// The angle table is read lane by lane.
#include <emmintrin.h>

#include <cstring>

#include "finger/arithmetic/ExactDividerSse2.h"
#include "finger/orientation/OrientationRows.h"

namespace nfe {

namespace {

__m128i Load(const NInt* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

__m128i Select(__m128i mask, __m128i chosen, __m128i other) {
  return _mm_or_si128(_mm_and_si128(mask, chosen), _mm_andnot_si128(mask, other));
}

__m128i Abs(__m128i value) {
  const __m128i sign = _mm_srai_epi32(value, 31);
  return _mm_sub_epi32(_mm_xor_si128(value, sign), sign);
}

// The nearest integer to the square root of v >= 0, or at least 256 when
// v >= 2^16.
__m128i NearestRoot(__m128i value) {
  const __m128i most = _mm_set1_epi32(1 << 16);
  const __m128i bounded = Select(_mm_cmpgt_epi32(value, most), most, value);
  return _mm_cvtps_epi32(_mm_sqrt_ps(_mm_cvtepi32_ps(bounded)));
}

__m128i Gather(const NByte* table, __m128i indexes) {
  alignas(16) NInt at[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(at), indexes);
  return _mm_setr_epi32(table[at[0]], table[at[1]], table[at[2]], table[at[3]]);
}

// How GradientOrientation brings a pair of values into the table: once the
// larger exceeds the table's last index (49 with the older quantisation),
// it becomes that index and the smaller its share of it, rounded as the
// quantisation rounds.
class Quantisation {
 public:
  explicit Quantisation(bool old) : old_(old), top_(_mm_set1_epi32(old ? 49 : 63)) {}

  __m128i Scaled(__m128i larger) const { return _mm_cmpgt_epi32(larger, top_); }
  __m128i Top() const { return top_; }

  // old: (49 smaller + larger / 2) / larger; new: (126 smaller + larger) /
  // (2 larger).
  __m128i Smaller(__m128i smaller, __m128i larger) const {
    if (old_) {
      const __m128i times49 =
          _mm_add_epi32(_mm_sub_epi32(_mm_slli_epi32(smaller, 6), _mm_slli_epi32(smaller, 4)), smaller);
      return DivideLanes(_mm_add_epi32(times49, _mm_srli_epi32(larger, 1)), larger);
    }
    const __m128i times126 = _mm_sub_epi32(_mm_slli_epi32(smaller, 7), _mm_slli_epi32(smaller, 1));
    return DivideLanes(_mm_add_epi32(times126, larger), _mm_add_epi32(larger, larger));
  }

 private:
  bool old_;
  __m128i top_;
};

// The ridge orientation (0 .. 127) of four tensor means. Inline, so that
// the constants stay in registers across a row.
[[gnu::always_inline]] inline __m128i Orientation(__m128i xx, __m128i yy, __m128i xy, const Quantisation& quantisation, const NByte* atan) {
  const __m128i difference = _mm_sub_epi32(xx, yy);
  const __m128i c = Abs(difference), e = Abs(_mm_add_epi32(xy, xy));
  const __m128i cLarger = _mm_cmpgt_epi32(c, e);
  const __m128i larger = Select(cLarger, c, e), smaller = Select(cLarger, e, c);
  const __m128i scaled = quantisation.Scaled(larger);
  const __m128i share = quantisation.Smaller(smaller, larger);
  const __m128i top = quantisation.Top();
  const __m128i column = Select(scaled, Select(cLarger, top, share), c);
  const __m128i row = Select(scaled, Select(cLarger, share, top), e);
  const __m128i d = Gather(atan, _mm_add_epi32(_mm_slli_epi32(row, 6), column));
  // The quarter the gradient lies in, and the ridge across it: a gradient
  // of a half turn (128) is 0, which the final mask also gives.
  const __m128i one = _mm_set1_epi32(1), sixtyFour = _mm_set1_epi32(64);
  const __m128i acrossDiagonal = Select(_mm_cmpgt_epi32(one, xy), _mm_add_epi32(d, sixtyFour), _mm_sub_epi32(sixtyFour, d));
  const __m128i alongDiagonal = Select(_mm_cmpgt_epi32(_mm_setzero_si128(), xy), _mm_sub_epi32(_mm_set1_epi32(128), d), d);
  const __m128i gradient = Select(_mm_cmpgt_epi32(one, difference), acrossDiagonal, alongDiagonal);
  return _mm_and_si128(_mm_add_epi32(gradient, sixtyFour), _mm_set1_epi32(127));
}

// The coherence (0 .. 255) of four tensor means, as CoherenceOf.
class Coherence {
 public:
  explicit Coherence(NInt minModule)
      : weakest_(_mm_set1_epi32(minModule * minModule)), by36_(ExactDivider(36)), byEnergy_(ExactDivider(65025)) {}

  // xx, yy >= 0.
  __m128i Of(__m128i xx, __m128i yy, __m128i xy) const {
    const __m128i zero = _mm_setzero_si128();
    const __m128i f = by36_.Divide(xx), g = by36_.Divide(yy);
    const __m128i weak = _mm_cmpgt_epi32(weakest_, _mm_add_epi32(f, g));
    const __m128i f4 = _mm_srai_epi32(f, 2), g4 = _mm_srai_epi32(g, 2);
    const __m128i energy = _mm_add_epi32(f4, g4);  // below 2^15
    const __m128i scale = byEnergy_.Divide(_mm_madd_epi16(energy, energy));
    const __m128i h = _mm_slli_epi32(_mm_srai_epi32(by36_.DivideTruncating(xy), 2), 1);
    const __m128i pairs = _mm_or_si128(_mm_and_si128(h, _mm_set1_epi32(0xFFFF)), _mm_slli_epi32(_mm_sub_epi32(f4, g4), 16));
    const __m128i root = NearestRoot(DivideLanes(_mm_madd_epi16(pairs, pairs), scale));
    return _mm_andnot_si128(_mm_or_si128(weak, _mm_cmpeq_epi32(scale, zero)), root);
  }

 private:
  __m128i weakest_;
  ExactDividerSse2 by36_;
  ExactDividerSse2 byEnergy_;
};

// Four 32-bit lanes saturated to bytes, written at out.
void StoreFour(NByte* out, __m128i lanes) {
  const __m128i words = _mm_packs_epi32(lanes, lanes);
  const auto bytes = static_cast<NUInt>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
  std::memcpy(out, &bytes, sizeof bytes);
}

// The pixels of whole groups of four; the answer is their number.
template <bool WithCoherence>
NULong OrientGroups(const TensorMeans& means, NULong width, const OrientationSettings& settings,
                    NByte* orientations, NByte* coherences) {
  const Quantisation quantisation(settings.useOldOrients);
  const Coherence coherence(settings.minModule);
  const NByte* atan = &NfeFingerLookups().atan[0][0];
  NULong x = 0;
  for (; x + 4 <= width; x += 4) {
    const __m128i xx = Load(means.xx + x), yy = Load(means.yy + x), xy = Load(means.xy + x);
    StoreFour(orientations + x, Orientation(xx, yy, xy, quantisation, atan));
    if constexpr (WithCoherence) StoreFour(coherences + x, coherence.Of(xx, yy, xy));
  }
  return x;
}

}  // namespace

void OrientRowSse2(const TensorMeans& means, NULong width, const OrientationSettings& settings,
                   NByte* orientations, NByte* coherences) {
  const bool withCoherence = coherences != nullptr;
  const NULong x = withCoherence ? OrientGroups<true>(means, width, settings, orientations, coherences)
                                 : OrientGroups<false>(means, width, settings, orientations, coherences);
  OrientRowScalar({means.xx + x, means.yy + x, means.xy + x}, width - x, settings, orientations + x,
                  withCoherence ? coherences + x : nullptr);
}

}  // namespace nfe
