// The distance and angle of every coordinate difference that neighbour
// selection looks at, computed once and shared read-only by all threads.
#pragma once

#include <cstdint>

#include "NRecordsDefs.h"

namespace nrec {

// Differences up to this on both axes are looked up.
inline constexpr NInt kMaxNeighborAxisDistance = 254;
// The distance of a pair too far apart to be neighbours.
inline constexpr NInt kFarNeighborDistance = 255;

// Row |dy|, column |dx|: (D << 8) | A, with D the Euclidean distance rounded
// to the nearest integer and capped at 255, and A the direction atan2(dy, dx)
// in 1/256 turns, rounded (0 to 64). The entry of (0, 0) is 0x0040.
struct NeighborTable {
  static constexpr NInt kSide = 256;
  uint16_t entries[kSide][kSide];

  NInt Distance(NInt absDy, NInt absDx) const { return entries[absDy][absDx] >> 8; }
  NInt Angle(NInt absDy, NInt absDx) const { return entries[absDy][absDx] & 0xFF; }
};

const NeighborTable& TheNeighborTable();

}  // namespace nrec

#if defined(GLIMRA_TEST_SEAMS)
// The table entry of row absDy and column absDx, each 0 to 255.
NREC_API uint16_t NTestNFNeighborTableEntry(NInt absDy, NInt absDx);
#endif
