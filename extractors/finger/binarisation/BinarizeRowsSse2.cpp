// Sixteen pixels at a time with unsigned byte comparisons: a >= b exactly
// where max(a, b) == a. The floor of a halved sum is the rounded-up average
// less the low bit of the two values' difference.
#include "finger/binarisation/BinarizeRows.h"
#include "finger/rows/LanesSse2.h"

namespace nfe {

namespace {

__m128i AtLeast(__m128i a, __m128i b) { return _mm_cmpeq_epi8(_mm_max_epu8(a, b), a); }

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
  for (; x + 16 <= width; x += 16) StoreLanes(out + x, AtLeast(LoadLanes(values + x), LoadLanes(means + x)));
  ThresholdRowScalar(values + x, means + x, out + x, width - x);
}

void ThresholdByPairRowSse2(const NByte* values, const NByte* first, const NByte* second, NByte* out,
                            NULong width) {
  NULong x = 0;
  for (; x + 16 <= width; x += 16) {
    const __m128i a = LoadLanes(first + x), b = LoadLanes(second + x);
    const __m128i halved = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), _mm_set1_epi8(1)));
    StoreLanes(out + x, AtLeast(LoadLanes(values + x), halved));
  }
  ThresholdByPairRowScalar(values + x, first + x, second + x, out + x, width - x);
}

void ThresholdByDensityRowSse2(const NByte* values, const NByte* densities, const NByte* const means[3], NInt high,
                               NInt low, NByte* out, NULong width) {
  const AtLeastLimit dense(high), middling(low);
  NULong x = 0;
  for (; x + 16 <= width; x += 16) {
    const __m128i density = LoadLanes(densities + x);
    const __m128i mean =
        SelectLanes(dense.Of(density), LoadLanes(means[0] + x),
                    SelectLanes(middling.Of(density), LoadLanes(means[1] + x), LoadLanes(means[2] + x)));
    StoreLanes(out + x, AtLeast(LoadLanes(values + x), mean));
  }
  const NByte* const rest[3] = {means[0] + x, means[1] + x, means[2] + x};
  ThresholdByDensityRowScalar(values + x, densities + x, rest, high, low, out + x, width - x);
}

}  // namespace nfe
