// The neighbourhood of one minutia in the form that the local similarity
// reads: eight neighbour slots in 16-bit lanes, so that the vector form
// compares all slots of two minutiae at once. Slots beyond the record's
// four or eight, and empty slots, are absent: every lane 0.
#pragma once

#include <cstdint>

namespace nmatch::finger {

inline constexpr int kSlotLanes = 8;

struct alignas(16) NeighborFeatures {
  // The distance code of the neighbour, 0 to 254.
  int16_t distance[kSlotLanes];
  // The neighbour's direction minus the minutia's, 1/256 turns.
  int16_t angle[kSlotLanes];
  // 0 to 255; 255 unknown.
  int16_t ridgeCount[kSlotLanes];
  // The neighbour's minutia type, 0 (unknown) to 3.
  int16_t type[kSlotLanes];
  // -1 where the slot holds a neighbour, else 0.
  int16_t present[kSlotLanes];
};

static_assert(sizeof(NeighborFeatures) == 80);

}  // namespace nmatch::finger
