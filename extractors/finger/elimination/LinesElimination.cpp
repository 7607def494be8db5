/*
 * Joins broken ridges on a skeleton in place. The scan visits the ridge endings inside a one-pixel
 * border. For each, a trace yields the direction of its ridge and takes that ridge out of the
 * image, a search of the surrounding window looks for an ending that faces it, and a line is drawn
 * to the first one accepted. The traced ridge must be put back before the scan moves on, or its
 * pixels would be lost.
 */
#include "finger/elimination/LinesElimination.h"

#include <algorithm>

#include "finger/geometry/DigitalLine.h"
#include "finger/geometry/VectorDirection.h"
#include "finger/rows/ImageChecks.h"
#include "finger/skeleton/CrossingRows.h"
#include "finger/skeleton/Trace.h"

namespace nfe {

namespace {


struct Join {
  NInt x;
  NInt y;
};

// The first ending Q in the window round P that faces P's ridge across a
// clear line, or none. P's own ridge is erased while this looks, so that
// no pixel of it can be taken for Q.
bool FindFacingEnding(const RowImage& skeleton, NInt px, NInt py, NInt direction, const LinesSettings& s,
                      const TraceSettings& trace, PixelTrail& scratch, Join& join) {
  const NInt last = static_cast<NInt>(skeleton.height) - 2;
  const NInt lastColumn = static_cast<NInt>(skeleton.width) - 2;
  // The clamp keeps px - window and px + window from overflowing and a negative setting from
  // turning the window inside out. With px 10 and a window of 15, left becomes 1, so the border
  // column is not entered.
  const NInt window = std::clamp(s.window, 0, 65535);
  const NInt left = std::max(1, px - window);
  const NInt end = std::min(px + window, lastColumn) + 1;
  for (NInt y = std::max(1, py - window); y <= std::min(py + window, last); ++y) {
    const bool searched = ForEachCrossingPixel(
        RowsAround(skeleton, y, nullptr), skeleton.width, left, end, CrossingSet(1), [&](NInt x) {
          if (!NfeLineIsClear(skeleton, px, py, x, y)) return true;
          const NInt towards = NfeVectorDirection(x - px, y - py, s.oldDirCompute);
          // An ending's direction points back into its own ridge, so a straight continuation
          // differs from it by about 128 of 256. For Q the line is taken the other way: with
          // towards 200 it is (200 + 128) % 256 = 72, and other must differ from 72 by at least
          // dirDiff.
          if (CircularDifference(towards, direction) < s.dirDiff) return true;
          const NInt other = NfeEndingDirection(skeleton, x, y, trace, scratch);
          if (other < 0 || CircularDifference(other, (towards + 128) % 256) < s.dirDiff) return true;
          join = {x, y};
          return false;
        });
    // The callback stops the walk only after join is set, so an unfinished row means that Q was
    // found.
    if (!searched) return true;
  }
  return false;
}

}  // namespace

bool NfeLineIsClear(const RowImage& skeleton, NInt x0, NInt y0, NInt x1, NInt y1) {
  if (x0 == x1 && y0 == y1) return false;
  bool first = true;
  return WalkDigitalLine(x0, y0, x1, y1, [&](NInt x, NInt y) {
    const bool clear = first || !IsRidge(PixelAt(skeleton, x, y));
    first = false;
    return clear;
  });
}

NResult NfeEliminateLines(const RowImage& skeleton, const RowImage& orientations, const LinesSettings& s) {
  N_CHECK(CheckSameSize(skeleton, orientations));
  const TraceSettings trace{s.traceLength, s.minLength, s.traceCorrectLength, s.oldDirCompute};
  PixelTrail ridge;
  PixelTrail scratch;
  const NULong capacity = TrailCapacity(skeleton, TraceBudget(trace));
  N_CHECK(ridge.Allocate(capacity));
  N_CHECK(scratch.Allocate(capacity));
  const NInt width = static_cast<NInt>(skeleton.width);
  const NInt height = static_cast<NInt>(skeleton.height);
  for (NInt y = 1; y + 1 < height; ++y) {
    const CrossingRows rows = RowsAround(skeleton, y, orientations.Row(static_cast<NUInt>(y)));
    ForEachCrossingPixel(rows, skeleton.width, 1, width - 1, CrossingSet(1), [&](NInt x) {
      const NInt direction = NfeTrace(skeleton, x, y, trace, ridge);
      Join join{};
      if (direction >= 0 && FindFacingEnding(skeleton, x, y, direction, s, trace, scratch, join)) {
        // The line joins P (its first pixel) up to Q.
        WalkDigitalLine(x, y, join.x, join.y, [&](NInt lx, NInt ly) {
          PixelAt(skeleton, lx, ly) = kRidgePixel;
          return true;
        });
      }
      ridge.Restore(skeleton);
      return true;
    });
  }
  return N_OK;
}

}  // namespace nfe
