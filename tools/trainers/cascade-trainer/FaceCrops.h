// Windows cut from face crops by their eye landmarks. A positive window
// places the face where the detector expects it, that is with its eyes at
// the default eye positions of the window's face box for the base's roll,
// jittered in position, scale, roll, brightness and contrast. A misframed
// window places it clearly off centre or at the wrong scale: such windows
// are negatives, teaching the cascade to accept a face only where its box
// will frame it well.
#pragma once

#include <string>
#include <vector>

#include "cascade-trainer/GrayImage.h"
#include "cascade-trainer/SeededRandom.h"
#include "cascade-trainer/TrainingWindow.h"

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
  // Misframed windows: the face shifted by this many pixels in any
  // direction (well beyond the scan's position step), or scaled by a factor
  // in one of the two ranges (a scan step of 2^(1/3) and more away, where a
  // neighbouring scale of the scan frames it better).
  double minMisShift = 3;
  double maxMisShift = 6;
  double minMisEnlarged = 1.3;
  double maxMisEnlarged = 1.8;
  double minMisShrunk = 0.5;
  double maxMisShrunk = 0.77;
};

// Where a face sits in a window and how its tones change.
struct Framing {
  // Radians, clockwise as displayed.
  double roll;
  // The face's size against the expected one.
  double scale;
  // The window's centre moved off the face, in window pixels.
  double shiftX, shiftY;
  double contrast;
  double brightness;
};

enum class FramingKind { kOnFace, kMisframed };

Framing DrawFraming(FramingKind kind, const Augmentation& augmentation, SeededRandom& random);

// Cuts one window of a face; false when the window would reach outside the
// crop (no window is ever padded).
bool CutFaceWindow(const GrayImage& crop, const LabelledFace& face, bool mirrored,
                   const Framing& framing, Patch& patch);

// variants windows of every face (every other one mirrored), drawn from a
// generator of the seed and the kind; faces that never fit are left out.
std::vector<TrainingWindow> FaceWindows(const std::vector<LabelledFace>& faces, int variants,
                                        FramingKind kind, const Augmentation& augmentation,
                                        std::uint64_t seed, unsigned threads);

}  // namespace cascadetrain
