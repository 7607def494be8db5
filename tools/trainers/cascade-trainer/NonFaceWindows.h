// Negatives given as small images that show no face (a set of non-face
// windows cut by others, of any size): each one stretched to the detection
// window, and its mirror image.
#pragma once

#include <string>
#include <vector>

#include "cascade-trainer/TrainingWindow.h"

namespace cascadetrain {

// The training files of the folder (the validation split kept out), two
// windows each.
std::vector<TrainingWindow> NonFaceWindows(const std::string& folder, unsigned threads);

}  // namespace cascadetrain
