// The picture of one print's minutiae: the print, dimmed, at twice its
// size, with the skeleton over it and each minutia marked with its type
// and direction, for a person to judge.
#pragma once

#include <opencv2/core.hpp>

#include "finger-minutiae/MinutiaPipeline.h"

namespace fingerminutiae {

// Endings are green circles, bifurcations magenta squares; the line from
// each points along its direction. The area outside the usable mask is
// tinted blue.
cv::Mat MinutiaPicture(const cv::Mat& gray, const PrintMinutiae& result);

}  // namespace fingerminutiae
