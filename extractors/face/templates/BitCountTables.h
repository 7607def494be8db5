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

}  // namespace nle
