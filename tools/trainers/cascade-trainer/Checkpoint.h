// The trainer's progress on disk: every finished stage and the weak
// classifiers of the stage in progress, written after each weak classifier
// (to a new file, then renamed over the old one) so that a run resumes where
// it stopped. The training samples and weights are not stored: they follow
// from the seed and the stored classifiers.
#pragma once

#include <cstdint>
#include <string>

#include "cascade-trainer/TrainedCascade.h"

namespace cascadetrain {

struct CheckpointHeader {
  std::string base;
  std::uint64_t seed = 0;
};

void SaveCheckpoint(const std::string& path, const CheckpointHeader& header,
                    const TrainedCascade& cascade);

// False when there is no checkpoint file; throws std::runtime_error for a
// damaged one.
bool LoadCheckpoint(const std::string& path, CheckpointHeader& header, TrainedCascade& cascade);

}  // namespace cascadetrain
