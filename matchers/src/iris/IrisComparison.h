// The comparison of two iris records' codes. A coarse stage compares the
// small codes at every rotation but the two outermost and keeps the best;
// when its result passes the coarse bar, a fine stage compares the full
// codes at five rotations around the best one, column by column, and may
// refine the radial alignment of each column. Each stage follows the best
// path of rotations or radial offsets from column to column. The result
// becomes an integer score.
#pragma once

#include "iris/IrisCodes.h"

namespace nmatch {

// What MatchingSpeed sets: whether the coarse stage follows radial paths,
// the coarse result above which the fine stage runs, and the fine result
// from which it is refined.
struct IrisSpeedPreset {
  NBool pathMode;
  NInt coarseBar;
  NInt refineBar;
};

// The probe's rotated copies for the half range (MakeRotatedCopies)
// against the gallery's codes, one copy of each: the score before the
// matcher's threshold. normalised selects the normalised score formulas.
NInt CompareIrisCodes(const IrisCodeCopies& probe, NInt halfRange, const IrisCodeCopies& gallery,
                      const IrisSpeedPreset& preset, bool normalised);

}  // namespace nmatch
