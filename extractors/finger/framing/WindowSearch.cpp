/*
 * Finds the best window position with two sliding sums, one down the rows for each column and one
 * along the columns, so no window is summed afresh.
 */
#include "finger/framing/WindowSearch.h"

namespace nfe {

WindowSpot NfeSearchWindow(NInt columns, NInt rows, const NLong* cells, NInt windowColumns,
                           NInt windowRows, NLong* columnSums) {
  WindowSpot best{0, 0, 0};
  const auto width = static_cast<NSizeType>(columns);
  const auto cell = [&](NInt r, NInt c) { return cells[static_cast<NSizeType>(r) * width + c]; };
  for (NInt c = 0; c < columns; ++c) {
    columnSums[c] = 0;
    for (NInt r = 0; r < windowRows && r < rows; ++r) columnSums[c] += cell(r, c);
  }
  for (NInt top = 0; top < rows - windowRows; ++top) {
    if (top > 0) {
      // The window moves down one row: the row below enters, its top row leaves.
      for (NInt c = 0; c < columns; ++c)
        columnSums[c] += cell(top + windowRows - 1, c) - cell(top - 1, c);
    }
    NLong running = 0;
    for (NInt j = 0; j < columns; ++j) {
      // Here running covers the windowColumns columns before j, or fewer near the left edge.
      // Column sums 1, 5, 2, 4 and a width of 2 give 0, 1, 6, 7, so column 1 wins.
      if (running > best.sum) best = {running, j - windowColumns < 0 ? 0 : j - windowColumns, top};
      running += columnSums[j];
      if (j >= windowColumns) running -= columnSums[j - windowColumns];
    }
  }
  return best;
}

}  // namespace nfe
