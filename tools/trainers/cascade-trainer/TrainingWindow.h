// One training window: a 24 x 24 patch and its integral image, computed by
// the detector's own integral image so that every feature value the trainer
// sees is the value the detector computes on the same pixels.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "face/detect/cascade/IntegralImage.h"

namespace cascadetrain {

inline constexpr int kWindowSize = 24;
inline constexpr int kIntegralStride = kWindowSize + 1;

using Patch = std::array<std::uint8_t, kWindowSize * kWindowSize>;

struct TrainingWindow {
  Patch pixels;
  std::array<NleIntegralEntry, kIntegralStride * kIntegralStride> integral;
};

// The window of a patch; throws std::runtime_error when the library refuses.
TrainingWindow MakeTrainingWindow(const Patch& pixels);

}  // namespace cascadetrain
