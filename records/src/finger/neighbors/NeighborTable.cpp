#include "finger/neighbors/NeighborTable.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nrec {

namespace {

constexpr double kTurnsPerRadian = 128.0 / std::numbers::pi;
constexpr uint16_t kSamePointEntry = 0x0040;

// Fills its table in place when constructed: the table is too large for the
// stack.
struct ComputedNeighborTable {
  ComputedNeighborTable() {
    for (NInt dy = 0; dy < NeighborTable::kSide; ++dy) {
      for (NInt dx = 0; dx < NeighborTable::kSide; ++dx) {
        const long distance = std::lround(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
        const long angle = std::lround(std::atan2(dy, dx) * kTurnsPerRadian);
        table.entries[dy][dx] =
            static_cast<uint16_t>((std::min<long>(distance, kFarNeighborDistance) << 8) | angle);
      }
    }
    table.entries[0][0] = kSamePointEntry;
  }

  NeighborTable table;
};

}  // namespace

const NeighborTable& TheNeighborTable() {
  // Built by the first caller; the language makes other threads wait for it.
  static const ComputedNeighborTable computed;
  return computed.table;
}

}  // namespace nrec

#if defined(GLIMRA_TEST_SEAMS)
uint16_t NTestNFNeighborTableEntry(NInt absDy, NInt absDx) {
  return nrec::TheNeighborTable().entries[absDy][absDx];
}
#endif
