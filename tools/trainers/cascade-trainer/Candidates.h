// Candidate features for boosting: random placements of the fourteen feature
// shapes inside the base window, each with its corner offsets into a
// training window's integral image.
#pragma once

#include <cstdint>
#include <vector>

#include "cascade-trainer/SeededRandom.h"
#include "cascade-trainer/TrainingWindow.h"
#include "face/detect/cascade/CascadeModel.h"

namespace cascadetrain {

struct Candidate {
  NleCalcFeature calc;
  NUShort cornerCount;
  NInt areaA;
  NInt areaB;
  // Four corners per rectangle: top-left, top-right, bottom-left,
  // bottom-right, as offsets into a training window's integral image.
  NInt corners[16];
};

// The candidate of a feature geometry, or false when the feature does not fit
// the base window or has a region of no area.
bool MakeCandidate(const NleCalcFeature& calc, Candidate& candidate);

// count distinct random candidates, drawn from the generator.
std::vector<Candidate> RandomCandidates(SeededRandom& random, std::size_t count);

// The feature value on a training window, in the detector's arithmetic: the
// truncated mean of the positive region minus that of the negative one.
NInt FeatureValue(const Candidate& candidate, const TrainingWindow& window);

}  // namespace cascadetrain
