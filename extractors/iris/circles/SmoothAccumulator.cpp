// Summing neighbouring cells of the vote accumulator, so that a circle whose
// votes spread over adjacent centres and radii still stands out.
#include <algorithm>
#include <cstddef>

#include "iris/circles/CircleSearch.h"

namespace nee {

namespace {

// v[i] = v[i - 1] + v[i] + v[i + 1] along a line of n cells step apart, in
// place; the first and last cells keep their values.
void RunningSumOfThree(NInt* line, NInt n, std::ptrdiff_t step) {
  if (n < 3) return;
  NInt previous = line[0];
  for (NInt i = 1; i < n - 1; ++i) {
    NInt& cell = line[i * step];
    const NInt current = cell;
    cell = previous + current + line[(i + 1) * step];
    previous = current;
  }
}

void WindowOf(NInt centre, NInt half, NInt size, NInt* first, NInt* last) {
  if (centre == -1 || half == -1) {
    *first = 0;
    *last = size;
    return;
  }
  *first = std::max(0, centre - half);
  *last = std::min(size, centre + half + 1);
}

}  // namespace

void NeeSmoothAccumulator(NInt* accumulator, NInt slices, NInt rows, NInt columns, NInt centreX,
                          NInt centreY, NInt half) {
  NInt firstColumn, lastColumn, firstRow, lastRow;
  WindowOf(centreX, half, columns, &firstColumn, &lastColumn);
  WindowOf(centreY, half, rows, &firstRow, &lastRow);
  const std::ptrdiff_t sliceCells = static_cast<std::ptrdiff_t>(rows) * columns;
  for (NInt slice = 0; slice < slices; ++slice) {
    NInt* plane = accumulator + slice * sliceCells;
    for (NInt row = firstRow; row < lastRow; ++row) {
      RunningSumOfThree(plane + static_cast<std::ptrdiff_t>(row) * columns + firstColumn,
                        lastColumn - firstColumn, 1);
    }
    for (NInt column = firstColumn; column < lastColumn; ++column) {
      RunningSumOfThree(plane + static_cast<std::ptrdiff_t>(firstRow) * columns + column,
                        lastRow - firstRow, columns);
    }
  }
  if (slices <= 2) return;
  for (std::ptrdiff_t cell = 0; cell < sliceCells; ++cell) {
    RunningSumOfThree(accumulator + cell, slices, sliceCells);
  }
}

}  // namespace nee
