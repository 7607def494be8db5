// Sixteen pixels at a time with unsigned byte comparisons: a >= b exactly
// where max(a, b) == a. The floor of a halved sum is the rounded-up average
// less the low bit of the two values' difference.
#include <emmintrin.h>

#include "finger/binarisation/BinarizeRows.h"

namespace nfe {

namespace {

__m128i Load(const NByte* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }
void Store(NByte* at, __m128i value) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), value); }

__m128i AtLeast(__m128i a, __m128i b) { return _mm_cmpeq_epi8(_mm_max_epu8(a, b), a); }

__m128i Select(__m128i mask, __m128i chosen, __m128i other) {
  return _mm_or_si128(_mm_and_si128(mask, chosen), _mm_andnot_si128(mask, other));
}

// Lanes whose byte is at least a limit of any size.
class AtLeastLimit {
 public:
  explicit AtLeastLimit(NInt limit)
      : limit_(_mm_set1_epi8(static_cast<char>(limit < 0 ? 0 : limit > 255 ? 255 : limit))), never_(limit > 255) {}

  __m128i Of(__m128i bytes) const { return never_ ? _mm_setzero_si128() : AtLeast(bytes, limit_); }

 private:
  __m128i limit_;
  bool never_;
};

}  // namespace

void ThresholdRowSse2(const NByte* values, const NByte* means, NByte* out, NULong width) {
  NULong x = 0;
  for (; x + 16 <= width; x += 16) Store(out + x, AtLeast(Load(values + x), Load(means + x)));
  ThresholdRowScalar(values + x, means + x, out + x, width - x);
}

void ThresholdByPairRowSse2(const NByte* values, const NByte* first, const NByte* second, NByte* out,
                            NULong width) {
  NULong x = 0;
  for (; x + 16 <= width; x += 16) {
    const __m128i a = Load(first + x), b = Load(second + x);
    const __m128i halved = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), _mm_set1_epi8(1)));
    Store(out + x, AtLeast(Load(values + x), halved));
  }
  ThresholdByPairRowScalar(values + x, first + x, second + x, out + x, width - x);
}

void ThresholdByDensityRowSse2(const NByte* values, const NByte* densities, const NByte* const means[3], NInt high,
                               NInt low, NByte* out, NULong width) {
  const AtLeastLimit dense(high), middling(low);
  NULong x = 0;
  for (; x + 16 <= width; x += 16) {
    const __m128i density = Load(densities + x);
    const __m128i mean = Select(dense.Of(density), Load(means[0] + x),
                                Select(middling.Of(density), Load(means[1] + x), Load(means[2] + x)));
    Store(out + x, AtLeast(Load(values + x), mean));
  }
  const NByte* const rest[3] = {means[0] + x, means[1] + x, means[2] + x};
  ThresholdByDensityRowScalar(values + x, densities + x, rest, high, low, out + x, width - x);
}

}  // namespace nfe
