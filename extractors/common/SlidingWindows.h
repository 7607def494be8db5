// Square windows that slide over an 8-bit raster: the span of a window cut
// at the border, and a histogram of the window that moves along a row, one
// column of the window entering and one leaving per step.
#pragma once

#include <algorithm>

#include "NDefs.h"

namespace nfeatures {

// The positions within radius of position among 0 .. count - 1.
struct Span {
  NULong first;
  NULong last;
  NULong Size() const { return last - first + 1; }
};

inline Span SpanAround(NULong position, NULong radius, NULong count) {
  return {position > radius ? position - radius : 0, std::min(count - 1, position + radius)};
}

// The levels of a window, counted one by one and in groups of 16, so that
// the count below a level adds at most 15 groups and 15 levels.
struct WindowHistogram {
  NULong counts[256];
  NULong groups[16];

  // A column of rows pixels, stride bytes apart, enters or leaves.
  void Add(const NByte* top, NULong stride, NULong rows) {
    for (NULong r = 0; r < rows; ++r) {
      const NByte level = top[r * stride];
      ++counts[level];
      ++groups[level >> 4];
    }
  }
  void Remove(const NByte* top, NULong stride, NULong rows) {
    for (NULong r = 0; r < rows; ++r) {
      const NByte level = top[r * stride];
      --counts[level];
      --groups[level >> 4];
    }
  }

  NULong Below(int level) const {
    NULong sum = 0;
    for (int g = 0; g < level >> 4; ++g) sum += groups[g];
    for (int l = level & ~15; l < level; ++l) sum += counts[l];
    return sum;
  }
};

// Moves a window of the given radius along a row of width columns whose
// rows of the window start at windowTop, and calls visit(x, columns, h)
// with the histogram h of the window around column x and the span of its
// columns.
template <typename Visit>
void SlideAlongRow(const NByte* windowTop, NULong stride, NULong rows, NULong width,
                   NULong radius, Visit visit) {
  WindowHistogram histogram{};
  for (NULong x = 0; x <= radius && x < width; ++x) histogram.Add(windowTop + x, stride, rows);
  for (NULong x = 0; x < width; ++x) {
    if (x > 0) {
      if (x + radius < width) histogram.Add(windowTop + x + radius, stride, rows);
      if (x > radius) histogram.Remove(windowTop + x - radius - 1, stride, rows);
    }
    visit(x, SpanAround(x, radius, width), static_cast<const WindowHistogram&>(histogram));
  }
}

}  // namespace nfeatures
