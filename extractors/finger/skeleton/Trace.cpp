#include "finger/skeleton/Trace.h"

#include <algorithm>

#include "finger/geometry/VectorDirection.h"
#include "finger/skeleton/SideGuard.h"

namespace nfe {

namespace {

// One followed stretch: where it stopped and how many steps it made.
struct Stretch {
  NInt x;
  NInt y;
  NLong steps;
};

bool LengthReached(const TraceSettings& settings, NInt x0, NInt y0, const Stretch& at, NInt length) {
  if (!settings.correctLength) return at.steps >= length;
  const NLong dx = at.x - x0;
  const NLong dy = at.y - y0;
  return dx * dx + dy * dy >= NLong{length} * length;
}

// Follows the ridge from (x0, y0) by the trace rules, spending from budget.
// The crossing-number stop waits until freeSteps steps were made, and with
// guardSides the first step raises the junction's side guard.
Stretch Follow(const RowImage& skeleton, NInt x0, NInt y0, const TraceSettings& settings, NLong& budget,
               NLong freeSteps, bool guardSides, PixelTrail& trail) {
  const NInt length = std::clamp(settings.length, 0, kLongestTrace);
  Stretch at{x0, y0, 0};
  SideGuard guard;
  while (budget > 0 && !LengthReached(settings, x0, y0, at, length) && !OnBorder(skeleton, at.x, at.y)) {
    // Erasing the pixel leaves its neighbours' pattern as it was.
    const NUInt pattern = PatternAt(skeleton, at.x, at.y);
    if (at.steps >= freeSteps && kCrossingNumbers[pattern] != 1) break;
    trail.Erase(skeleton, at.x, at.y);
    const NInt fromX = at.x;
    const NInt fromY = at.y;
    StepByPattern(pattern, at.x, at.y);
    ++at.steps;
    --budget;
    if (guardSides && at.steps == 1) guard.Raise(skeleton, fromX, fromY, at.x - fromX, at.y - fromY);
    if (at.steps == 2) guard.Lower();
  }
  guard.Lower();
  return at;
}

bool ShorterThanMinimum(const TraceSettings& settings, NInt x0, NInt y0, const Stretch& end) {
  const NInt minimum = std::clamp(settings.minLength, 0, kLongestTrace);
  return !LengthReached(settings, x0, y0, end, minimum);
}

}  // namespace

NLong TraceBudget(const TraceSettings& settings) {
  const NLong length = std::clamp(settings.length, 0, kLongestTrace);
  return settings.correctLength ? length * length : length;
}

NULong TrailCapacity(const RowImage& skeleton, NLong budget) {
  // Each step erases a new ridge pixel, except the few steps a branch may
  // spend on its erased start.
  const NULong pixels = NULong{skeleton.width} * skeleton.height + 16;
  return std::min(static_cast<NULong>(std::max<NLong>(budget, 0)), pixels);
}

NInt NfeTrace(const RowImage& skeleton, NInt x, NInt y, const TraceSettings& settings, PixelTrail& trail) {
  NLong budget = TraceBudget(settings);
  const Stretch end = Follow(skeleton, x, y, settings, budget, 0, false, trail);
  if (ShorterThanMinimum(settings, x, y, end)) return -1;
  return NfeVectorDirection(end.x - x, end.y - y, settings.oldDirCompute);
}

NInt NfeEndingDirection(const RowImage& skeleton, NInt x, NInt y, const TraceSettings& settings,
                        PixelTrail& trail) {
  const NULong mark = trail.Count();
  const NInt direction = NfeTrace(skeleton, x, y, settings, trail);
  trail.RestoreFrom(skeleton, mark);
  return direction;
}

NInt NfeBifurcationDirection(const RowImage& skeleton, NInt x, NInt y, const TraceSettings& settings,
                             bool branchHeuristics, PixelTrail& trail) {
  // The crossing number of a junction's first pixels still counts the other
  // branches, so the first steps of a branch ignore it.
  constexpr NLong kFreeSteps = 3;
  const NULong mark = trail.Count();
  NLong budget = 3 * TraceBudget(settings);
  NInt directions[3];
  bool complete = true;
  for (NInt& direction : directions) {
    const Stretch end = Follow(skeleton, x, y, settings, budget, kFreeSteps, true, trail);
    if (ShorterThanMinimum(settings, x, y, end)) {
      complete = false;
      break;
    }
    direction = NfeVectorDirection(end.x - x, end.y - y, settings.oldDirCompute);
  }
  trail.RestoreFrom(skeleton, mark);
  if (!complete) return -1;
  const NInt e01 = CircularDifference(directions[0], directions[1]);
  const NInt e12 = CircularDifference(directions[1], directions[2]);
  const NInt e02 = CircularDifference(directions[0], directions[2]);
  if (branchHeuristics && (std::min({e01, e12, e02}) <= 0 || std::max({e01, e12, e02}) <= 63)) return -1;
  if (e02 < std::min(e01, e12)) return CircularMean(directions[2], directions[0]);
  if (e01 < e12) return CircularMean(directions[1], directions[0]);
  return CircularMean(directions[2], directions[1]);
}

}  // namespace nfe
