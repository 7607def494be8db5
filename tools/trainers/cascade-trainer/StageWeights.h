// The weight of each stage in a window's score. A window that passes every
// stage scores the sum of its stage sums, so a stage's largest sum is its
// weight in the score. Stage by stage, training spreads the score budget in
// proportion to the stage sizes; among the windows that pass every stage,
// though, the early stages tell faces from the hardest non-faces poorly and
// only blur the score that the confidence threshold cuts. Once the cascade
// is finished, the weights are fitted to separate the training faces from
// non-faces that the whole cascade accepts (Fisher's linear discriminant of
// the stage sums, each as a share of its stage's largest sum), and the
// stages are rescaled to them within the same budget. Thresholds scale with
// their stages, so a stage changes its decision only for a window within
// rounding of its threshold.
#pragma once

#include <cstddef>
#include <vector>

#include "cascade-trainer/TrainedCascade.h"

namespace cascadetrain {

// One window's stage sums, each divided by its stage's largest sum.
using StageShares = std::vector<double>;

// Weights for the stages from firstFree on, from the shares of faces and
// non-faces that pass every stage; each at least kLeastStageWeight of the
// largest; none (the stages stay as trained) when there is no stage to weigh
// or the non-faces are too few to fit.
std::vector<double> FitStageWeights(const std::vector<StageShares>& faces,
                                    const std::vector<StageShares>& nonFaces,
                                    std::size_t firstFree);

// Rescales the finished stages from firstFree on so that their largest sums
// are in the ratio of weights and add up to what they added up to before.
void ApplyStageWeights(TrainedCascade& cascade, std::size_t firstFree,
                       const std::vector<double>& weights);

}  // namespace cascadetrain
