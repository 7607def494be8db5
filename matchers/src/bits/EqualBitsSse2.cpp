// The equal-bit count in 16-byte vectors. SSE2 has no population count, so
// each byte's bits are summed as bit fields within the byte, and the byte
// counts are summed by _mm_sad_epu8 against zero into two 64-bit lanes.
#include <emmintrin.h>

#include "bits/EqualBits.h"

namespace nmatch {

namespace {

// Inlined into the loops: as calls, the vectors would go through memory.
#define N_VECTOR_INLINE inline __attribute__((always_inline))

// 16 zero bytes, then 16 bytes of ones: 16 bytes read from offset n keep
// the last n bytes of a vector.
alignas(16) constexpr NByte kTailMasks[32] = {
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

N_VECTOR_INLINE __m128i Load(const NByte* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

N_VECTOR_INLINE __m128i Differing(const NByte* a, const NByte* b, std::size_t at) {
  return _mm_xor_si128(Load(a + at), Load(b + at));
}

// The number of set bits of every byte, 0 to 8.
N_VECTOR_INLINE __m128i ByteCounts(__m128i x) {
  const __m128i ones = _mm_set1_epi8(0x55);
  const __m128i pairs = _mm_set1_epi8(0x33);
  const __m128i nibbles = _mm_set1_epi8(0x0F);
  x = _mm_sub_epi8(x, _mm_and_si128(_mm_srli_epi16(x, 1), ones));
  x = _mm_add_epi8(_mm_and_si128(x, pairs), _mm_and_si128(_mm_srli_epi16(x, 2), pairs));
  return _mm_and_si128(_mm_add_epi8(x, _mm_srli_epi16(x, 4)), nibbles);
}

N_VECTOR_INLINE __m128i SumBytes(__m128i counts) {
  return _mm_sad_epu8(counts, _mm_setzero_si128());
}

}  // namespace

std::uint64_t CountEqualBitsSse2(const NByte* a, const NByte* b, std::size_t size) {
  constexpr std::size_t kVector = 16;
  if (size < kVector) return CountEqualBitsScalar(a, b, size);
  __m128i sums = _mm_setzero_si128();
  std::size_t i = 0;
  // The byte counts of four vectors (at most 32 each) are added before
  // they are summed.
  for (; i + 4 * kVector <= size; i += 4 * kVector) {
    const __m128i counts = _mm_add_epi8(
        _mm_add_epi8(ByteCounts(Differing(a, b, i)), ByteCounts(Differing(a, b, i + kVector))),
        _mm_add_epi8(ByteCounts(Differing(a, b, i + 2 * kVector)),
                     ByteCounts(Differing(a, b, i + 3 * kVector))));
    sums = _mm_add_epi64(sums, SumBytes(counts));
  }
  for (; i + kVector <= size; i += kVector) {
    sums = _mm_add_epi64(sums, SumBytes(ByteCounts(Differing(a, b, i))));
  }
  const std::size_t rest = size - i;
  if (rest != 0) {
    // The run's last 16 bytes again, without the 16 - rest already counted.
    const __m128i tail = _mm_and_si128(Differing(a, b, size - kVector), Load(kTailMasks + rest));
    sums = _mm_add_epi64(sums, SumBytes(ByteCounts(tail)));
  }
  const auto differing =
      static_cast<std::uint64_t>(_mm_cvtsi128_si64(sums)) +
      static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
  return 8 * std::uint64_t{size} - differing;
}

}  // namespace nmatch
