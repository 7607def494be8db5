// The square window of a given radius moved over every pixel of an image at
// a cost per pixel that does not depend on the radius: column sums over the
// rows of the window move down one row at a time (a row enters at the
// bottom, one leaves at the top), and a running sum of those columns moves
// along each row. Sums are taken over the part of the window inside the
// image, which is also the sum of a window padded with zeros.
#pragma once

#include <algorithm>

#include "NDefs.h"
#include "common/SlidingWindows.h"

namespace nfe {

// Calls enter(row) and leave(row) as the rows of the window change and
// emit(y, rows) once the window of row y (rows: its span inside the image)
// is complete. A row leaves before the next one enters, so a ring of
// min(2 radius + 1, height) rows holds every row the window still needs;
// emit(y) may overwrite row y of the image, since no row above y enters
// again and rows below y have not been read yet.
template <typename Enter, typename Leave, typename Emit>
void StepWindowDown(NULong height, NULong radius, Enter enter, Leave leave, Emit emit) {
  for (NULong row = 0; row <= radius && row < height; ++row) enter(row);
  for (NULong y = 0; y < height; ++y) {
    if (y > radius) leave(y - radius - 1);
    if (y > 0 && y + radius < height) enter(y + radius);
    emit(y, nfeatures::SpanAround(y, radius, height));
  }
}

// Calls visit(x, windowSum, columns) for x = 0 .. width - 1 with the sum of
// columnSums over the columns within radius of x (columns: their span).
// Sum is any type with += and -= (a number, or a tuple of sums) wide enough
// for a whole window; the column sums may be narrower.
template <typename Sum, typename Column, typename Visit>
void SlideAlongRow(const Column* columnSums, NULong width, NULong radius, Visit visit) {
  Sum window{};
  for (NULong x = 0; x <= radius && x < width; ++x) window += columnSums[x];
  for (NULong x = 0; x < width; ++x) {
    if (x > 0) {
      if (x + radius < width) window += columnSums[x + radius];
      if (x > radius) window -= columnSums[x - radius - 1];
    }
    visit(x, static_cast<const Sum&>(window), nfeatures::SpanAround(x, radius, width));
  }
}

// Whether a window of bytes (each at most 255) fits a 32-bit sum, whose
// arithmetic and division are cheaper: true unless both the window and the
// image are very large.
inline bool ByteWindowFits32Bits(NULong radius, NULong width, NULong height) {
  const NULong side = 2 * radius + 1;
  return 255 * std::min(side, width) * std::min(side, height) <= 0xFFFFFFFFull;
}

}  // namespace nfe
