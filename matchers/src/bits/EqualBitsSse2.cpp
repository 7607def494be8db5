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

// Adds the bits of a and b to the bits of ones (a carry-save adder): ones
// keeps the sums' low bits and carries receives their high bits.
N_VECTOR_INLINE void CarrySave(__m128i& carries, __m128i& ones, __m128i a, __m128i b) {
  const __m128i partial = _mm_xor_si128(ones, a);
  carries = _mm_or_si128(_mm_and_si128(ones, a), _mm_and_si128(partial, b));
  ones = _mm_xor_si128(partial, b);
}

constexpr std::size_t kVector = 16;
constexpr std::size_t kBlock = 16 * kVector;

// Adds the differing bits of the four vectors from byte `at` on into ones
// and twos; returns the carries of weight 4.
N_VECTOR_INLINE __m128i AddFour(const NByte* a, const NByte* b, std::size_t at, __m128i& twos,
                                __m128i& ones) {
  __m128i twosA, twosB, fours;
  CarrySave(twosA, ones, Differing(a, b, at), Differing(a, b, at + kVector));
  CarrySave(twosB, ones, Differing(a, b, at + 2 * kVector), Differing(a, b, at + 3 * kVector));
  CarrySave(fours, twos, twosA, twosB);
  return fours;
}

// The same for eight vectors, down to the carries of weight 8.
N_VECTOR_INLINE __m128i AddEight(const NByte* a, const NByte* b, std::size_t at, __m128i& fours,
                                 __m128i& twos, __m128i& ones) {
  const __m128i foursA = AddFour(a, b, at, twos, ones);
  const __m128i foursB = AddFour(a, b, at + 4 * kVector, twos, ones);
  __m128i eights;
  CarrySave(eights, fours, foursA, foursB);
  return eights;
}

// The differing bits of whole blocks of 16 vectors, counted the Harley-Seal
// way: a tree of carry-save adders sums the vectors bit by bit into
// counters of weight 1, 2, 4, 8 and 16, so that only one vector per block
// (the sixteens) and the four counters at the end need a bit count.
// Returns the count in two 64-bit lanes; *pDone receives the bytes
// counted.
__m128i CountBlocks(const NByte* a, const NByte* b, std::size_t size, std::size_t* pDone) {
  __m128i ones = _mm_setzero_si128();
  __m128i twos = _mm_setzero_si128();
  __m128i fours = _mm_setzero_si128();
  __m128i eights = _mm_setzero_si128();
  __m128i sixteens = _mm_setzero_si128();
  std::size_t i = 0;
  for (; i + kBlock <= size; i += kBlock) {
    const __m128i eightsA = AddEight(a, b, i, fours, twos, ones);
    const __m128i eightsB = AddEight(a, b, i + 8 * kVector, fours, twos, ones);
    __m128i sixteensOfBlock;
    CarrySave(sixteensOfBlock, eights, eightsA, eightsB);
    sixteens = _mm_add_epi64(sixteens, SumBytes(ByteCounts(sixteensOfBlock)));
  }
  *pDone = i;
  __m128i sums = _mm_slli_epi64(sixteens, 4);
  sums = _mm_add_epi64(sums, _mm_slli_epi64(SumBytes(ByteCounts(eights)), 3));
  sums = _mm_add_epi64(sums, _mm_slli_epi64(SumBytes(ByteCounts(fours)), 2));
  sums = _mm_add_epi64(sums, _mm_slli_epi64(SumBytes(ByteCounts(twos)), 1));
  return _mm_add_epi64(sums, SumBytes(ByteCounts(ones)));
}

}  // namespace

std::uint64_t CountEqualBitsSse2(const NByte* a, const NByte* b, std::size_t size) {
  if (size < kVector) return CountEqualBitsScalar(a, b, size);
  std::size_t i = 0;
  __m128i sums = size >= kBlock ? CountBlocks(a, b, size, &i) : _mm_setzero_si128();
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
