// A picture of a print's fields for a person to judge: the print, the
// unusable area tinted, a short stroke along the ridge orientation on a
// grid, and the singular points (cores red with the direction they open
// towards, deltas green, double cores magenta).
#pragma once

#include <opencv2/core.hpp>

#include "PrintFields.h"

namespace fingerfields {

cv::Mat DrawFields(const cv::Mat& gray, const PrintFields& fields);

}  // namespace fingerfields
