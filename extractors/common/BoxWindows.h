// The sums of pixel values and of their squares over the square window
// around every pixel of a raster, at a cost per pixel that does not depend on
// the radius: running column sums move down one row at a time, and a running
// sum of those columns moves along each row.
#pragma once

#include <algorithm>

#include "NDefs.h"
#include "common/SlidingWindows.h"

namespace nfeatures {

struct WindowSums {
  NLong sum;
  NLong squares;
  // Pixels of the window inside the raster.
  NLong count;
};

// Visits visit(x, y, sums) for every pixel, rows top to bottom, over the
// (2 radius + 1)-square window cut at the border. columns is scratch of
// 2 x width entries. The sums are 64-bit: they are exact for any raster.
template <typename Visit>
void ForEachWindow(NUInt width, NUInt height, const NByte* pixels, NULong radius, NLong* columns,
                   Visit visit) {
  NLong* columnSums = columns;
  NLong* columnSquares = columns + width;
  const auto addRow = [&](NULong row, NLong sign) {
    const NByte* pixel = pixels + row * width;
    for (NUInt x = 0; x < width; ++x) {
      const NLong value = pixel[x];
      columnSums[x] += sign * value;
      columnSquares[x] += sign * value * value;
    }
  };
  std::fill(columns, columns + 2 * NULong{width}, 0);
  for (NULong row = 0; row <= radius && row < height; ++row) addRow(row, 1);

  for (NULong y = 0; y < height; ++y) {
    if (y > 0) {
      if (y + radius < height) addRow(y + radius, 1);
      if (y > radius) addRow(y - radius - 1, -1);
    }
    const auto rowCount = static_cast<NLong>(SpanAround(y, radius, height).Size());
    WindowSums sums{0, 0, 0};
    for (NULong x = 0; x <= radius && x < width; ++x) {
      sums.sum += columnSums[x];
      sums.squares += columnSquares[x];
    }
    for (NULong x = 0; x < width; ++x) {
      if (x > 0) {
        if (x + radius < width) {
          sums.sum += columnSums[x + radius];
          sums.squares += columnSquares[x + radius];
        }
        if (x > radius) {
          sums.sum -= columnSums[x - radius - 1];
          sums.squares -= columnSquares[x - radius - 1];
        }
      }
      sums.count = rowCount * static_cast<NLong>(SpanAround(x, radius, width).Size());
      visit(static_cast<NUInt>(x), static_cast<NUInt>(y), sums);
    }
  }
}

}  // namespace nfeatures
