// Following a skeleton ridge from a pixel, and the directions of ridge
// endings and bifurcations that detection and elimination measure with it.
// Traces erase what they pass and record it in a trail; the direction
// functions put everything back before they answer.
#pragma once

#include "finger/skeleton/PixelTrail.h"

namespace nfe {

struct TraceSettings {
  // L: the length at which a trace stops.
  NInt length;
  // M: a trace that ends shorter gives no direction.
  NInt minLength;
  // Euclidean lengths (budget L^2 steps) instead of step counts (budget L).
  bool correctLength;
  bool oldDirCompute;
};

// Lengths beyond any image diagonal behave alike; clamping them keeps the
// squared budgets far inside 64 bits.
inline constexpr NInt kLongestTrace = 1 << 17;

// The step budget of one trace with these settings.
NLong TraceBudget(const TraceSettings& settings);

// The trail capacity that covers any trace of a budget on this image.
NULong TrailCapacity(const RowImage& skeleton, NLong budget);

// Traces from (x, y) while the pixel is an ending (crossing number 1),
// erasing and recording each pixel passed; stops at the border, at the
// length or when the budget is spent. Answers the direction byte from
// (x, y) to where it stopped, or -1 when that is shorter than M. The trail
// keeps the erased pixels.
NInt NfeTrace(const RowImage& skeleton, NInt x, NInt y, const TraceSettings& settings, PixelTrail& trail);

// The direction of a ridge ending at (x, y), with the skeleton put back.
NInt NfeEndingDirection(const RowImage& skeleton, NInt x, NInt y, const TraceSettings& settings,
                        PixelTrail& trail);

// The direction of a bifurcation at (x, y): the circular mean of its two
// closest branches, -1 when a branch is shorter than M or (with
// branchHeuristics) the branches are not spread like a bifurcation's. The
// skeleton is put back. settings.minLength is the branch minimum.
NInt NfeBifurcationDirection(const RowImage& skeleton, NInt x, NInt y, const TraceSettings& settings,
                             bool branchHeuristics, PixelTrail& trail);

// The circular difference of two direction bytes: 0 .. 128.
inline NInt CircularDifference(NInt p, NInt q) {
  const NInt d = p > q ? p - q : q - p;
  return d > 128 ? 256 - d : d;
}

// The circular mean of two direction bytes (250 and 10 give 2).
inline NInt CircularMean(NInt p, NInt q) {
  const NInt b = p > q ? p - q : q - p;
  if (b < 129) return (p + q) / 2;
  return ((p > q ? p : q) + (256 - b) / 2) % 256;
}

}  // namespace nfe
