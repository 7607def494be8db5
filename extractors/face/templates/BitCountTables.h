// Bit-count tables of template comparison and voting: the Hamming distance of
// two subrecords is counted sixteen bits at a time, and the vote counts eight
// records' bits at a time.
#pragma once

#include <array>

#include "NDefs.h"

namespace nle {

// Entry i: 16 minus the number of set bits of i, so that the entry at a XOR b
// is the number of equal bits of the 16-bit words a and b.
extern const std::array<NByte, 65536> kEqualBits;

// Entry i: the number of set bits of the byte i.
extern const std::array<NByte, 256> kBitCounts;

// Equal bits of two blocks compared as little-endian 16-bit words; a trailing
// odd byte is not compared.
inline NInt EqualBits(const NByte* a, const NByte* b, NInt size) {
  NInt equal = 0;
  for (NInt i = 0; i + 1 < size; i += 2) {
    const unsigned wordA = a[i] | (static_cast<unsigned>(a[i + 1]) << 8);
    const unsigned wordB = b[i] | (static_cast<unsigned>(b[i + 1]) << 8);
    equal += kEqualBits[wordA ^ wordB];
  }
  return equal;
}

}  // namespace nle
