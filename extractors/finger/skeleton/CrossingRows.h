// Finding the ridge pixels of a skeleton row whose crossing number a stage
// looks for (endings, bifurcations), sixteen pixels at a time: skeletons
// are mostly background and mostly plain ridge, so the stages that visit
// only endings or junctions skip whole spans of a row instead of reading
// the ring of every ridge pixel. The SSE2 kernel gives the same bits as its
// scalar twin.
#pragma once

#include <algorithm>
#include <bit>

#include "finger/orientation/UsableArea.h"
#include "finger/skeleton/SkeletonPixels.h"

namespace nfe {

// The rows above, at and below the row looked at, and where a stage only
// visits usable pixels, its row of the orientation image (else null).
struct CrossingRows {
  const NByte* above;
  const NByte* row;
  const NByte* below;
  const NByte* orientations;
};

// A set of crossing numbers (0 .. 4): bit c stands for crossing number c.
inline constexpr NUInt CrossingSet(NUInt crossing) { return NUInt{1} << crossing; }

inline bool IsCrossingPixel(const CrossingRows& rows, NULong x, NUInt crossings) {
  if (!IsRidge(rows.row[x])) return false;
  if (rows.orientations != nullptr && !IsUsable(rows.orientations[x])) return false;
  return (crossings >> kCrossingNumbers[PatternOfRows(rows.above, rows.row, rows.below, static_cast<NUInt>(x))] &
          1) != 0;
}

inline constexpr NULong kCrossingSpan = 16;

// Bit i is set where pixel x + i is a ridge pixel with a crossing number of
// the set (and usable, with orientations). The scalar twin answers for
// count <= 16 pixels and reads columns x - 1 .. x + count; the SSE2 kernel
// always answers for 16 and reads columns x - 1 .. x + 16.
NUInt CrossingPixelsScalar(const CrossingRows& rows, NULong x, NULong count, NUInt crossings);
NUInt CrossingPixelsSse2(const CrossingRows& rows, NULong x, NUInt crossings);

// The rows round row y (1 .. height - 2) of a skeleton.
inline CrossingRows RowsAround(const RowImage& skeleton, NInt y, const NByte* orientations) {
  const auto row = static_cast<NUInt>(y);
  return {skeleton.Row(row - 1), skeleton.Row(row), skeleton.Row(row + 1), orientations};
}

// Calls visit(x) for the pixels of columns from .. to - 1 (1 <= from, to <
// width; none when from >= to) that are ridge pixels with a crossing
// number of the set (and usable, with orientations), in order, judging
// each on the rows as they are when it is sought: visit may change them. A
// visit that answers false ends the walk, and so does the answer. Only the
// SSE2 kernel, which reads whole spans, needs the row's width.
template <typename Visit>
bool ForEachCrossingPixel(const CrossingRows& rows, [[maybe_unused]] NULong width, NInt from, NInt to,
                          NUInt crossings, Visit visit) {
  if (from >= to) return true;
  const auto end = static_cast<NULong>(to);
  for (auto x = static_cast<NULong>(from); x < end;) {
    const NULong count = std::min(kCrossingSpan, end - x);
#if defined(__SSE2__)
    NUInt found = 0;
    if (x + kCrossingSpan + 1 <= width) {
      found = CrossingPixelsSse2(rows, x, crossings);
    } else if (width >= kCrossingSpan + 2) {
      // The last span of a row ends at its last inner column, and its
      // answer is shifted to start at x.
      const NULong last = width - kCrossingSpan - 1;
      found = CrossingPixelsSse2(rows, last, crossings) >> (x - last);
    } else {
      found = CrossingPixelsScalar(rows, x, count, crossings);
    }
#else
    NUInt found = CrossingPixelsScalar(rows, x, count, crossings);
#endif
    found &= (NUInt{1} << count) - 1;
    if (found == 0) {
      x += count;
      continue;
    }
    x += static_cast<NULong>(std::countr_zero(found));
    if (!visit(static_cast<NInt>(x))) return false;
    // What the visit changed is read again from the next pixel on.
    ++x;
  }
  return true;
}

}  // namespace nfe
