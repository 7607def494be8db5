// SSE2 has no byte shuffle, so the exchange is done with byte shifts and
// masks over blocks of 48 bytes (16 pixels), where the three-byte groups
// line up with the three vectors again. In a vector that starts at byte o of
// the block, lane j holds the first byte of a group when (o + j) % 3 == 0:
// it takes the byte two lanes on; the third byte of a group takes the byte
// two lanes back; the middle byte stays. The bytes two lanes on or back come
// from the neighbouring vector of the same block, except where the lane is
// not used, so no block reads outside itself.
#include <emmintrin.h>

#include "frames/RgbRows.h"

namespace capture {
namespace {

constexpr std::size_t kBlockBytes = 48;

// Lanes of a vector starting at byte `offset` of a block whose byte index
// modulo 3 equals `phase`.
__m128i PhaseMask(std::size_t offset, std::size_t phase) {
  alignas(16) std::uint8_t lanes[16];
  for (std::size_t j = 0; j < 16; ++j) lanes[j] = (offset + j) % 3 == phase ? 0xFF : 0x00;
  return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
}

struct BlockMasks {
  __m128i first[3];
  __m128i middle[3];
  __m128i third[3];
};

BlockMasks MakeMasks() {
  BlockMasks masks{};
  for (std::size_t v = 0; v < 3; ++v) {
    masks.first[v] = PhaseMask(16 * v, 0);
    masks.middle[v] = PhaseMask(16 * v, 1);
    masks.third[v] = PhaseMask(16 * v, 2);
  }
  return masks;
}

inline __m128i Exchange(__m128i here, __m128i twoOn, __m128i twoBack, const BlockMasks& masks,
                        std::size_t v) {
  return _mm_or_si128(
      _mm_or_si128(_mm_and_si128(twoOn, masks.first[v]), _mm_and_si128(here, masks.middle[v])),
      _mm_and_si128(twoBack, masks.third[v]));
}

}  // namespace

void SwapRedBlueRowSse2(const std::uint8_t* source, std::uint8_t* destination, std::size_t bytes) {
  static const BlockMasks masks = MakeMasks();
  const std::size_t blockBytes = bytes - bytes % kBlockBytes;
  for (std::size_t at = 0; at < blockBytes; at += kBlockBytes) {
    const auto* in = reinterpret_cast<const __m128i*>(source + at);
    auto* out = reinterpret_cast<__m128i*>(destination + at);
    const __m128i a = _mm_loadu_si128(in);
    const __m128i b = _mm_loadu_si128(in + 1);
    const __m128i c = _mm_loadu_si128(in + 2);
    // Bytes 2..17, 18..33 and 34..47 of the block, and -2..13, 14..29, 30..45.
    const __m128i aOn = _mm_or_si128(_mm_srli_si128(a, 2), _mm_slli_si128(b, 14));
    const __m128i bOn = _mm_or_si128(_mm_srli_si128(b, 2), _mm_slli_si128(c, 14));
    const __m128i cOn = _mm_srli_si128(c, 2);
    const __m128i aBack = _mm_slli_si128(a, 2);
    const __m128i bBack = _mm_or_si128(_mm_srli_si128(a, 14), _mm_slli_si128(b, 2));
    const __m128i cBack = _mm_or_si128(_mm_srli_si128(b, 14), _mm_slli_si128(c, 2));
    _mm_storeu_si128(out, Exchange(a, aOn, aBack, masks, 0));
    _mm_storeu_si128(out + 1, Exchange(b, bOn, bBack, masks, 1));
    _mm_storeu_si128(out + 2, Exchange(c, cOn, cBack, masks, 2));
  }
  SwapRedBlueRowScalar(source + blockBytes, destination + blockBytes, bytes - blockBytes);
}

}  // namespace capture
