// Positive windows cut from face crops by their eye landmarks: each face is
// placed where the detector expects it in a window, that is with its eyes at
// the default eye positions of the window's face box for the base's roll,
// then jittered in position, scale, roll, brightness and contrast.
#pragma once

#include <string>
#include <vector>

#include "GrayImage.h"
#include "SeededRandom.h"
#include "TrainingWindow.h"

namespace cascadetrain {

struct LabelledFace {
  std::string path;
  // Eye centres as displayed: the left one first.
  double leftX, leftY, rightX, rightY;
};

// The faces of a landmark list (lines "path x1 .. x5 y1 .. y5", paths
// relative to the list's folder); validation selects the held-out files.
std::vector<LabelledFace> ReadLandmarks(const std::string& listPath, bool validation);

struct Augmentation {
  // The roll of the base in degrees, clockwise as displayed.
  double rollDegrees = 0;
  double maxRollJitter = 10;
  // A little less than half the scan's scale step (2^(1/3)) and about half
  // its position step: enough to bridge the scan's grid, little enough that
  // the windows accepted around a face stay centred on it.
  double maxScaleJitter = 0.10;
  double maxShift = 0.75;
  // Contrast factors are drawn log-uniformly between these.
  double minContrast = 0.35;
  double maxContrast = 1.8;
  double maxBrightness = 50;
};

// Cuts one window of a face; false when the jittered window would reach
// outside the crop (no window is ever padded).
bool CutFaceWindow(const GrayImage& crop, const LabelledFace& face, bool mirrored,
                   const Augmentation& augmentation, SeededRandom& random, Patch& patch);

// variants windows of every face (every other one mirrored), drawn from a
// generator of the seed; faces that never fit are left out.
std::vector<TrainingWindow> FaceWindows(const std::vector<LabelledFace>& faces, int variants,
                                        const Augmentation& augmentation, std::uint64_t seed,
                                        unsigned threads);

}  // namespace cascadetrain
