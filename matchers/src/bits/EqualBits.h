// The number of equal bits of two byte runs, the similarity that the face
// and iris matchers compare their binary codes by: 8 x size minus the
// population count of the runs' exclusive or.
//
// The SSE2 form is the one the matchers use on x86-64, whose baseline
// includes SSE2; it hands runs shorter than a vector to the scalar form.
// The scalar form is its twin, which tests hold it to bit for bit, and the
// form on other processors. Both count every byte of runs of any size.
#pragma once

#include <cstddef>
#include <cstdint>

#include "NDefs.h"

namespace nmatch {

std::uint64_t CountEqualBitsScalar(const NByte* a, const NByte* b, std::size_t size);

#if defined(__SSE2__)
std::uint64_t CountEqualBitsSse2(const NByte* a, const NByte* b, std::size_t size);
#endif

inline std::uint64_t CountEqualBits(const NByte* a, const NByte* b, std::size_t size) {
#if defined(__SSE2__)
  return CountEqualBitsSse2(a, b, size);
#else
  return CountEqualBitsScalar(a, b, size);
#endif
}

}  // namespace nmatch
