// Writing four pixels held one per 32-bit lane as 12 bytes of an RGB24 row,
// for the SSE2 kernels that make RGB24 from 4-byte pixels. SSE2 has no byte
// shuffle: each 64-bit half squeezes its two pixels into six bytes with
// shifts and masks, and the halves are stored as 8-byte words six bytes
// apart. Each store writes two bytes past its pixels, which the next store
// writes over; so the last store of a run of blocks runs two bytes into the
// pixel after it, and callers take a block only while a pixel follows it.
#pragma once

#include <emmintrin.h>
#include <xmmintrin.h>

#include "NDefs.h"
#include "pixels/VectorInline.h"

namespace nraster {

// R G B x R' G' B' x in each half to R G B R' G' B' followed by two bytes
// that the next store overwrites.
N_VECTOR_INLINE __m128i WithoutFourthBytes(__m128i pixels) {
  const __m128i firstPixel = _mm_set1_epi64x(0xFFFFFF);
  return _mm_or_si128(_mm_and_si128(pixels, firstPixel),
                      _mm_andnot_si128(firstPixel, _mm_srli_epi64(pixels, 8)));
}

// The six leading bytes of each half, at `at` and `at + 6`. The high half
// is stored by the single-precision form, whose builtin makes no alignment
// claim (the double form dereferences a double pointer).
N_VECTOR_INLINE void StoreSixBytePairs(NByte* at, __m128i pairs) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(at), pairs);
  _mm_storeh_pi(reinterpret_cast<__m64*>(at + 6), _mm_castsi128_ps(pairs));
}

}  // namespace nraster
