// Sixteen-byte lanes of the rows the SSE2 kernels share: rows start
// wherever their image puts them, so loads and stores are unaligned.
#pragma once

#include <emmintrin.h>

namespace nfe {

inline __m128i LoadLanes(const void* at) { return _mm_loadu_si128(static_cast<const __m128i*>(at)); }

inline void StoreLanes(void* at, __m128i value) { _mm_storeu_si128(static_cast<__m128i*>(at), value); }

// The lanes of chosen where mask is all ones, of other where it is zero.
inline __m128i SelectLanes(__m128i mask, __m128i chosen, __m128i other) {
  return _mm_or_si128(_mm_and_si128(mask, chosen), _mm_andnot_si128(mask, other));
}

}  // namespace nfe
