#include "finger/storedforms/FingerStoredSizes.h"

#include <bit>

#include "finger/FingerRecordRules.h"

namespace nrec {

std::uint64_t V2MinutiaSize(NInt minutiaFormat) {
  return 4 + static_cast<std::uint64_t>(
                 std::popcount(static_cast<NUInt>(minutiaFormat & kAllMinutiaFormatBits)));
}

std::uint64_t RidgeCountsSize(NInt ridgeCountsType, NInt neighborCount, bool wide) {
  // Compact: a nibble per count and a byte per index, pairs of slots packed
  // together; wide: a byte per count and two per index.
  const std::uint64_t pairs = (static_cast<std::uint64_t>(neighborCount) + 1) / 2;
  using enum NFRidgeCountsType;
  switch (static_cast<NFRidgeCountsType>(ridgeCountsType)) {
    case None:
      return 0;
    case FourNeighbors:
      return wide ? 4 : 2;
    case EightNeighbors:
      return wide ? 8 : 4;
    case FourNeighborsWithIndexes:
      return wide ? 12 : 6;
    case EightNeighborsWithIndexes:
      return wide ? 24 : 12;
    case VariableNeighborsWithIndexes:
      return wide ? 2 + 6 * pairs : 1 + 3 * pairs;
  }
  return 0;
}

}  // namespace nrec
