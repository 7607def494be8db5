// 16- and 8-byte loads and stores for the SSE2 kernels: rows come from callers'
// buffers at any address, so no access may assume alignment.
#pragma once

#include <emmintrin.h>

#include "NDefs.h"
#include "pixels/VectorInline.h"

namespace nraster {

N_VECTOR_INLINE __m128i LoadUnaligned(const NByte* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// Eight bytes into the low half, the high half zero.
N_VECTOR_INLINE __m128i LoadEightUnaligned(const NByte* at) {
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at));
}

N_VECTOR_INLINE void StoreUnaligned(NByte* at, __m128i bytes) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at), bytes);
}

}  // namespace nraster
