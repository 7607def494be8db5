// Hard negatives: windows of photographs without faces that the cascade
// trained so far still accepts, found by the detector's own classifier
// scanning each photograph as the detection driver does (zero borders of a
// third of the image, every position at scale 1), over a pyramid of the
// photograph shrunk by steps of 1.15. When the photographs run short (the
// deep stages), they are scanned again mirrored and at levels between those
// of the first scan, which hold other windows, and then also at half and one
// and a half times their contrast.
#pragma once

#include <string>
#include <vector>

#include "cascade-trainer/TrainedCascade.h"

namespace cascadetrain {

// The photographs of a folder in name order; validation selects the held-out
// ones.
std::vector<std::string> ListPhotographs(const std::string& folder, bool validation);

struct MiningResult {
  std::vector<TrainingWindow> windows;
  std::size_t photographsScanned = 0;
  // Windows scanned and windows accepted, for the false positive rate.
  double windowsScanned = 0;
  double windowsAccepted = 0;
};

// Up to count accepted windows, at most a few per photograph so that they
// come from many scenes; photographs are visited in an order drawn from the
// seed and in fixed batches, so the result does not depend on threads.
MiningResult MineNegatives(const ModelArrays& model, const std::vector<std::string>& photographs,
                           std::size_t count, std::uint64_t seed, std::uint64_t stage,
                           unsigned threads);

}  // namespace cascadetrain
