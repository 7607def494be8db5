/*
 * Compares pixels at the corners of small sampling squares and adds each absolute difference to
 * one of three neighbouring cells.
 */
#include "finger/framing/EdgeEnergyGrid.h"

#include <cstdlib>

namespace nfe {

EdgeGridSize NfeEdgeGridSize(NInt width, NInt height) { return {(width - 10) / 2, (height - 14) / 3}; }

void NfeCollectEdgeEnergy(NInt height, SourcePixels region, EdgeGridSize grid, NLong* cells) {
  const auto columns = static_cast<NSizeType>(grid.columns);
  for (NSizeType i = 0; i < columns * static_cast<NSizeType>(grid.rows); ++i) cells[i] = 0;
  for (NInt y = 7; y < height - 13; y += 3) {
    const NByte* top = region.Row(y);
    const NByte* bottom = region.Row(y + 6);
    // The first sampled row, y = 7, belongs to grid row 1, so that above is row 0 and not outside
    // cells.
    NLong* cell = cells + static_cast<NSizeType>((y - 7) / 3 + 1) * columns;
    NLong* above = cell - columns;
    for (NInt c = 1; c <= grid.columns - 2; ++c) {
      const NInt x = 2 * c + 3;
      const NInt a = top[x], b = top[x + 4], cc = bottom[x], d = bottom[x + 4];
      cell[c] += std::abs(a - d) + std::abs(b - cc);
      above[c] += std::abs(b - a);
      cell[c - 1] += std::abs(a - cc);
    }
  }
}

}  // namespace nfe
